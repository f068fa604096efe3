#pragma once
// The up-down control: two arrow buttons that step a position within a range, one
// step per click and repeated while an arrow is held. It stands alone (its owner reads
// the position and the clicks) or is attached to an edit box: then it writes its
// position into the edit's text whenever the position moves, takes the position back
// from the text when that is a whole number within the range, and the edit's Up and
// Down keys press its arrows.

#include <QAbstractSlider>
#include <QPointer>

class QLineEdit;
class QTimer;

enum class TUDBtnType { btNext, btPrev };

class TUpDown : public QAbstractSlider {
  Q_OBJECT
public:
  explicit TUpDown(QWidget *parent = nullptr);

  int Min() const { return minimum(); }
  int Max() const { return maximum(); }
  void SetMin(int value) { setMinimum(value); }
  void SetMax(int value) { setMaximum(value); }
  int Increment() const { return singleStep(); }
  void SetIncrement(int value) { setSingleStep(value); }

  // Attached, the edit's number when it is a whole number within the range, otherwise
  // the position the control had.
  int Position();
  // Kept within the range; an attached edit shows the new position.
  void SetPosition(int position);

  QLineEdit *Associate() const { return associate_; }
  // Attaches the control to an edit box (nullptr detaches it); the edit shows the
  // position at once.
  void SetAssociate(QLineEdit *edit);

  // Presses an arrow once: the position moves one step within the range (it stays at
  // a limit), an attached edit shows it, then Click is signalled.
  void Press(TUDBtnType button);

  QSize sizeHint() const override;

signals:
  // An arrow was pressed, after the position moved.
  void Click(TUDBtnType button);

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QRect HalfRect(TUDBtnType button) const;
  void WritePosition();
  void TakeEditPosition();
  void RepeatPress();

  QPointer<QLineEdit> associate_;
  QTimer *repeat_;
  bool pressed_ = false;
  TUDBtnType pressedButton_ = TUDBtnType::btNext;
};
