/*
 * Builds a window filled edge to edge by one read-only text box, then loads the help paragraphs
 * into it. The constructor does everything in order: the text box must exist before FormCreate
 * appends to it, and the size is set before the window is centred.
 */
#include "UHelp.h"

#include "HelpText.h"

#include <QTextEdit>
#include <QVBoxLayout>

namespace devtest {

namespace {
// Outer size 624 × 533 in the classic window style: a sizeable frame of 4 pixels
// around and a caption of 19.
constexpr int ClientWidth = 624 - 2 * 4, ClientHeight = 533 - 2 * 4 - 19;
constexpr int TextPixelHeight = 13; // Arial 10 pt
} // namespace

TFHelp::TFHelp(QWidget *parent) : TModalForm(parent) {
  setObjectName("FHelp");
  UseFormFont(this);
  setWindowTitle("Справка");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  // resize takes the size without the frame, hence the subtraction: 616 × 506.
  resize(ClientWidth, ClientHeight);

  RichEdit1 = new QTextEdit(this);
  RichEdit1->setObjectName("RichEdit1");
  RichEdit1->setAccessibleName(windowTitle());
  RichEdit1->setReadOnly(true);
  RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(TextPixelHeight);
  RichEdit1->setFont(font);
  QPalette colours = RichEdit1->palette();
  colours.setColor(QPalette::Text, colours.color(QPalette::WindowText));
  RichEdit1->setPalette(colours);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(RichEdit1);

  FormCreate();
  CentreOnDesktop(this);
}

void TFHelp::FormCreate() {
  for (const QString &paragraph : HelpParagraphs()) RichEdit1->append(paragraph);
  // Puts the cursor back at the top, so that the help opens at its first paragraph however long
  // the text is.
  RichEdit1->moveCursor(QTextCursor::Start);
}

} // namespace devtest
