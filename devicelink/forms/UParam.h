#pragma once
// The device parameters window: the device clock, read once a second, set from the
// PC's clock or from two pickers; below it, the part the program hands in: what it
// shows of the device's parameters, read once at opening and, when the part has a
// write of its own, written through the window.
//
// The device calls serve the windows while they wait for the answer, so a click or a
// close can come in the middle of one: a write asked for meanwhile runs once the call
// has returned, a write refused because another request waits runs after the next
// tick, and a window closed meanwhile starts nothing more.

#include "devicelink/core/DeviceInfo.h"
#include "platform/widgets/ModalForm.h"

#include <functional>
#include <memory>

class QCheckBox;
class QDateTimeEdit;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;

// What a program shows below the window's clock group. The window calls it on the GUI
// thread. Read and Write wait for the device and serve the windows meanwhile: the
// window may be closed or destroyed before they return, so they touch no control
// after the device call (the part itself outlives a window destroyed meanwhile).
class TParamPart {
public:
  // The window's client width, and the margin its own controls keep to its sides.
  static constexpr int ClientWidth = 231, Margin = 8, InnerWidth = ClientWidth - 2 * Margin;
  // Where the clock group's frame ends; the part's controls lie below it, above the
  // row of the window's buttons (the last 41 pixels).
  static constexpr int ClockGroupBottom = 149;

  virtual ~TParamPart() = default;

  // The window's client height with this part.
  virtual int ClientHeight() const = 0;
  // Builds the part's controls into the window. askWrite asks the window for the
  // part's write, which it runs under its rules.
  virtual void CreateControls(QWidget *form, std::function<void()> askWrite) = 0;
  // Reads the part's values from the device; a link result code.
  virtual int Read(TDeviceInfo &device) = 0;
  // Shows what the last Read gave, whatever its result; a read refused because
  // another request waited (lrRequestRefused) is read again at the window's next tick.
  virtual void ShowRead(int result) = 0;

  // The part's own write, for a part that has one: whether it may write now; the
  // write, taking its values from the controls before it calls the device; and the
  // result of a write the window did not have to put off.
  virtual bool CanWrite() const { return false; }
  virtual int Write(TDeviceInfo &device);
  virtual void ShowWritten(int result);
};

class TFParam : public TModalForm {
  Q_OBJECT

public:
  // Centred on parent (the main window) when shown.
  TFParam(QWidget *parent, std::shared_ptr<TParamPart> part);

  QLabel *StaticTextDateTime;
  QFrame *Bevel1;
  QCheckBox *CheckBoxCur;
  QDateTimeEdit *DateTimePicker1; // date to write
  QDateTimeEdit *DateTimePicker2; // time to write
  QPushButton *ButtonWrite;
  QPushButton *ButtonExit;
  QPushButton *ButtonHelp;
  QTimer *Timer1;

  void done(int result) override;

private:
  void FormCreate();
  void CheckBoxCurClick();
  void Timer1Timer();
  void ButtonWriteClick();
  void PartWriteClick();
  void ButtonExitClick();
  void FormClose();

  bool ReadPart();
  void ShowPartRead(int result);
  void SetPickersToNow();
  template <typename Call>
  bool CallDevice(Call call);
  void DeviceCallDone();

  const std::shared_ptr<TParamPart> Part;
  bool PartReadPending = false; // refused at opening (another request waited): read at the next tick
  bool Closed = false;          // the window has closed: nothing more is started
  bool InDeviceCall = false;    // a handler waits for the device
  bool WritePending = false;    // "Запись даты и времени" pressed during that wait
  bool PartWritePending = false; // the part's write asked for during that wait
};
