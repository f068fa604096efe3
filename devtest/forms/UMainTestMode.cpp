// Tests mode: the test panel switched on and off by "Тесты >>", the reset, leaving a
// tab, the test timer and the frames the device sends during the tests.
#include "UMain.h"

#include "CommPort.h"
#include "Commands.h"
#include "DevtestCommands.h"
#include "Link.h"
#include "LinkState.h"
#include "ReceivedFrames.h"
#include "TestCommands.h"
#include "TestRules.h"
#include "TestShape.h"
#include "TestState.h"
#include "SpinEdit.h"
#include "ValueLabel.h"

#include <QAction>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace devtest {

namespace {
// The frame being taken apart after it was collected.
TFrameBuffer TestRxFrame{};
} // namespace

void TFMain::MenuDeviceTestStartClick() { BitBtnStartTestMode->click(); }

void TFMain::BitBtnStartTestModeClick() {
  if (TestsModeOn == 0) TestsModeOnSteps();
  else TestsModeOffSteps();
}

void TFMain::TestsModeOnSteps() {
  Timer2->start();
  BitBtnStartTestMode->setText("Тесты <<");
  MenuDeviceTestStart->setText("Останов тестов");
  PanelTest->show();
  MenuFileCreate->setEnabled(true);
  TestsModeOn = 1;
  if (CurrentDevice.DeviceKind == 1) {
    PageControl2->show();
    PageControl1->hide();
    IndicationBytes = {};
    PaintSegments();
    SendIndication();
  } else if (CurrentDevice.DeviceKind == 2) {
    PageControl2->hide();
    PageControl1->show();
    LedBits = 0;
    PaintLamps();
    WriteLedBits(CurrentDevice, 0);
  }
  StaticTextDateTime->setText(QString());
  for (QWidget *sheet : {TabSheet1, TabSheet2, TabSheet3, TabSheet4, TabSheet5, TabSheet6, TabSheet7, TabSheet8, TabSheet9})
    SetStarted(sheet, false);
  ClockRunState = crsNone;
  ButtonWriteNumber->setEnabled(false);
  ButtonWriteDate->setEnabled(false);
  // The protocol's link counters count from here, after the command above.
  CurrentDevice.BytesSent = 0;
  CurrentDevice.BytesReceived = 0;
  CurrentDevice.BadPackets = 0;
  ApplyWidthRule();
}

void TFMain::TestsModeOffSteps() {
  if (RefuseDuringMemoryTest()) return;
  Timer2->stop();
  BitBtnStartTestMode->setText("Тесты >>");
  MenuDeviceTestStart->setText("Запуск тестов");
  PanelTest->hide();
  MenuFileCreate->setEnabled(false);
  if (TestState == tsConverter) ButtonStopADC->click();
  if (TestState == tsThermometer) ButtonTermoStop->click();
  TestsModeOn = 0;
  ButtonClearClick();
  if (CurrentDevice.DeviceKind == 1) {
    ButtonWriteNumber->setEnabled(true);
    ButtonWriteDate->setEnabled(true);
  }
  ApplyWidthRule();
}

void TFMain::ButtonClearClick() {
  if (RefuseDuringMemoryTest()) return;
  if (TestState == tsConverter) ButtonStopADC->click();
  if (TestState == tsThermometer) ButtonTermoStop->click();
  TestState = tsNone;
  for (QWidget *sheet : {TabSheet1, TabSheet2, TabSheet3, TabSheet4, TabSheet5, TabSheet6, TabSheet7, TabSheet8, TabSheet9})
    SetStarted(sheet, false);
  for (QWidget *w : std::initializer_list<QWidget *>{CheckBoxIndOk, Memo1, Panel2, StaticTextTestTime, StaticTextTestTimeRes,
                                                     ButtonTimeOn, ButtonTimeOff, Memo2, ButtonReleOn, ButtonReleOff,
                                                     CheckBoxReleOn, CheckBoxReleOff, CheckBoxADCOK, StaticTextADC,
                                                     StaticTextADCRes, LabelADC, CSpinEditIntervalADC, ButtonIntervalADC,
                                                     ButtonStopADC, StaticText5})
    w->hide();
  Timer2->stop(); // the next test command starts it again
  CheckBoxIndOk->setChecked(false);
  CheckBoxReleOn->setChecked(false);
  CheckBoxReleOff->setChecked(false);
  ClockRunState = crsNone;
  MemoRAMResult->clear(); // the memo stays, and so does the verdict under it
  ResetMemoryTabs();
  StaticTextTermo->hide();
  StaticTextTermo->setText(QString());
  ButtonTermoStop->hide();
  CheckBoxTermoRes->hide();
  ShapeLampGreen->hide();
  ShapeLampRed->hide();
  CheckBoxLampResult->hide();
  if (CurrentDevice.DeviceKind == 2) {
    LedBits = 0;
    PaintLamps();
    WriteLedBits(CurrentDevice, 0);
  }
  if (CurrentDevice.DeviceKind == 1) {
    IndicationBytes = {};
    PaintSegments();
    SendIndication();
  }
}

void TFMain::PageControl2Change() {
  // The converter's and thermometer's frames stop; a relay left on stays on, a stopped
  // clock stays stopped, the segments stay lit.
  if (TestState == tsConverter) ButtonStopADC->click();
  if (TestState == tsThermometer) ButtonTermoStop->click();
  TestState = tsNone;
}

void TFMain::PageControl1Change() {
  if (TestState == tsLeds) {
    LedBits = 0;
    PaintLamps();
    WriteLedBits(CurrentDevice, 0);
  }
  TestState = tsNone;
}

void TFMain::Timer2Timer() {
  Timer2->stop();
  if (TestState == tsClock) {
    TDateTime reading = 0;
    // Refused while another request waits: nothing is judged, the next poll asks again.
    if (ReadDeviceClock(CurrentDevice, reading, false) != lrRequestRefused) {
      StaticTextTestTime->setText(TestClockText(reading));
      if (const std::optional<QString> verdict = ClockVerdict(ClockRunState, PrevClockReading, reading))
        StaticTextTestTimeRes->setText(*verdict);
      PrevClockReading = reading;
    }
  }
  if (TestFellSilent(TestState, ConverterInterval(), LastFrameTime, TestNow())) {
    devtest::ShowLinkError(QStringLiteral("Ошибка"), lrNoAnswer);
    StreamInterrupted(TestState);
    TestState = tsNone;
  }
  Timer2->start();
}

void TFMain::ComPort1RxDSignal() { testFrames_->TakeReceivedBytes(*ComPort1, TReceiveEvent::CharactersReported); }

void TFMain::ComPort1DataReceived() { testFrames_->TakeReceivedBytes(*ComPort1, TReceiveEvent::BytesStored); }

void TFMain::TestFrameComplete(TFrameBuffer &frame) {
  LastFrameTime = TestNow();
  DecodeFrame(frame, TestRxFrame);
  const std::uint8_t command = TestRxFrame.Length > 0 ? TestRxFrame.Data[0] : 0;
  switch (ClassifyTestFrame(TestState, command)) {
  case TTestFrame::DeviceError:
    CurrentDevice.BadPackets += 1;
    MemoryErrorCount = 2;
    break;
  case TTestFrame::Thermometer:
  case TTestFrame::Converter:
  case TTestFrame::MemoryStep:
    StreamFrame(TestState, TestRxFrame);
    break;
  case TTestFrame::Dropped: break;
  }
}

void TFMain::StreamFrame(int testState, const TFrameBuffer &frame) {
  switch (testState) {
  case tsConverter: ConverterFrame(frame); break;
  case tsThermometer: ThermometerFrame(frame); break;
  case tsMemory:
  case tsUnitMemory: MemoryTestFrame(testState, frame); break;
  default: break;
  }
}

// The test's display after a silence.
void TFMain::StreamInterrupted(int testState) {
  const QString interrupted = QStringLiteral("Тест прерван");
  switch (testState) {
  case tsConverter: StaticTextADCRes->setText(interrupted); break;
  case tsThermometer: StaticTextTermo->setText(interrupted); break;
  case tsMemory:
  case tsUnitMemory: MemoryTestInterrupted(testState); break;
  default: break;
  }
}

int TFMain::ConverterInterval() const { return CSpinEditIntervalADC->Value(); }

} // namespace devtest
