// Tests mode: the test panel switched on and off by "Тесты >>", the reset, leaving a
// tab, the test timer, the frames the device sends during the tests, and the drawing
// of the session's records.
#include "devtest/forms/UMain.h"

#include "devicelink/core/LinkCounters.h"
#include "devicelink/core/LinkSession.h"
#include "devtest/forms/TestShape.h"
#include "platform/core/WaitCursor.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/SpinEdit.h"
#include "platform/widgets/ValueLabel.h"
#include "serial/LinkPort.h"

#include <QAction>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

namespace devtest {

void TFMain::MenuDeviceTestStartClick() { BitBtnStartTestMode->click(); }

void TFMain::BitBtnStartTestModeClick() {
  if (!Session.ModeOn) TestsModeOnSteps();
  else TestsModeOffSteps();
}

void TFMain::TestsModeOnSteps() {
  Timer2->start();
  BitBtnStartTestMode->setText("Тесты <<");
  MenuDeviceTestStart->setText("Останов тестов");
  PanelTest->show();
  MenuFileCreate->setEnabled(true);
  Session.SwitchModeOn(Link().CurrentDevice.DeviceKind);
  if (Link().CurrentDevice.DeviceKind == 1) {
    PageControl2->show();
    PageControl1->hide();
    SendIndication();
  } else if (Link().CurrentDevice.DeviceKind == 2) {
    PageControl2->hide();
    PageControl1->show();
    SendLedBits();
  }
  StaticTextDateTime->setText(QString());
  DrawRecords();
  ButtonWriteNumber->setEnabled(false);
  ButtonWriteDate->setEnabled(false);
  // The protocol's link counters count from here, after the command above.
  ClearCounters(Link().CurrentDevice);
  ApplyWidthRule();
}

void TFMain::TestsModeOffSteps() {
  if (Session.RefuseDuringMemoryTest()) return;
  Timer2->stop();
  BitBtnStartTestMode->setText("Тесты >>");
  MenuDeviceTestStart->setText("Запуск тестов");
  PanelTest->hide();
  MenuFileCreate->setEnabled(false);
  if (Session.State == tsConverter) ButtonStopADC->click();
  if (Session.State == tsThermometer) ButtonTermoStop->click();
  Session.ModeOn = false;
  ButtonClearClick();
  if (Link().CurrentDevice.DeviceKind == 1) {
    ButtonWriteNumber->setEnabled(true);
    ButtonWriteDate->setEnabled(true);
  }
  ApplyWidthRule();
}

void TFMain::ButtonClearClick() {
  if (Session.RefuseDuringMemoryTest()) return;
  if (Session.State == tsConverter) ButtonStopADC->click();
  if (Session.State == tsThermometer) ButtonTermoStop->click();
  Session.Reset(Link().CurrentDevice.DeviceKind);
  for (QWidget *w : std::initializer_list<QWidget *>{CheckBoxIndOk, Memo1, Panel2, StaticTextTestTime, StaticTextTestTimeRes,
                                                     ButtonTimeOn, ButtonTimeOff, Memo2, ButtonReleOn, ButtonReleOff,
                                                     CheckBoxReleOn, CheckBoxReleOff, CheckBoxADCOK, StaticTextADC,
                                                     StaticTextADCRes, LabelADC, CSpinEditIntervalADC, ButtonIntervalADC,
                                                     ButtonStopADC, StaticText5})
    w->hide();
  Timer2->stop(); // the next test command starts it again
  HideMemoryTabs(); // the RTC RAM memo stays, and so does the verdict under it
  StaticTextTermo->hide();
  ButtonTermoStop->hide();
  CheckBoxTermoRes->hide();
  ShapeLampGreen->hide();
  ShapeLampRed->hide();
  CheckBoxLampResult->hide();
  DrawRecords();
  if (Link().CurrentDevice.DeviceKind == 2) SendLedBits();
  if (Link().CurrentDevice.DeviceKind == 1) SendIndication();
}

void TFMain::PageControl2Change() {
  // The converter's and thermometer's frames stop; a relay left on stays on, a stopped
  // clock stays stopped, the segments stay lit. A memory test holds its tab (the tab
  // can be changed only in the moment its start waits).
  if (Session.State == tsConverter) ButtonStopADC->click();
  if (Session.State == tsThermometer) ButtonTermoStop->click();
  if (!Session.MemoryTestRunning()) Session.State = tsNone;
}

void TFMain::PageControl1Change() {
  if (Session.State == tsLeds) {
    Session.Leds.Bits.Set(0);
    SendLedBits();
  }
  if (!Session.MemoryTestRunning()) Session.State = tsNone;
}

void TFMain::Timer2Timer() {
  Timer2->stop();
  Session.Tick(Link().CurrentDevice, ConverterInterval());
  DrawTestTexts();
  DrawMemoryTabs();
  Timer2->start();
}

void TFMain::ComPort1RxDSignal() { Session.Frames.TakeReceivedBytes(*ComPort1, TReceiveEvent::CharactersReported); }

void TFMain::ComPort1DataReceived() { Session.Frames.TakeReceivedBytes(*ComPort1, TReceiveEvent::BytesStored); }

int TFMain::ConverterInterval() const { return CSpinEditIntervalADC->Value(); }

int TFMain::RunTestCommand(const std::function<int()> &command) {
  TWaitCursor hourglass;
  Timer2->stop();
  const int result = command();
  Timer2->start();
  return result;
}

// ---- The records drawn -------------------------------------------------------------

// The operator's ticks go into the records however they are set (by mouse, key or an
// assistive tool).
void TFMain::BindVerdictTicks() {
  const std::pair<QCheckBox *, bool *> ticks[] = {
      {CheckBoxIndOk, &Session.Indicator.Ok},       {CheckBoxReleOn, &Session.Relay.SwitchesOn},
      {CheckBoxReleOff, &Session.Relay.SwitchesOff}, {CheckBoxADCOK, &Session.Converter.InLimits},
      {CheckBoxTermoRes, &Session.Thermometer.Ok},  {CheckBoxLampResult, &Session.Leds.Ok},
  };
  for (const auto &[box, tick] : ticks) connect(box, &QCheckBox::toggled, this, [tick = tick](bool on) { *tick = on; });
  Session.FrameTaken = [this](int) {
    DrawTestTexts();
    DrawMemoryTabs();
  };
}

void TFMain::DrawRecords() {
  DrawStartedMarks();
  DrawVerdictTicks();
  DrawTestTexts();
  DrawMemoryTabs();
}

void TFMain::DrawStartedMarks() {
  const TTestSession &s = Session;
  const std::pair<QWidget *, bool> marks[] = {
      {TabSheet2, s.Indicator.Run},
      {TabSheet3, s.DeviceClock.Run},
      {TabSheet8, s.RtcRam.Run},
      {TabSheet4, s.Relay.Run},
      {TabSheet5, s.Memory.Run && s.Memory.Test == tsMemory},
      {TabSheet6, s.Converter.Run},
      {TabSheet7, s.Thermometer.Run},
      {TabSheet1, s.Memory.Run && s.Memory.Test == tsUnitMemory},
      {TabSheet9, s.Leds.Run},
  };
  for (const auto &[sheet, run] : marks)
    if (Started(sheet) != run) SetStarted(sheet, run);
}

// Drawn without their handlers: a verdict box's handler stops its test.
void TFMain::DrawVerdictTicks() {
  const std::pair<QCheckBox *, bool> ticks[] = {
      {CheckBoxIndOk, Session.Indicator.Ok},       {CheckBoxReleOn, Session.Relay.SwitchesOn},
      {CheckBoxReleOff, Session.Relay.SwitchesOff}, {CheckBoxADCOK, Session.Converter.InLimits},
      {CheckBoxTermoRes, Session.Thermometer.Ok},  {CheckBoxLampResult, Session.Leds.Ok},
  };
  for (const auto &[box, ticked] : ticks) {
    if (box->isChecked() == ticked) continue;
    const QSignalBlocker quiet(box);
    box->setChecked(ticked);
  }
}

void TFMain::DrawTestTexts() {
  StaticTextTestTime->setText(Session.DeviceClock.Reading);
  StaticTextTestTimeRes->setText(Session.DeviceClock.Verdict);
  const QString ramLines = Session.RtcRam.Outcome.Lines.join(QLatin1Char('\n'));
  if (MemoRAMResult->toPlainText() != ramLines) MemoRAMResult->setPlainText(ramLines);
  StaticTextRAMResult->setText(Session.RtcRam.Outcome.Verdict);
  StaticTextADC->setText(Session.Converter.Samples);
  StaticTextADCRes->setText(Session.Converter.Current);
  StaticTextTermo->setText(Session.Thermometer.Reading);
}

} // namespace devtest
