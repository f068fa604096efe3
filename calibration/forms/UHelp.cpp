/*
 * Builds a help window whose read-only text box fills it edge to edge, and repaints that box when
 * the window changes size.
 */
#include "UHelp.h"

#include <QTextEdit>
#include <QVBoxLayout>

namespace calibration {

TFHelp::TFHelp(QWidget *parent) : TModalForm(parent) {
  setObjectName("FHelp");
  UseFormFont(this);
  setWindowTitle("Справка");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  // RichEdit1 does not exist yet: Qt holds back the resize event of a hidden window until it is
  // shown, so resizeEvent finds the box made.
  resize(624, 533);

  RichEdit1 = new QTextEdit(this);
  RichEdit1->setObjectName("RichEdit1");
  RichEdit1->setAccessibleName("Справка");
  RichEdit1->setReadOnly(true);
  RichEdit1->setFont(QFont("Arial", 10));
  RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(RichEdit1);
}

void TFHelp::resizeEvent(QResizeEvent *event) {
  TModalForm::resizeEvent(event);
  // The text is painted on the viewport, a child widget, which update() on RichEdit1 itself would
  // not repaint.
  RichEdit1->viewport()->update();
}

} // namespace calibration
