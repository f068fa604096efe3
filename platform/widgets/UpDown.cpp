/*
 * Draws a pair of arrows that step a slider's value, which can be mirrored in a line edit. The
 * mouse, the repeat timer and the edit's Up and Down keys all end in Press, which reads the edit,
 * steps, writes the result back and then emits Click. A number typed into the edit takes effect
 * only when Position() or Press reads it; until then value() still holds the earlier one.
 */
#include "platform/widgets/UpDown.h"

#include "platform/core/NumberText.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTimer>

namespace {
// Held arrows repeat after a pause, then briskly, as the system's arrows do.
constexpr int FirstRepeatMs = 400;
constexpr int RepeatMs = 60;
} // namespace

TUpDown::TUpDown(QWidget *parent) : QAbstractSlider(parent), repeat_(new QTimer(this)) {
  setOrientation(Qt::Vertical);
  setRange(0, 100);
  setSingleStep(1);
  setFocusPolicy(Qt::NoFocus);
  connect(repeat_, &QTimer::timeout, this, &TUpDown::RepeatPress);
}

QSize TUpDown::sizeHint() const { return {16, 21}; }

int TUpDown::Position() {
  TakeEditPosition();
  return value();
}

void TUpDown::SetPosition(int position) {
  setValue(position);
  // The edit gets the value as the slider bounded it, not the argument: in a range of 0 to 100,
  // 120 is written as 100.
  WritePosition();
}

void TUpDown::SetAssociate(QLineEdit *edit) {
  if (associate_) associate_->removeEventFilter(this);
  associate_ = edit;
  if (!associate_) return;
  associate_->installEventFilter(this);
  // The arrows' position replaces whatever text the new edit held; it is not read from there.
  WritePosition();
}

void TUpDown::Press(TUDBtnType button) {
  TakeEditPosition();
  setValue(value() + (button == TUDBtnType::btNext ? singleStep() : -singleStep()));
  WritePosition();
  // Click is sent even when the value could not move. TSpinEdit depends on this: it gives its
  // arrows the range 0 to 0 and counts for itself.
  emit Click(button);
}

void TUpDown::WritePosition() {
  if (associate_) associate_->setText(QString::number(value()));
}

void TUpDown::TakeEditPosition() {
  int number = 0;
  // Text that is no number or lies outside the range is passed over and the last position stands.
  // With a range of 0 to 100, a value of 7 and a step of 1, pressing up over the text 250 writes
  // 8.
  if (associate_ && TextToInt(associate_->text(), number) && number >= minimum() && number <= maximum())
    setValue(number);
}

QRect TUpDown::HalfRect(TUDBtnType button) const {
  // The lower half takes the odd pixel, so the halves meet without a gap: a height of 21 is split
  // into 10 and 11.
  const int upper = height() / 2;
  return button == TUDBtnType::btNext ? QRect(0, 0, width(), upper) : QRect(0, upper, width(), height() - upper);
}

void TUpDown::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  for (const TUDBtnType button : {TUDBtnType::btNext, TUDBtnType::btPrev}) {
    QStyleOptionButton bevel;
    bevel.initFrom(this);
    bevel.rect = HalfRect(button);
    const bool down = pressed_ && pressedButton_ == button;
    bevel.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &bevel, &painter, this);
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = bevel.rect.adjusted(3, 2, -3, -2);
    if (down) arrow.rect.translate(1, 1);
    style()->drawPrimitive(button == TUDBtnType::btNext ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                           &arrow, &painter, this);
  }
}

void TUpDown::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return QAbstractSlider::mousePressEvent(event);
  pressed_ = true;
  pressedButton_ = HalfRect(TUDBtnType::btNext).contains(event->position().toPoint()) ? TUDBtnType::btNext
                                                                                        : TUDBtnType::btPrev;
  update();
  Press(pressedButton_);
  repeat_->start(FirstRepeatMs);
}

void TUpDown::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return QAbstractSlider::mouseReleaseEvent(event);
  pressed_ = false;
  repeat_->stop();
  update();
}

void TUpDown::RepeatPress() {
  // Arrows disabled while held down stop repeating here, without waiting for the button's release.
  if (!pressed_ || !isEnabled()) return repeat_->stop();
  // The first timeout came after the longer pause; from here on the steps follow every 60 ms.
  repeat_->setInterval(RepeatMs);
  // Off the pressed half the steps pause but the timer runs on, so moving the pointer back resumes
  // them.
  if (HalfRect(pressedButton_).contains(mapFromGlobal(QCursor::pos()))) Press(pressedButton_);
}

// The wheel is the edit's business; the arrows move only when pressed.
void TUpDown::wheelEvent(QWheelEvent *event) { event->ignore(); }

void TUpDown::showEvent(QShowEvent *event) {
  // A screen reader names the arrows after the edit they step.
  if (accessibleName().isEmpty() && associate_) setAccessibleName(associate_->accessibleName());
  QAbstractSlider::showEvent(event);
}

bool TUpDown::eventFilter(QObject *watched, QEvent *event) {
  // While the arrows are disabled, Up and Down are left to the edit.
  if (watched == associate_ && event->type() == QEvent::KeyPress && isEnabled()) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      Press(key == Qt::Key_Up ? TUDBtnType::btNext : TUDBtnType::btPrev);
      // The key ends here, so the edit does not act on it as well.
      return true;
    }
  }
  return QAbstractSlider::eventFilter(watched, event);
}
