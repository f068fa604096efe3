#pragma once
// The help window: the program's paragraphs in a read-only text box that fills it,
// 624 × 533 with its frame, sizeable and maximisable, created for each opening and
// shown modally. The programs differ only in its text, owner and place.

#include "platform/widgets/ModalForm.h"

#include <QStringList>

class QTextEdit;

// Where the window opens: in the middle of its owner (the main window) or of the
// desktop, kept on the desktop.
enum class THelpPlace { OnOwner, OnDesktop };

class TFHelp : public TModalForm {
  Q_OBJECT

public:
  static constexpr int OuterWidth = 624, OuterHeight = 533;

  TFHelp(QWidget *owner, const QStringList &paragraphs, THelpPlace place);

  QTextEdit *RichEdit1;

protected:
  void resizeEvent(QResizeEvent *event) override;
};
