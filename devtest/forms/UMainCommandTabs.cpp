// The tests on the tabs that need no stream: the indicator, the device clock, the RTC
// RAM, the relay and the LEDs of a ТРМД. A command asked for while another request
// waits goes out once that wait is over; a segment or LED is painted as the device
// received it.
#include "devtest/forms/UMain.h"

#include "devicelink/core/LinkSession.h"
#include "devtest/forms/TestShape.h"
#include "platform/core/WaitCursor.h"
#include "platform/widgets/ValueLabel.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace devtest {

namespace {
const QColor Lit(Qt::red);
const QColor LitGreen(0x00, 0xFF, 0x00); // lime
} // namespace

// ---- Indicator segments ----------------------------------------------------------

void TFMain::ButtonStartIndClick() {
  CheckBoxIndOk->show();
  Memo1->show();
  Panel2->show();
  Session.StartIndicatorTest();
  DrawRecords();
  SendIndication();
}

void TFMain::Shape11MouseDown(int tag) {
  Session.Indicator.Segments.Change([tag](TIndication &bytes) { ToggleIndicatorBit(bytes, tag); });
  SendIndication();
}

void TFMain::PaintSegments() {
  const QColor dark = palette().color(QPalette::Button);
  const TIndication &shown = Session.Indicator.Segments.Shown();
  for (auto &[tag, shape] : IndicatorShapes) {
    const bool lit = IndicatorBitSet(shown, tag);
    shape->Paint(lit ? Lit : dark, lit);
  }
}

// Leaves the test timer as it finds it: it has no work in the indicator test.
void TFMain::SendIndication() {
  if (Session.Deferred.Defer([this] { SendIndication(); })) return;
  Session.SendIndication(Link().CurrentDevice, [this] { PaintSegments(); });
  PaintSegments();
}

// ---- Device clock ------------------------------------------------------------------

void TFMain::ButtonTimeStartClick() {
  Session.StartClockTest();
  StaticTextTestTime->show();
  ButtonTimeOn->show();
  ButtonTimeOff->show();
  StaticTextTestTimeRes->show();
  DrawRecords();
  ButtonTimeOn->click();
}

void TFMain::ButtonTimeOnClick() { ClockRunCommand(true); }
void TFMain::ButtonTimeOffClick() { ClockRunCommand(false); }

void TFMain::ClockRunCommand(bool run) {
  if (Session.Deferred.Defer([this, run] { ClockRunCommand(run); })) return;
  RunTestCommand([this, run] { return Session.SwitchClock(Link().CurrentDevice, run); });
}

// ---- RTC RAM -----------------------------------------------------------------------

// Leaves the test timer as it finds it: it has no work meanwhile.
void TFMain::ButtonRAMStartClick() {
  if (Session.Deferred.Defer([this] { ButtonRAMStartClick(); })) return;
  TWaitCursor hourglass;
  MemoRAMResult->show();
  Session.RunRtcRam(Link().CurrentDevice, [this] { DrawRecords(); });
  DrawRecords();
}

// ---- Relay -------------------------------------------------------------------------

void TFMain::ButtonReleStartClick() {
  Session.StartRelayTest();
  for (QWidget *w : std::initializer_list<QWidget *>{Memo2, ButtonReleOn, ButtonReleOff, CheckBoxReleOn, CheckBoxReleOff})
    w->show();
  DrawRecords();
}

void TFMain::ButtonReleOnClick() { RelayCommand(true); }
void TFMain::ButtonReleOffClick() { RelayCommand(false); }

void TFMain::RelayCommand(bool on) {
  if (Session.Deferred.Defer([this, on] { RelayCommand(on); })) return;
  RunTestCommand([this, on] { return Session.SwitchRelay(Link().CurrentDevice, on); });
}

// ---- LEDs of a ТРМД ----------------------------------------------------------------

void TFMain::ButtonLampPuskClick() {
  ShapeLampGreen->show();
  ShapeLampRed->show();
  CheckBoxLampResult->show();
  Session.StartLedTest();
  DrawRecords();
  SendLedBits();
}

void TFMain::ShapeLampGreenMouseDown(int tag) {
  Session.Leds.Bits.Change([tag](std::uint8_t &bits) { bits ^= std::uint8_t(1u << tag); });
  SendLedBits();
}

void TFMain::PaintLamps() {
  const QColor dark = palette().color(QPalette::Button);
  const std::uint8_t bits = Session.Leds.Bits.Shown();
  const bool green = (bits & 2) != 0, red = (bits & 1) != 0;
  ShapeLampGreen->Paint(green ? LitGreen : dark, green);
  ShapeLampRed->Paint(red ? Lit : dark, red);
}

void TFMain::SendLedBits() {
  if (Session.Deferred.Defer([this] { SendLedBits(); })) return;
  Session.SendLeds(Link().CurrentDevice, [this] { PaintLamps(); });
  PaintLamps();
}

} // namespace devtest
