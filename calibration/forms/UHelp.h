#pragma once
// The help window: a read-only text box filling the window; the program gives it no
// text of its own.

#include "ModalForm.h"

class QTextEdit;

namespace calibration {

class TFHelp : public TModalForm {
  Q_OBJECT

public:
  // Centred on parent (the main window) when shown.
  explicit TFHelp(QWidget *parent = nullptr);

  QTextEdit *RichEdit1;

protected:
  void resizeEvent(QResizeEvent *event) override;
};

} // namespace calibration
