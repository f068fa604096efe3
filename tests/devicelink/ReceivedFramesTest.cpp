// The receive handlers' shared rules without a window: collecting frames across the
// port's two receive events, when the bytes are left alone, the one box for a port
// that has gone, and the watchdog's rule.
#include "devicelink/core/HeldFrames.h"
#include "devicelink/core/LinkSession.h"
#include "devicelink/core/ReceivedFrames.h"
#include "devicelink/core/TraceRing.h"
#include "devicelink/core/Watchdog.h"
#include "platform/core/MessageBox.h"
#include "tests/support/SimulatedPorts.h"

#include <gtest/gtest.h>

namespace {
using Bytes = std::vector<std::uint8_t>;

TEST(LiveFrameCollection, FramesEndAtAC0ThatIsNotTheFirstByte) {
  TFrameBuffer frame{};
  const Bytes wire = {0xC0, 0x00, 0x0A, 0x01, 0xC0};
  for (std::size_t i = 0; i + 1 < wire.size(); ++i) EXPECT_FALSE(CollectLiveByte(frame, wire[i])) << i;
  EXPECT_TRUE(CollectLiveByte(frame, wire.back()));
  EXPECT_EQ(frame.Length, 5);
  EXPECT_EQ(Bytes(frame.Data, frame.Data + 5), wire);

  // No opening C0 is looked for: the bytes before a C0 make a frame too.
  TFrameBuffer tail{};
  EXPECT_FALSE(CollectLiveByte(tail, 0x12));
  EXPECT_TRUE(CollectLiveByte(tail, 0xC0));
  EXPECT_EQ(tail.Length, 2);

  // A lone C0 does not end anything.
  TFrameBuffer lone{};
  EXPECT_FALSE(CollectLiveByte(lone, 0xC0));
  EXPECT_EQ(lone.Length, 1);
}

TEST(LiveFrameCollection, ARunWithoutEndStartsAgainAtTheBufferSize) {
  TFrameBuffer frame{};
  for (int i = 0; i < 2047; ++i) ASSERT_FALSE(CollectLiveByte(frame, 0x11));
  EXPECT_EQ(frame.Length, 2047);
  EXPECT_FALSE(CollectLiveByte(frame, 0x22)); // the 2048th byte: back to the beginning
  EXPECT_EQ(frame.Length, 0);
  EXPECT_FALSE(CollectLiveByte(frame, 0x33));
  EXPECT_EQ(frame.Length, 1);
  EXPECT_EQ(frame.Data[0], 0x33);

  // A length that no collection leaves is taken as an empty frame.
  frame.Length = 5000;
  EXPECT_FALSE(CollectLiveByte(frame, 0x44));
  EXPECT_EQ(frame.Length, 1);
}
// The bytes a receive handler collects: the wire frame, from its opening to its
// closing C0.
TFrameBuffer Collected(const Bytes &wire) {
  TFrameBuffer collected{};
  std::copy(wire.begin(), wire.end(), collected.Data);
  collected.Length = int(wire.size());
  return collected;
}

TEST(ReceivedFrame, IsHandedOverDecodedWithItsChecksumCheckedAndTakenOff) {
  const Bytes reading = LiveReadingPayload(1, {0x08, 0x03, 0x05, 0x14, 0x07, 0x09}, 123);
  Bytes escaped = reading; // C0 and DB in the data travel escaped
  escaped[12] = 0xC0;
  escaped[13] = 0xDB;
  Bytes spoilt = WireFrame(reading);
  spoilt[spoilt.size() - 2] ^= 0x01; // the checksum (no escape there for this frame)
  const Bytes errorFrame = AnswerPayload(SimAnswer{0x4A, {0x05}}, 1);
  Bytes spoiltError = WireFrame(errorFrame);
  spoiltError[spoiltError.size() - 2] ^= 0x01;
  struct Case {
    const char *what;
    Bytes wire;
    Bytes payload;
    bool checksumRight;
    TFrameKind asReading; // for a receiver that expects a 14-byte payload
  } cases[] = {
      {"a reading", WireFrame(reading), reading, true, TFrameKind::Intact},
      {"escaped bytes", WireFrame(escaped), escaped, true, TFrameKind::Intact},
      {"a wrong checksum", spoilt, reading, false, TFrameKind::Damaged},
      {"a device error", WireFrame(errorFrame), errorFrame, true, TFrameKind::Damaged},
      {"a spoilt device error", spoiltError, errorFrame, false, TFrameKind::Damaged},
      {"nothing between the C0s", {0xC0, 0x00, 0xC0}, {}, false, TFrameKind::Damaged},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const TReceivedFrame frame = DecodeReceivedFrame(Collected(c.wire));
    EXPECT_EQ(Bytes(frame.Payload.Data, frame.Payload.Data + frame.Payload.Length), c.payload);
    EXPECT_EQ(frame.ChecksumRight, c.checksumRight);
    EXPECT_EQ(frame.Kind(14), c.asReading);
  }
  // The kind for a receiver that expects the short payload of an error frame.
  EXPECT_EQ(DecodeReceivedFrame(Collected(WireFrame(errorFrame))).Kind(7), TFrameKind::DeviceError);
  EXPECT_EQ(DecodeReceivedFrame(Collected(spoiltError)).Kind(7), TFrameKind::Damaged);
  const TReceivedFrame error = DecodeReceivedFrame(Collected(spoiltError));
  EXPECT_TRUE(error.ReportsError()); // by its command bit, checksum or not
  EXPECT_TRUE(error.Carries(0x0A));
  EXPECT_FALSE(error.Carries(0x0B));
}

class ReceivedFrames : public ::testing::Test {
protected:
  void SetUp() override {
    port.OpenLine(3, 115200);
    Link().DeviceConnected = true;
    frames.FrameComplete = [this](const TReceivedFrame &frame) {
      completed.emplace_back(frame.Payload.Data, frame.Payload.Data + frame.Payload.Length);
    };
    SetMessageBoxHandler([this](const QString &text, const QString &, int) {
      boxes.push_back(text);
      // Events the box lets through while it is up.
      frames.TakeReceivedBytes(port, TReceiveEvent::CharactersReported);
      frames.TakeReceivedBytes(port, TReceiveEvent::BytesStored);
      return IDOK;
    });
  }
  void TearDown() override {
    SetMessageBoxHandler({});
  }

  // Bytes that have reached the port by now.
  void Arrive(const Bytes &bytes) { sim.sendRaw(bytes, ports.clock.Now()); }

  SimulatedPorts ports;
  InMemoryDevice &sim = ports.add(3);
  SimulatedPort port{ports};
  TLiveFrameCollector frames;
  std::vector<Bytes> completed; // the payloads handed over
  std::vector<QString> boxes;
};

TEST_F(ReceivedFrames, FramesAreAssembledAcrossBothReceiveEvents) {
  const Bytes payload = LiveReadingPayload(1, {0x08, 0x03, 0x05, 0x14, 0x07, 0x09}, 123);
  const Bytes frame = WireFrame(payload);
  const Bytes head(frame.begin(), frame.begin() + 7), tail(frame.begin() + 7, frame.end());
  Link().DebugMode = true;
  std::string trace;
  Link().Trace.Take(trace);

  Arrive(head);
  frames.TakeReceivedBytes(port, TReceiveEvent::CharactersReported);
  EXPECT_EQ(frames.LiveFrame.Length, 7);
  EXPECT_TRUE(completed.empty());
  Arrive(tail);
  frames.TakeReceivedBytes(port, TReceiveEvent::BytesStored);
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(completed[0], payload);
  EXPECT_EQ(frames.LiveFrame.Length, 0); // emptied after the handler
  EXPECT_EQ(Link().CurrentDevice.BytesReceived, double(frame.size()));
  EXPECT_EQ(Link().CurrentDevice.LinkState, 1);
  EXPECT_GT(frames.LastLiveFrameTime, 0);
  Link().Trace.Take(trace);
  EXPECT_EQ(trace.rfind("Read  C0 ", 0), 0u);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ReceivedFrames, BytesAreLeftWhileNotConnectedPausedOrARequestRuns) {
  bool paused = false;
  frames.Paused = [&paused] { return paused; };
  Arrive({0xC0, 0x01});
  frames.TakeReceivedBytes(port, TReceiveEvent::CharactersReported);
  ASSERT_EQ(frames.LiveFrame.Length, 2);

  Link().DeviceConnected = false;
  frames.TakeReceivedBytes(port, TReceiveEvent::CharactersReported);
  Link().DeviceConnected = true;
  paused = true;
  Arrive({0x02});
  frames.TakeReceivedBytes(port, TReceiveEvent::BytesStored);
  EXPECT_EQ(port.InBuffUsed(), 1u);
  EXPECT_EQ(frames.LiveFrame.Length, 2);

  // A request owns the bytes: the frame under way is dropped.
  Link().RequestBusy = true;
  frames.TakeReceivedBytes(port, TReceiveEvent::CharactersReported);
  EXPECT_EQ(frames.LiveFrame.Length, 0);
  EXPECT_EQ(port.InBuffUsed(), 1u);
  EXPECT_EQ(Link().CurrentDevice.BytesReceived, 2.0);
}

TEST_F(ReceivedFrames, FramesARequestHeldComeBeforeThePortsBytesOnceTheyMayBeTaken) {
  const Bytes payloads[] = {LiveReadingPayload(1, {0x08, 0x03, 0x05, 0x14, 0x07, 0x09}, 1),
                            LiveReadingPayload(1, {0x08, 0x03, 0x05, 0x14, 0x07, 0x10}, 2),
                            LiveReadingPayload(1, {0x08, 0x03, 0x05, 0x14, 0x07, 0x11}, 3)};
  const Bytes held1 = WireFrame(payloads[0]), held2 = WireFrame(payloads[1]), later = WireFrame(payloads[2]);
  for (const Bytes *frame : {&held1, &held2}) HoldReceivedFrame(frame->data(), int(frame->size()) - 1);
  Arrive(later);
  bool paused = true;
  frames.Paused = [&paused] { return paused; };

  // They wait while a request runs or the program leaves the port alone.
  frames.TakeHeldFrames();
  Link().RequestBusy = true;
  paused = false;
  frames.TakeHeldFrames();
  frames.TakeReceivedBytes(port, TReceiveEvent::BytesStored);
  EXPECT_TRUE(completed.empty());
  EXPECT_TRUE(HeldFramesWaiting());

  // Then they come first, whole, and are counted once: the request counted their bytes.
  Link().RequestBusy = false;
  frames.LiveFrame.Length = 3; // what a flush cut off before the request
  frames.TakeReceivedBytes(port, TReceiveEvent::BytesStored);
  EXPECT_EQ(completed, (std::vector<Bytes>{payloads[0], payloads[1], payloads[2]}));
  EXPECT_EQ(Link().CurrentDevice.BytesReceived, double(later.size()));
  EXPECT_FALSE(HeldFramesWaiting());
  frames.TakeHeldFrames();
  EXPECT_EQ(completed.size(), 3u);

  // Without a connection they belong to nobody.
  Link().DeviceConnected = false;
  HoldReceivedFrame(held1.data(), int(held1.size()) - 1);
  frames.TakeHeldFrames();
  EXPECT_FALSE(HeldFramesWaiting());
  EXPECT_EQ(completed.size(), 3u);
}

TEST_F(ReceivedFrames, APortThatHasGoneIsToldInOneBoxAtATime) {
  ports.unplug(3);
  Arrive({0xC0, 0x01, 0xC0});
  frames.TakeReceivedBytes(port, TReceiveEvent::BytesStored);
  EXPECT_TRUE(boxes.empty()); // this event only looks
  frames.TakeReceivedBytes(port, TReceiveEvent::CharactersReported);
  EXPECT_EQ(boxes, std::vector<QString>{"Отсутствует COM3"});
  frames.TakeReceivedBytes(port, TReceiveEvent::CharactersReported);
  EXPECT_EQ(boxes.size(), 2u); // the next event tells again, once
  EXPECT_EQ(port.InBuffUsed(), 3u);
  ports.plug(3);
  frames.TakeReceivedBytes(port, TReceiveEvent::CharactersReported);
  EXPECT_EQ(completed.size(), 1u);
}

// The port in memory raises the two receive events as the port component does: once the
// clock has moved and the event loop is served, for bytes that arrived and no event
// announced yet; bytes a handler leaves are announced again only with the next arrival.
TEST_F(ReceivedFrames, ThePortInMemoryRaisesBothEventsForWhatArrivesAsTheClockMoves) {
  using namespace std::chrono_literals;
  std::vector<std::string> events;
  port.OnRxDSignal = [&](TObject *) {
    events.push_back("reported");
    frames.TakeReceivedBytes(port, TReceiveEvent::CharactersReported);
  };
  port.OnDataReceived = [&](TObject *, DWORD count) {
    events.push_back("stored " + std::to_string(count));
    frames.TakeReceivedBytes(port, TReceiveEvent::BytesStored);
  };
  EXPECT_FALSE(port.deliver());
  sim.setStream(100ms, {}, ports.clock.Now());
  port.pass(1s);
  EXPECT_EQ(completed.size(), 10u);
  EXPECT_EQ(events.size(), 20u);
  for (std::size_t i = 0; i + 1 < events.size(); i += 2)
    EXPECT_EQ(events[i] + ", " + events[i + 1], "reported, stored 0") << i;
  sim.setStream(0ms, {}, ports.clock.Now());

  bool paused = true;
  frames.Paused = [&paused] { return paused; };
  const Bytes frame = WireFrame(LiveReadingPayload(1, {0x08, 0x03, 0x05, 0x14, 0x07, 0x09}, 1));
  events.clear();
  Arrive(frame);
  port.pass(50ms);
  EXPECT_EQ(events, (std::vector<std::string>{"reported", "stored " + std::to_string(frame.size())}));
  paused = false;
  Arrive(frame);
  port.pass(1ms);
  EXPECT_EQ(events.size(), 4u);
  EXPECT_EQ(completed.size(), 12u);
  EXPECT_EQ(port.InBuffUsed(), 0u);
  EXPECT_FALSE(port.deliver());
}

struct WatchdogCase {
  const char *name;
  std::int64_t silenceMs;
  int kind;
  bool liveOn, requestBusy, memoryReading;
  bool blank, idle;
};

TEST(LiveWatchdog, BlanksAfterFifteenSecondsAndIdlesOnlyAnIndicatorThatShouldBeSending) {
  const WatchdogCase cases[] = {
      {"15 s exactly", 15'000, 1, true, false, false, false, false},
      {"15.001 s", 15'001, 1, true, false, false, true, true},
      {"a ТРМД", 16'000, 2, true, false, false, true, false},
      {"live data off", 16'000, 1, false, false, false, true, false},
      {"a request under way", 16'000, 1, true, true, false, true, false},
      {"a memory read under way", 16'000, 1, true, false, true, true, false},
      {"an hour", 3'600'000, 1, true, false, false, true, true},
  };
  TDateTime last = 0;
  ASSERT_TRUE(TryEncodeDateTime({2008, 3, 5, 14, 7, 9, 0}, last));
  for (const WatchdogCase &c : cases) {
    SCOPED_TRACE(c.name);
    const TDateTime now = LinearMSecsToDateTime(DateTimeToLinearMSecs(last) + c.silenceMs);
    const TWatchdogVerdict verdict = LiveWatchdog(now, last, c.kind, c.liveOn, c.requestBusy, c.memoryReading);
    EXPECT_EQ(verdict.BlankLiveValues, c.blank);
    EXPECT_EQ(verdict.LinkIdle, c.idle);
  }
}
} // namespace
