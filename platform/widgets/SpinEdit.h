#pragma once
// The spin edit: an edit box for a whole number with up and down arrows inside its
// right edge. Its text may be empty or hold what the user is still typing; Value()
// reads it as a number within the range, or the range's minimum when it holds none.
// Leaving the box puts a number that is out of the range, or text that is no number,
// right; an empty box stays empty.

#include <QLineEdit>

class TUpDown;

class TSpinEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TSpinEdit(QWidget *parent = nullptr);

  // Equal bounds (both 0 at first) mean no range at all.
  void SetRange(int minValue, int maxValue);
  int MinValue() const { return minValue_; }
  int MaxValue() const { return maxValue_; }
  void SetIncrement(int increment) { increment_ = increment; }
  int Increment() const { return increment_; }

  // The text as a whole number brought into the range, or MinValue when it is no number.
  int Value() const;
  // Shows the value brought into the range.
  void SetValue(int value);

  TUpDown *Arrows() const { return arrows_; }

signals:
  // The text changed, by typing, by the arrows or by the code (as textChanged).
  void Changed();
  // A character key the box took: a digit, a sign, or backspace ('\b').
  void KeyPress(QChar key);

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  bool HasRange() const { return minValue_ != maxValue_; }
  int Bounded(int value) const;
  void Step(int steps);

  TUpDown *arrows_;
  int minValue_ = 0, maxValue_ = 0;
  int increment_ = 1;
};
