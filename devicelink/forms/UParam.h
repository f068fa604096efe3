#pragma once
// The device parameters window: the device clock, read once a second, set from the
// PC's clock or from two pickers, and the two recording intervals and the relay load
// limit of the device's stored parameter block, read once at opening.
//
// The device calls serve the windows while they wait for the answer, so a click or a
// close can come in the middle of one: a clock write asked for meanwhile runs once
// the call has returned, and a window closed meanwhile starts nothing more.

#include "ModalForm.h"

class QCheckBox;
class QDateTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class TFParam : public TModalForm {
  Q_OBJECT

public:
  // Centred on parent (the main window) when shown.
  explicit TFParam(QWidget *parent = nullptr);

  QLabel *StaticTextDateTime;
  QFrame *Bevel1;
  QCheckBox *CheckBoxCur;
  QDateTimeEdit *DateTimePicker1; // date to write
  QDateTimeEdit *DateTimePicker2; // time to write
  QPushButton *ButtonWrite;
  QLabel *Label1, *Label3;
  QLineEdit *Edit2; // storing interval, seconds
  QLabel *Label2, *Label4;
  QLineEdit *Edit3; // port-output interval, seconds
  QLabel *Label5;
  QLineEdit *Edit1; // relay load limit, kN
  QPushButton *ButtonExit;
  QPushButton *ButtonHelp;
  QTimer *Timer1;

  void done(int result) override;

private:
  void FormCreate();
  void CheckBoxCurClick();
  void Timer1Timer();
  void ButtonWriteClick();
  void ButtonExitClick();
  void FormClose();

  void SetPickersToNow();
  template <typename Call>
  bool CallDevice(Call call);
  void DeviceCallDone();

  bool Closed = false;       // the window has closed: nothing more is started
  bool InDeviceCall = false; // a handler waits for the device
  bool WritePending = false; // "Запись даты и времени" pressed during that wait
};
