/*
 * Shows the given paragraphs in a read-only text box and places the window around it. The
 * constructor fills the box first, then picks the owner's frame or the desktop as the area to
 * centre on, and applies the resulting outer bounds last.
 */
#include "devicelink/forms/UHelp.h"

#include "platform/widgets/OuterBounds.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
constexpr int TextPixelHeight = 13; // Arial 10 pt

QRect DesktopArea() {
  const QScreen *screen = QGuiApplication::primaryScreen();
  // The available geometry leaves out task bars and the like; without a screen, ScreenSize()
  // stands in.
  return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), ScreenSize());
}

// The window's outer bounds, centred on the given area and moved back onto the desktop
// where that puts an edge off it (the top left edge first).
TFormBounds CentredOn(const QRect &area) {
  QRect outer(0, 0, TFHelp::OuterWidth, TFHelp::OuterHeight);
  outer.moveCenter(area.center());
  const QRect desktop = DesktopArea();
  // The left and top edges are corrected last, so they win when the window is larger than the
  // desktop. On a desktop 600 wide starting at 0, the right edge moves to 599, which puts the left
  // at -24, and the left is then moved back to 0.
  if (outer.right() > desktop.right()) outer.moveRight(desktop.right());
  if (outer.bottom() > desktop.bottom()) outer.moveBottom(desktop.bottom());
  if (outer.left() < desktop.left()) outer.moveLeft(desktop.left());
  if (outer.top() < desktop.top()) outer.moveTop(desktop.top());
  // The bounds take top before left, unlike a QRect.
  return {outer.top(), outer.left(), outer.width(), outer.height()};
}
} // namespace

TFHelp::TFHelp(QWidget *owner, const QStringList &paragraphs, THelpPlace place) : TModalForm(owner) {
  setObjectName("FHelp");
  UseFormFont(this);
  setWindowTitle("Справка");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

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

  for (const QString &paragraph : paragraphs) RichEdit1->append(paragraph);
  RichEdit1->moveCursor(QTextCursor::Start);

  // Without an owner the desktop is used even for OnOwner. window() finds the top-level window
  // when the owner is a widget inside it.
  const QRect area = place == THelpPlace::OnOwner && owner != nullptr ? owner->window()->frameGeometry() : DesktopArea();
  ApplyOuterBounds(*this, CentredOn(area));
}

void TFHelp::resizeEvent(QResizeEvent *event) {
  TModalForm::resizeEvent(event);
  // Repaints the whole text area after a resize, not just the newly exposed part.
  RichEdit1->viewport()->update();
}
