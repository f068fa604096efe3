#pragma once
// The point dialog: asks for one load with one decimal, the load of a new calibration
// point (mode 0) or the level at which the blocking relay trips (mode 1). The caller
// sets PointDialogMode, shows the dialog modally and reads EnteredValue: the number
// given with OK, or -1.0 when none was given.
//
// OK takes the edit's text when it is a number whose tenths fit the commands' 16-bit
// field (-3276.8 to 3276.7). A number that does not fit is refused with the reason and
// the dialog stays open; a text that is no number, an empty one included, shows the
// conversion's error and closes the dialog with no value.

#include "platform/widgets/ModalForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TUpDown;

namespace calibration {

extern int PointDialogMode; // 0 load of a new point, 1 relay level
extern double EnteredValue; // the result; -1.0: no value

class TFPoint : public TModalForm {
  Q_OBJECT

public:
  explicit TFPoint(QWidget *parent = nullptr);

  QLineEdit *Edit1;
  TUpDown *UpDown1; // 0.1 per step, on its own beside the edit
  QPushButton *BitBtn1; // OK
  QPushButton *BitBtn2; // Отмена
  QLabel *StaticText1;  // the prompt

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void FormCreate();
  void Edit1Change();
  void UpDown1Click();
  void BitBtn1Click();
  void BitBtn2Click();
};

} // namespace calibration
