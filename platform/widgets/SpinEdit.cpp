/*
 * Keeps a whole number purely as the text of a line edit: Value() parses the text anew, and the
 * arrows and the Up and Down keys step from what it returns. Typing is checked only character by
 * character, so unfinished text can stand until the focus leaves the box. Numbers set by code or
 * by a step pass through Bounded before they are shown.
 */
#include "platform/widgets/SpinEdit.h"

#include "platform/core/NumberText.h"
#include "platform/core/SaturatedInt.h"
#include "platform/widgets/UpDown.h"

#include <QKeyEvent>
#include <algorithm>
#include <cstdint>

namespace {
constexpr int ArrowsWidth = 15;

// Digits and signs; everything else typed is refused. Control characters (backspace)
// are the edit's own.
bool SpinChar(QChar c) { return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-'; }
} // namespace

TSpinEdit::TSpinEdit(QWidget *parent) : QLineEdit(parent), arrows_(new TUpDown(this)) {
  // The arrows only report presses; the box keeps the number.
  arrows_->setRange(0, 0);
  // A child widget shows its parent's cursor, here the edit's text cursor, unless it has one of
  // its own.
  arrows_->setCursor(Qt::ArrowCursor);
  setTextMargins(0, 0, ArrowsWidth, 0);
  setText("0");
  connect(this, &QLineEdit::textChanged, this, &TSpinEdit::Changed);
  connect(arrows_, &TUpDown::Click, this,
          [this](TUDBtnType button) { Step(button == TUDBtnType::btNext ? 1 : -1); });
}

void TSpinEdit::SetRange(int minValue, int maxValue) {
  minValue_ = minValue;
  // std::clamp needs its bounds in order. SetRange(5, 3) keeps 5 and 5, which counts as no range,
  // and 5 remains the value read from text that is no number.
  maxValue_ = std::max(minValue, maxValue);
}

int TSpinEdit::Bounded(int value) const { return HasRange() ? std::clamp(value, minValue_, maxValue_) : value; }

int TSpinEdit::Value() const {
  int value = 0;
  return TextToInt(text(), value) ? Bounded(value) : minValue_;
}

void TSpinEdit::SetValue(int value) { setText(QString::number(Bounded(value))); }

void TSpinEdit::Step(int steps) {
  if (isReadOnly()) return;
  // The sum is formed in 64 bits, so it cannot overflow before it is narrowed. With a range of 0
  // to 10 and an increment of 4, a step up from 8 makes 12, shown as 10.
  SetValue(SaturatedInt(std::int64_t(Value()) + std::int64_t(steps) * increment_));
  selectAll();
}

void TSpinEdit::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    Step(event->key() == Qt::Key_Up ? 1 : -1);
    return;
  }
  if (event->key() == Qt::Key_Backspace) {
    emit KeyPress(u'\b');
    return QLineEdit::keyPressEvent(event);
  }
  const QString typed = event->text();
  // Keys without printable text and Ctrl combinations go to the edit unfiltered, so pasted text is
  // not checked until the focus leaves.
  const bool character = !typed.isEmpty() && typed.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier);
  if (character) {
    if (!SpinChar(typed.at(0))) return event->accept(); // refused
    emit KeyPress(typed.at(0));
  }
  QLineEdit::keyPressEvent(event);
}

void TSpinEdit::focusOutEvent(QFocusEvent *event) {
  int number = 0;
  // A number within the range stays exactly as typed and sends no Changed. With a range of 1 to
  // 10, 25 becomes 10 and text that is no number becomes 1.
  if (!text().isEmpty() && (!TextToInt(text(), number) || Bounded(number) != number)) SetValue(Value());
  QLineEdit::focusOutEvent(event);
}

void TSpinEdit::resizeEvent(QResizeEvent *event) {
  QLineEdit::resizeEvent(event);
  arrows_->setGeometry(width() - ArrowsWidth - 1, 1, ArrowsWidth, height() - 2);
}

void TSpinEdit::showEvent(QShowEvent *event) {
  if (arrows_->accessibleName().isEmpty()) arrows_->setAccessibleName(accessibleName());
  QLineEdit::showEvent(event);
}
