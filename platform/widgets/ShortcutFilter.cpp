/*
 * Watches the whole application's key events on behalf of one window. Qt first sends a
 * ShortcutOverride to ask whether the key is wanted; accepting it makes the key come back as a
 * KeyPress, which goes to the handler. Both steps work out the key and the text focus in the same
 * way, so the claim and the handling judge alike.
 */
#include "platform/widgets/ShortcutFilter.h"

#include "platform/widgets/KeyState.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

bool FocusInTextField() {
  QWidget *focus = QApplication::focusWidget();
  if (!focus) return false;
  if (qobject_cast<QLineEdit *>(focus) || qobject_cast<QAbstractSpinBox *>(focus)) return true;
  if (auto *combo = qobject_cast<QComboBox *>(focus)) return combo->isEditable();
  if (auto *text = qobject_cast<QTextEdit *>(focus)) return !text->isReadOnly();
  if (auto *plain = qobject_cast<QPlainTextEdit *>(focus)) return !plain->isReadOnly();
  return false;
}

TShortcutFilter::TShortcutFilter(QWidget *window, Claims claims, Handler handler)
    : window_(window), claims_(std::move(claims)), handler_(std::move(handler)) {
  qApp->installEventFilter(this);
}

TShortcutFilter::~TShortcutFilter() { qApp->removeEventFilter(this); }

bool TShortcutFilter::Active() const {
  // The window may be destroyed before the filter: the QPointer is then null and no key is taken.
  // Any open popup, a combo box's list as well as a menu, keeps its own keys.
  return window_ && QApplication::activeWindow() == window_ && !QApplication::activePopupWidget();
}

bool TShortcutFilter::eventFilter(QObject *watched, QEvent *event) {
  const QEvent::Type type = event->type();
  if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) || !Active())
    return QObject::eventFilter(watched, event);
  const int key = VirtualKeyOf(*static_cast<QKeyEvent *>(event));
  const bool inText = FocusInTextField();
  if (type == QEvent::ShortcutOverride) {
    // Claim the key, so that neither a focused control nor Qt's own shortcuts take it;
    // it comes back as a key press.
    if (!claims_ || !claims_(key, inText)) return false;
    event->accept();
    return true;
  }
  // The handler gets every key press that arrives while the window is active, claimed or not; the
  // key goes on to the focused control unless it sets handled.
  bool handled = false;
  if (handler_) handler_(key, inText, handled);
  return handled;
}
