#pragma once
// The help window: short operating instructions in a read-only text, created for each
// opening and shown modally.

#include "ModalForm.h"

class QTextEdit;

namespace devtest {

class TFHelp : public TModalForm {
  Q_OBJECT

public:
  explicit TFHelp(QWidget *parent = nullptr);

  QTextEdit *RichEdit1;

private:
  void FormCreate();
};

} // namespace devtest
