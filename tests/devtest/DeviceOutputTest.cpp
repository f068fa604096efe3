// The operator's settings of a device's own outputs (a ВСК-4М's indicator, a ТРМД's
// LEDs) when they come while a request waits for its answer (a request serves the
// windows meanwhile): what the window shows is always what the device received, a
// setting made during a wait goes out once it is over, and one the device does not
// take is forgotten. On a port in memory with a test clock, clicks as the window
// takes them.
#include "devtest/core/TestSession.h"

#include "tests/support/SimulatedPorts.h"
#include "tools/devsim/SimSelfTestCommands.h"
#include "tools/devsim/SimTestCommands.h"

#include "devicelink/core/Link.h"
#include "devicelink/core/LinkSession.h"
#include "platform/core/MessageBox.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <chrono>
#include <cstring>
#include <functional>

using namespace devtest;
using namespace std::chrono;

namespace {
class Outputs : public ::testing::Test {
protected:
  void SetUp() override {
    SetMessageBoxHandler([this](const QString &text, const QString &, int) {
      boxes << text;
      return IDOK;
    });
    sim.addHandlers(DeviceTestHandlers());
    sim.addHandlers(TestCommandHandlers());
    port.OpenLine(3, 115200);
    Link().Port = &port;
    std::strcpy(Link().CurrentDevice.PortName, "COM3");
    Link().CurrentDevice.PortBaud = 115200;
    Link().CurrentDevice.DeviceKind = 1;
    Link().CurrentDevice.DeviceNumber = 1234;
    Link().DeviceConnected = true;
  }
  void TearDown() override {
    SetMessageBoxHandler({});
  }

  // A click on a segment or an LED as the window takes it: the setting changes at once
  // and goes out now, or once the request that waits is over.
  void ClickSegment(int tag) {
    session.Indicator.Segments.Change([tag](TIndication &bytes) { ToggleIndicatorBit(bytes, tag); });
    SendSegments();
  }
  void SendSegments() {
    if (session.Deferred.Defer([this] { SendSegments(); })) return;
    session.SendIndication(Link().CurrentDevice, [this] { painted.push_back(session.Indicator.Segments.Shown()); });
  }
  void ClickLed(int tag) {
    session.Leds.Bits.Change([tag](std::uint8_t &bits) { bits ^= std::uint8_t(1u << tag); });
    SendLeds();
  }
  void SendLeds() {
    if (session.Deferred.Defer([this] { SendLeds(); })) return;
    session.SendLeds(Link().CurrentDevice);
  }

  // Runs `action` once the link's clock has passed `at` inside the request that waits
  // (its wait serves the windows every millisecond).
  void During(milliseconds at, std::function<void()> action) {
    const auto when = ports.clock.Now() + at;
    look = [this, when, action = std::move(action)] {
      if (ports.clock.Now() < when) QTimer::singleShot(0, look);
      else action();
    };
    QTimer::singleShot(0, look);
  }

  // The segments the device was sent, in order.
  std::vector<TIndication> SentSegments() const {
    std::vector<TIndication> sent;
    for (const SimRequest &request : sim.requests()) {
      if (request.command() != SimIndicatorCommand) continue;
      TIndication bytes{};
      std::copy_n(request.data().begin(), bytes.size(), bytes.begin());
      sent.push_back(bytes);
    }
    return sent;
  }

  SimulatedPorts ports;
  InMemoryDevice &sim = ports.add(3, [] {
    SimDeviceState state;
    state.number = 1234;
    state.testMode = true;
    return state;
  }());
  SimulatedPort port{ports};
  TTestSession session;
  std::function<void()> look;
  std::vector<TIndication> painted; // what the window showed as each send went out
  QStringList boxes;
};

const TIndication SegmentA{0x01, 0, 0, 0, 0};       // tag 11
const TIndication SegmentsAB{0x01, 0, 0, 0x04, 0};  // and tag 43
} // namespace

// Two clicks 150 ms apart, the device answering 0x33 after 600 ms: the second comes
// while the first waits, is shown only once it goes out, and goes out right after.
TEST_F(Outputs, ASegmentClickedDuringTheWaitGoesOutWhenItIsOver) {
  sim.setReplyUntil(SimReply::Delayed(600ms), ports.clock.Now() + hours(1), SimIndicatorCommand);
  TIndication shownAtSecondClick{};
  During(150ms, [&] {
    ClickSegment(43);
    shownAtSecondClick = session.Indicator.Segments.Shown();
  });
  ClickSegment(11);

  EXPECT_EQ(shownAtSecondClick, SegmentA); // on its way to the device, not yet the second
  EXPECT_EQ(SentSegments(), (std::vector<TIndication>{SegmentA, SegmentsAB}));
  EXPECT_EQ(painted, (std::vector<TIndication>{SegmentA, SegmentsAB}));
  EXPECT_EQ(session.Indicator.Segments.Shown(), sim.state().indication);
  EXPECT_EQ(sim.state().indication, SegmentsAB);
  EXPECT_GE(ports.clock.Elapsed(), 1200ms); // one send after the other

  // The click put off during the wait finds nothing more to send.
  EXPECT_TRUE(session.Deferred.Pending());
  session.Deferred.RunDue();
  EXPECT_FALSE(session.Deferred.Pending());
  EXPECT_EQ(SentSegments().size(), 2u);
  EXPECT_TRUE(boxes.isEmpty());
}

// A click while another test's request waits (the relay's): the link refuses a second
// request then, so nothing changes until that wait is over; then it goes out.
TEST_F(Outputs, ASegmentClickedDuringAnotherRequestGoesOutAfterIt) {
  sim.setReplyUntil(SimReply::Delayed(600ms), ports.clock.Now() + hours(1), SimRelayCommand);
  int refused = -1;
  TIndication shownDuringTheWait{0xFF};
  During(150ms, [&] {
    ClickSegment(11);
    // Sent past the window's deferral, the link refuses it and the setting stays due.
    refused = session.SendIndication(Link().CurrentDevice);
    shownDuringTheWait = session.Indicator.Segments.Shown();
  });
  EXPECT_EQ(session.SwitchRelay(Link().CurrentDevice, true), lrOk);

  EXPECT_EQ(refused, lrRequestRefused);
  EXPECT_EQ(shownDuringTheWait, TIndication{});
  EXPECT_TRUE(SentSegments().empty());
  EXPECT_TRUE(session.Indicator.Segments.Due());
  session.Deferred.RunDue();
  EXPECT_EQ(SentSegments(), std::vector<TIndication>{SegmentA});
  EXPECT_EQ(session.Indicator.Segments.Shown(), SegmentA);
  EXPECT_EQ(sim.state().indication, SegmentA);
  EXPECT_TRUE(sim.state().relayOn);
  EXPECT_TRUE(boxes.isEmpty()); // a refusal is no link error
}

// A setting the device does not take: the link-error box, and the window goes back to
// what the device has; the next click builds on that.
TEST_F(Outputs, ASegmentTheDeviceDoesNotTakeIsForgotten) {
  ClickSegment(11);
  ASSERT_EQ(sim.state().indication, SegmentA);
  sim.queueReply(SimReply::NoAnswer(), 3);
  ClickSegment(43);
  EXPECT_EQ(boxes, QStringList{"Нет связи с прибором"});
  EXPECT_EQ(painted.back(), SegmentsAB); // shown while it was on its way
  EXPECT_EQ(session.Indicator.Segments.Shown(), SegmentA);
  EXPECT_EQ(session.Indicator.Segments.Wanted(), SegmentA);
  EXPECT_FALSE(session.Indicator.Segments.Due());

  ClickSegment(52);
  EXPECT_EQ(SentSegments().back(), (TIndication{0x01, 0, 0, 0, 0x02}));
  EXPECT_EQ(session.Indicator.Segments.Shown(), sim.state().indication);
}

// The LEDs of a ТРМД take the same path; their failures show no box.
TEST_F(Outputs, LedsClickedDuringTheWaitGoOutWhenItIsOver) {
  Link().CurrentDevice.DeviceKind = 2;
  sim.setReplyUntil(SimReply::Delayed(300ms), ports.clock.Now() + hours(1), SimLedCommand);
  std::uint8_t shownAtSecondClick = 0xFF;
  During(100ms, [&] {
    ClickLed(RedLedTag);
    shownAtSecondClick = session.Leds.Bits.Shown();
  });
  ClickLed(GreenLedTag);
  EXPECT_EQ(shownAtSecondClick, 2);
  EXPECT_EQ(sim.state().ledBits, 3);
  EXPECT_EQ(session.Leds.Bits.Shown(), 3);
  session.Deferred.RunDue();

  sim.clearReplies();
  sim.queueReply(SimReply::NoAnswer(), 3);
  ClickLed(RedLedTag);
  EXPECT_EQ(session.Leds.Bits.Shown(), 3);
  EXPECT_EQ(sim.state().ledBits, 3);
  EXPECT_TRUE(boxes.isEmpty());
}
