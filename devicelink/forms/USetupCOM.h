#pragma once
// The COM-port settings dialog: search every listed port at connect, or connect
// through one fixed port. Only OK changes SerialComNumber.

#include "platform/widgets/ModalForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class TFSetupCOM : public TModalForm {
  Q_OBJECT

public:
  explicit TFSetupCOM(QWidget *parent = nullptr);

  QCheckBox *CheckBox1;
  QLabel *Label1;
  QComboBox *ComboBox1;
  QPushButton *ButtonOK;
  QPushButton *ButtonCancel;

  // The port that OK stores when the search is off: SerialComNumber at opening,
  // then the user's choice in the list.
  int SelectedPort = 0;

private:
  void FormCreate();
  void FillPortList();
  void CheckBox1Click();
  void ComboBox1Change();
  void ButtonOKClick();
  void ButtonCancelClick();
};
