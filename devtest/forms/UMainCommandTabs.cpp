// The tests on the tabs that need no stream: the indicator, the device clock, the RTC
// RAM, the relay and the LEDs of a ТРМД.
#include "UMain.h"

#include "DevtestCommands.h"
#include "LinkState.h"
#include "TestCommands.h"
#include "TestRules.h"
#include "TestShape.h"
#include "TestState.h"
#include "ValueLabel.h"
#include "WaitCursor.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace devtest {

namespace {
const QColor Lit(Qt::red);
const QColor LitGreen(0x00, 0xFF, 0x00); // lime

// A failed test command: the link-error box, caption "Ошибка".
void ReportFailure(int result) {
  if (result != 0) devtest::ShowLinkError(QStringLiteral("Ошибка"), result);
}
} // namespace

// ---- Indicator segments ----------------------------------------------------------

void TFMain::ButtonStartIndClick() {
  CheckBoxIndOk->show();
  Memo1->show();
  Panel2->show();
  TestState = tsIndicator;
  IndicationBytes = {};
  PaintSegments();
  SendIndication();
  SetStarted(TabSheet2, true);
  CheckBoxIndOk->setChecked(false);
}

void TFMain::Shape11MouseDown(int tag) {
  ToggleIndicatorBit(IndicationBytes, tag);
  PaintSegments();
  SendIndication();
}

void TFMain::PaintSegments() {
  const QColor dark = palette().color(QPalette::Button);
  for (auto &[tag, shape] : IndicatorShapes) {
    const bool lit = IndicatorBitSet(IndicationBytes, tag);
    shape->Paint(lit ? Lit : dark, lit);
  }
}

// Leaves the test timer as it finds it: it has no work in the indicator test.
void TFMain::SendIndication() { ReportFailure(devtest::SendIndication(CurrentDevice, IndicationBytes)); }

// ---- Device clock ------------------------------------------------------------------

void TFMain::ButtonTimeStartClick() {
  TestState = tsClock;
  StaticTextTestTime->show();
  ButtonTimeOn->show();
  ButtonTimeOff->show();
  SetStarted(TabSheet3, true);
  StaticTextTestTimeRes->show();
  StaticTextTestTimeRes->setText(QString());
  ButtonTimeOn->click();
}

void TFMain::ButtonTimeOnClick() { ClockRunCommand(true); }
void TFMain::ButtonTimeOffClick() { ClockRunCommand(false); }

void TFMain::ClockRunCommand(bool run) {
  TWaitCursor hourglass;
  Timer2->stop();
  const int result = SwitchDeviceClock(CurrentDevice, run);
  if (result == 0) {
    PrevClockReading = 0;
    ClockRunState = run ? crsStarted : crsStopped;
  }
  ReportFailure(result);
  Timer2->start();
}

// ---- RTC RAM -----------------------------------------------------------------------

void TFMain::ButtonRAMStartClick() {
  TWaitCursor hourglass;
  SetStarted(TabSheet8, true);
  MemoRAMResult->show();
  MemoRAMResult->clear();
  TRtcRamOutcome outcome;
  const int result = RunRtcRamTest(CurrentDevice, outcome);
  if (result != 0) {
    ReportFailure(result);
    return;
  }
  for (const QString &line : outcome.Lines) MemoRAMResult->appendPlainText(line);
  StaticTextRAMResult->setText(outcome.Verdict);
}

// ---- Relay -------------------------------------------------------------------------

void TFMain::ButtonReleStartClick() {
  TestState = tsRelay;
  for (QWidget *w : std::initializer_list<QWidget *>{Memo2, ButtonReleOn, ButtonReleOff, CheckBoxReleOn, CheckBoxReleOff})
    w->show();
  SetStarted(TabSheet4, true);
  CheckBoxReleOn->setChecked(false);
  CheckBoxReleOff->setChecked(false);
}

void TFMain::ButtonReleOnClick() { RelayCommand(true); }
void TFMain::ButtonReleOffClick() { RelayCommand(false); }

void TFMain::RelayCommand(bool on) {
  TWaitCursor hourglass;
  Timer2->stop();
  ReportFailure(SwitchRelay(CurrentDevice, on));
  Timer2->start();
}

// ---- LEDs of a ТРМД ----------------------------------------------------------------

void TFMain::ButtonLampPuskClick() {
  ShapeLampGreen->show();
  ShapeLampRed->show();
  CheckBoxLampResult->show();
  TestState = tsLeds;
  SetStarted(TabSheet9, true);
  LedBits = 0;
  PaintLamps();
  WriteLedBits(CurrentDevice, 0);
}

void TFMain::ShapeLampGreenMouseDown(int tag) {
  LedBits ^= std::uint8_t(1u << tag);
  PaintLamps();
  WriteLedBits(CurrentDevice, LedBits);
}

void TFMain::PaintLamps() {
  const QColor dark = palette().color(QPalette::Button);
  const bool green = (LedBits & 2) != 0, red = (LedBits & 1) != 0;
  ShapeLampGreen->Paint(green ? LitGreen : dark, green);
  ShapeLampRed->Paint(red ? Lit : dark, red);
}

} // namespace devtest
