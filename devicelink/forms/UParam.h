#pragma once
// The device parameters window: the device clock, read once a second, set from the
// PC's clock or from two pickers; below it, as the program lays it out, either the two
// recording intervals and the relay load limit of the device's stored parameter block,
// read once at opening, or the two intervals in spin edits that "Запись" writes to the
// device through the program's commands.
//
// The device calls serve the windows while they wait for the answer, so a click or a
// close can come in the middle of one: a clock write asked for meanwhile runs once
// the call has returned, and a window closed meanwhile starts nothing more.

#include "DeviceInfo.h"
#include "ModalForm.h"

#include <QString>
#include <cstdint>
#include <functional>

class QCheckBox;
class QDateTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;

// What the window shows below the clock group, and its height (client, the width is
// 231), as the program chooses.
struct TParamLayout {
  enum TValues {
    ReadOnlyValues,    // intervals and load limit of the stored parameter block, shown
    EditableIntervals, // the two intervals edited and written with the program's commands
  };
  TValues Values;
  int ClientHeight;
};

// The four words of the recording parameters, as a program's commands read and write
// them: the two intervals in seconds and two more that are written back as read.
struct TRecordParams {
  int SaveInterval = 0, OutputInterval = 0, Word3 = 0, Word4 = 0;
};

// What the window calls beyond the shared commands; each may be left empty.
struct TParamHooks {
  // The editable layout's read (all four 0 after a failure) and write; link result codes.
  std::function<int(TDeviceInfo &device, TRecordParams &params)> ReadRecordParams;
  std::function<int(TDeviceInfo &device, const TRecordParams &params)> WriteRecordParams;
};

class TFParam : public TModalForm {
  Q_OBJECT

public:
  // Centred on parent (the main window) when shown.
  TFParam(QWidget *parent, TParamLayout layout, TParamHooks hooks = {});

  QLabel *StaticTextDateTime;
  QFrame *Bevel1;
  QCheckBox *CheckBoxCur;
  QDateTimeEdit *DateTimePicker1; // date to write
  QDateTimeEdit *DateTimePicker2; // time to write
  QPushButton *ButtonWrite;
  QLabel *Label1, *Label3; // storing interval and its unit
  QLabel *Label2, *Label4; // port-output interval and its unit
  // The read-only values (else nullptr).
  QLineEdit *Edit2 = nullptr; // storing interval, seconds
  QLineEdit *Edit3 = nullptr; // port-output interval, seconds
  QLabel *Label5 = nullptr;
  QLineEdit *Edit1 = nullptr; // relay load limit, kN
  // The editable intervals (else nullptr).
  QFrame *Bevel2 = nullptr;
  QSpinBox *CSpinEdit1 = nullptr; // storing interval, seconds
  QSpinBox *CSpinEdit2 = nullptr; // port-output interval, seconds
  QPushButton *ButtonWriteParam = nullptr;
  QPushButton *ButtonExit;
  QPushButton *ButtonHelp;
  QTimer *Timer1;

  void done(int result) override;

private:
  void FormCreate();
  void CheckBoxCurClick();
  void Timer1Timer();
  void ButtonWriteClick();
  void ButtonWriteParamClick();
  void ButtonExitClick();
  void FormClose();

  // The parameter block: the device read, then what the window shows of it.
  struct TParamBlock {
    int Result = 0;
    TRecordParams Record;
    int SaveInterval = 0, OutputInterval = 0, Limit = 0;
  };
  TParamBlock FetchParamBlock();
  void ShowParamBlock(const TParamBlock &block);
  void CreateValueEdits();
  void CreateIntervalEditors();
  void SetPickersToNow();
  template <typename Call>
  bool CallDevice(Call call);
  void DeviceCallDone();

  const TParamLayout Layout;
  const TParamHooks Hooks;
  TRecordParams RecordParams; // as read at opening; the two intervals as last written
  bool RecordParamsRead = true; // false after a failed read: nothing is written then
  bool ParamBlockPending = false; // refused at opening (another request waited): read at the next tick
  bool Closed = false;       // the window has closed: nothing more is started
  bool InDeviceCall = false; // a handler waits for the device
  bool WritePending = false; // "Запись даты и времени" pressed during that wait
  bool WriteParamPending = false; // "Запись" of the intervals pressed during that wait
};
