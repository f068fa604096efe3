// The request transaction on a port in memory with a test clock: every wait of the
// transaction is checked to the millisecond of the link's clock, and the cases take
// no real time. The same behaviour over pseudo-terminals is in TransactTest.cpp.
#include "devicelink/core/HeldFrames.h"
#include "devicelink/core/Link.h"
#include "devicelink/core/LinkSession.h"
#include "devicelink/core/ReceivedFrames.h"
#include "platform/core/MessageBox.h"
#include "tests/support/SimulatedPorts.h"

#include <chrono>
#include <cstring>
#include <gtest/gtest.h>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {
using Bytes = std::vector<std::uint8_t>;
const Bytes IdentifyAnswerData{0x11, 0x22, 0x33};

TFrameBuffer Request(std::uint8_t command, std::uint32_t number = 1) {
  TFrameBuffer request{};
  BuildRequest(request, command, number);
  return request;
}

class TransactInMemory : public ::testing::Test {
protected:
  void SetUp() override {
    sim.setEcho(0x01, IdentifyAnswerData);
    SetMessageBoxHandler([this](const QString &text, const QString &, int) {
      boxes.push_back(text);
      return IDOK;
    });
    std::strcpy(device.PortName, "COM3");
    device.PortBaud = 115200;
    port.OpenLine(3, 115200);
  }
  void TearDown() override {
    SetMessageBoxHandler({});
  }

  // The result and how long the link's clock ran for it.
  struct Outcome {
    int result;
    milliseconds took;
  };
  Outcome Send(std::uint8_t command, int ms, bool retry = false) {
    const auto start = ports.clock.Now();
    const int result = SendRequest(&port, Request(command), answer, device, ms, retry);
    return {result, duration_cast<milliseconds>(ports.clock.Now() - start)};
  }

  SimulatedPorts ports;
  InMemoryDevice &sim = ports.add(3);
  SimulatedPort port{ports};
  TDeviceInfo device{};
  TFrameBuffer answer{};
  std::vector<QString> boxes;
};

struct TimingCase {
  const char *name;
  SimReply reply;
  int ms;
  int result;
  milliseconds from, to; // the link's time the request took, within [from, to]
};

SimReply StrayAt(milliseconds at, Bytes bytes = {0x55}) {
  SimReply reply = SimReply::NoAnswer();
  reply.delay = duration_cast<microseconds>(at);
  reply.before = std::move(bytes);
  return reply;
}

TEST_F(TransactInMemory, EveryWaitEndsWhenItsRuleSays) {
  SimReply lateAnswer = SimReply::Delayed(290ms);
  SimReply resumedStall = SimReply::StallMidFrame(-1, 900ms);
  SimReply stalledTooLong = SimReply::StallMidFrame(-1, 1100ms);
  const TimingCase cases[] = {
      {"an answer at once", SimReply::Answer(), 300, lrOk, 0ms, 5ms},
      {"an answer just within the span", lateAnswer, 300, lrOk, 290ms, 295ms},
      {"no answer: the span", SimReply::NoAnswer(), 300, lrNoAnswer, 300ms, 302ms},
      {"a stray byte at 250 ms: a second after it", StrayAt(250ms), 300, lrNoAnswer, 1250ms, 1252ms},
      {"stray bytes at 100 ms: a second after the last", StrayAt(100ms, {1, 2, 3}), 300, lrNoAnswer, 1100ms, 1102ms},
      {"70 s asked: 59 s waited", SimReply::NoAnswer(), 70'000, lrNoAnswer, 59'000ms, 59'002ms},
      {"a stall resumed within a second", resumedStall, 300, lrOk, 900ms, 905ms},
      {"a stall of more than a second", stalledTooLong, 300, lrFrameStalled, 1000ms, 1003ms},
  };
  for (const TimingCase &c : cases) {
    SCOPED_TRACE(c.name);
    sim.queueReply(c.reply);
    const Outcome outcome = Send(0x01, c.ms);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_GE(outcome.took, c.from);
    EXPECT_LE(outcome.took, c.to);
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(TransactInMemory, ASkippedFrameStartsTheFullSpanAgain) {
  // A live reading 250 ms into a 300 ms span is no answer; the real one comes 280 ms
  // after it, still within the new span.
  SimReply reading = SimReply::UnrelatedFrame();
  reading.delay = 250ms;
  reading.mode = SimAnswerMode::None;
  sim.queueReply(reading);
  sim.sendRaw(WireFrame(AnswerPayload(SimAnswer{0x01, IdentifyAnswerData}, 1)), ports.clock.Now() + 530ms);
  const Outcome outcome = Send(0x01, 300);
  EXPECT_EQ(outcome.result, lrOk);
  EXPECT_GE(outcome.took, 530ms);
  EXPECT_LE(outcome.took, 535ms);
  EXPECT_EQ(answer.Data[0], 0x01);
}

TEST_F(TransactInMemory, ACutFrameBeforeTheAnswerKeepsTheWaitInStep) {
  // The tail of a frame (55 C0) ahead of the answer, while the device streams: its C0
  // must not be taken as the answer's opening byte, or every later C0 reads the wrong
  // way round and the wait runs as long as the stream does (here 10 s).
  const milliseconds streams[] = {200ms, 1000ms, 0ms};
  for (const milliseconds every : streams) {
    SCOPED_TRACE(every.count());
    sim.setStream(every, {}, ports.clock.Now(), ports.clock.Now() + 10s);
    ports.clock.Advance(every / 2);
    sim.queueReply(SimReply::FrameTail());
    const Outcome outcome = Send(0x01, 300);
    EXPECT_EQ(outcome.result, lrOk);
    EXPECT_LE(outcome.took, 5ms);
    EXPECT_EQ(answer.Data[0], 0x01);
    sim.setStream(0ms, {}, ports.clock.Now());
  }
}

TEST_F(TransactInMemory, PageRequestsDuringAStreamAllReturnAtOnce) {
  // The flush before each request cuts the stream's frame on its way; what is left of
  // it comes before the answer. Short live readings every 20 ms, and long frames that
  // keep the line busy 40 % of the time; the wait for the opening byte takes one byte a
  // millisecond, so a long frame's tail costs up to 100 ms.
  sim.setBaud(115200);
  sim.setEcho(0x1F, Bytes(264, 0x5A));
  struct StreamCase {
    milliseconds every;
    Bytes payload;
    milliseconds longest; // a request takes
  };
  const StreamCase streams[] = {{20ms, {}, 60ms}, {25ms, AnswerPayload(SimAnswer{0x0A, Bytes(100, 0x33)}, 1), 180ms}};
  for (const StreamCase &stream : streams) {
    SCOPED_TRACE(stream.payload.size());
    sim.setStream(stream.every, stream.payload, ports.clock.Now(), ports.clock.Now() + 60s);
    for (int page = 0; page < 200; ++page) {
      const Outcome outcome = Send(0x1F, 500);
      ASSERT_EQ(outcome.result, lrOk) << "page " << page;
      ASSERT_LE(outcome.took, stream.longest) << "page " << page;
      ports.clock.Advance(microseconds(700 * (page % 13)));
    }
    sim.setStream(0ms, {}, ports.clock.Now());
  }
}

TEST_F(TransactInMemory, ATryEndsWithinItsBoundWhileTheDeviceStreams) {
  // Every answer lost, stray bytes before each, and a live reading every 200 ms: each
  // skipped frame would start the full span again and each stray byte allow a second
  // more, so without a bound the request would wait as long as the stream runs (60 s).
  sim.setStream(200ms, {}, ports.clock.Now(), ports.clock.Now() + 60s);
  SimReply lost = SimReply::NoAnswer();
  lost.before = {0x00, 0xC0, 0x12};
  for (const bool retry : {false, true}) {
    SCOPED_TRACE(retry);
    sim.queueReply(lost, 3);
    const Outcome outcome = Send(0x01, 300, retry);
    // No answer: the bound came while waiting for a frame (1), or inside a reading or
    // a stray frame under way then, which it cuts (4).
    EXPECT_TRUE(outcome.result == lrNoAnswer || outcome.result == lrFrameStalled) << outcome.result;
    const milliseconds bound(TryBoundMs(300));
    EXPECT_GE(outcome.took, retry ? 2 * bound : bound - 1ms);
    EXPECT_LE(outcome.took, retry ? 3 * bound + 300ms + 5ms : bound + 5ms); // and the late answers' span
  }
}

TEST_F(TransactInMemory, ALateAnswerAfterARetryIsNotTakenForTheNextRequest) {
  // Each page answer carries the page asked for. Page 1's answer comes 605 ms late,
  // past the 500 ms span, while the retry is answered at once: the retry takes its own
  // answer, and the late one is dropped instead of serving page 2.
  sim.setHandler(0x1F, [](const SimRequest &request, SimDeviceState &) -> std::optional<SimAnswer> {
    return SimAnswer{0x1F, request.data()};
  });
  sim.setBaud(115200);
  for (std::uint8_t page = 0; page < 4; ++page) {
    SCOPED_TRACE(int(page));
    TFrameBuffer request{};
    BuildRequest(request, 0x1F, 1, &page, 1);
    if (page == 1) sim.queueReply(SimReply::Delayed(605ms));
    const auto start = ports.clock.Now();
    ASSERT_EQ(SendRequest(&port, request, answer, device, 500, true), lrOk);
    EXPECT_EQ(AnswerDataByte(answer, 0), page);
    const auto took = ports.clock.Now() - start;
    if (page == 1) {
      EXPECT_GE(took, 500ms + 500ms); // the retry after the span, then the span of late answers
    } else {
      EXPECT_LE(took, 10ms); // no retry, no cost
    }
  }
}

TEST_F(TransactInMemory, AFrameThatTricklesInEndsItsTryAtTheBound) {
  // A lone C0 and then one byte every 800 ms (or 999 ms): the second of silence never
  // comes, so only the try's bound ends the frame, as a cut answer.
  const milliseconds gaps[] = {800ms, 999ms};
  for (const milliseconds gap : gaps) {
    for (const bool retry : {false, true}) {
      SCOPED_TRACE(testing::Message() << gap.count() << " ms, retry " << retry);
      sim.queueReply(SimReply::NoAnswer(), 3);
      sim.setRequestObserver([&](const SimRequest &request) {
        sim.sendRaw({0xC0}, request.completedAt + 10ms);
        for (int i = 1; i <= 40; ++i) sim.sendRaw({0x11}, request.completedAt + 10ms + i * gap);
      });
      const Outcome outcome = Send(0x01, 300, retry);
      sim.setRequestObserver({});
      EXPECT_EQ(outcome.result, lrFrameStalled);
      const milliseconds bound(TryBoundMs(300));
      const int tries = retry ? 3 : 1;
      EXPECT_EQ(sim.requestCount(), std::size_t(tries));
      // Each try ends at its bound; after a retry the late answers' span (and at most a
      // second more for a frame under way) follows.
      EXPECT_GE(outcome.took, tries * bound);
      EXPECT_LE(outcome.took, tries * (bound + 2ms) + (retry ? 300ms + 1000ms + 2ms : 0ms));
      sim.clearRequests();
      ports.clock.Advance(60s); // the trickles run out
      port.FlushInBuffer();
    }
  }
}

TEST_F(TransactInMemory, RetriesRepeatEveryFailureWithAFreshSpanEach) {
  sim.queueReply(SimReply::NoAnswer(), 2);
  const Outcome twice = Send(0x01, 300, true);
  EXPECT_EQ(twice.result, lrOk);
  EXPECT_GE(twice.took, 600ms + 300ms); // two spans, and one for late answers after the retry
  EXPECT_LE(twice.took, 910ms);
  EXPECT_EQ(device.BadPackets, 2);

  sim.queueReply(SimReply::DeviceError(5), 3);
  EXPECT_EQ(Send(0x01, 300, true).result, 7);
  sim.queueReply(SimReply::NoAnswer());
  EXPECT_EQ(Send(0x01, 300, false).result, lrNoAnswer);
  EXPECT_EQ(sim.requests().size(), 3u + 3u + 1u);
  EXPECT_EQ(port.Flushes(), 7); // the rings are emptied before every try
}

TEST_F(TransactInMemory, AMissingPortGives33AndIsReopenedWithTheRecordsLineWhenBack) {
  ports.unplug(3);
  EXPECT_EQ(Send(0x01, 300).result, lrPortMissing);
  EXPECT_EQ(Send(0x01, 300).result, lrPortMissing);
  EXPECT_EQ(boxes, (std::vector<QString>{"Отсутствует COM3", "Отсутствует COM3"}));
  EXPECT_TRUE(sim.requests().empty());

  ports.plug(3);
  device.PortBaud = 57600;
  const int opened = port.Opened();
  EXPECT_EQ(Send(0x01, 300).result, lrOk);
  EXPECT_EQ(port.Opened(), opened + 1);
  EXPECT_EQ(port.Baud(), 57600);
  EXPECT_FALSE(Link().ReopenPending);
  EXPECT_EQ(sim.requests().size(), 1u);
}

// The frames a device sends on its own while a retried request waits out the late
// answers of its earlier tries: every one that completes after the retry's answer
// reaches the program's receive path once and in order, before what the port hands on
// later; the late answer never does, and is never taken for the next request's.
class StreamDuringARetry : public TransactInMemory {
protected:
  void SetUp() override {
    TransactInMemory::SetUp();
    Link().DeviceConnected = true;
    frames.FrameComplete = [this](const TReceivedFrame &frame) {
      EXPECT_TRUE(frame.ChecksumRight);
      received.push_back({frame.Command(), AnswerDataByte(frame.Payload, 0) | AnswerDataByte(frame.Payload, 1) << 8});
    };
  }

  // A stream of frames of `command`, each carrying its number from 0 on; the first
  // falls due one period after now.
  void StartStream(std::uint8_t command, milliseconds every) {
    streamStart = ports.clock.Now();
    sim.state().streamSent = 0;
    sim.state().streamFrame = [command](SimDeviceState &state) {
      const auto n = std::uint16_t(state.streamSent - 1);
      return AnswerPayload(SimAnswer{command, {std::uint8_t(n), std::uint8_t(n >> 8), 0x00, 0x00}}, state.number);
    };
    sim.setStream(every, {}, streamStart, streamStart + 30s);
  }
  // The number of the first frame that falls due after `at`.
  int FirstDueAfter(TestClock::TimePoint at, milliseconds every) const {
    return int((at - streamStart) / every); // frame n falls due at (n + 1) periods
  }
  // The port's receive events for `span`, one every `step`.
  void ReceiveEvents(milliseconds span, milliseconds step) {
    for (milliseconds t{0}; t < span; t += step) {
      ports.clock.Advance(step);
      frames.TakeReceivedBytes(port, TReceiveEvent::BytesStored);
    }
  }

  struct Received {
    std::uint8_t command;
    int number;
  };
  TLiveFrameCollector frames;
  std::vector<Received> received;
  TestClock::TimePoint streamStart;
};

TEST_F(StreamDuringARetry, EveryFrameAfterTheAnswerReachesTheReceivePathOnceAndInOrder) {
  struct Case {
    const char *name;
    std::uint8_t request;
    std::uint8_t stream;
    milliseconds every;
    int span;
  };
  const Case cases[] = {
      {"memory test start, its pages", 0x35, 0x36, 5ms, 1500},
      {"converter start, its samples", 0x39, 0x0C, 50ms, 1500},
      {"thermometer start, its readings", 0x3A, 0x0D, 200ms, 1500},
      {"a calibration point, calibration-mode frames", 0x17, 0x0B, 20ms, 2500},
      {"clock read, live readings", 0x01, 0x0A, 100ms, 300},
      {"live data on, alarm readings", 0x04, 0x8A, 150ms, 500},
  };
  sim.setBaud(115200);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    received.clear();
    sim.setEcho(c.request, {});
    StartStream(c.stream, c.every);
    sim.queueReplyTo(c.request, SimReply::AppliedButLost());
    TestClock::TimePoint answeredAt{};
    sim.setRequestObserver([&](const SimRequest &request) { answeredAt = request.completedAt; });

    ASSERT_EQ(Send(c.request, c.span, true).result, lrOk);
    EXPECT_EQ(sim.requestCount(), 2u);
    EXPECT_TRUE(received.empty()); // nothing reaches the program inside the request
    ProcessMessages();             // the receive path is asked for what the request held
    EXPECT_FALSE(received.empty());
    ReceiveEvents(1s, 50ms);

    ASSERT_FALSE(received.empty());
    const int first = FirstDueAfter(answeredAt, c.every);
    EXPECT_LE(received.front().number, first);
    for (std::size_t i = 0; i < received.size(); ++i) {
      EXPECT_EQ(received[i].command, c.stream);
      if (i > 0) {
        ASSERT_EQ(received[i].number, received[i - 1].number + 1) << "after " << received[i - 1].number;
      }
    }
    EXPECT_EQ(received.back().number, int(sim.state().streamSent) - 1);
    sim.setRequestObserver({});
    sim.setStream(0ms, {}, ports.clock.Now());
    sim.clearRequests();
  }
}

TEST_F(StreamDuringARetry, ALateAnswerIsDroppedAndNeverServesTheNextRequest) {
  // Page answers carry the page asked for. Page 1's first answer comes after its try
  // has ended, while the retry is answered at once; the next request follows at once or
  // 300 ms later. Live readings stream meanwhile: slower than the span, the try ends at
  // the span (500 ms); faster, each reading starts the span again and only the try's
  // bound ends it, so the answer is late only after that.
  sim.setHandler(0x1F, [](const SimRequest &request, SimDeviceState &) -> std::optional<SimAnswer> {
    return SimAnswer{0x1F, request.data()};
  });
  sim.setBaud(115200);
  struct Case {
    milliseconds every, late, nextAfter;
  };
  const milliseconds bound(TryBoundMs(500));
  const Case cases[] = {{600ms, 605ms, 0ms}, {600ms, 700ms, 300ms}, {20ms, bound + 105ms, 0ms}, {20ms, bound + 200ms, 300ms}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "every " << c.every.count() << ", late " << c.late.count());
    received.clear();
    StartStream(0x0A, c.every);
    for (std::uint8_t page = 0; page < 3; ++page) {
      TFrameBuffer request{};
      BuildRequest(request, 0x1F, 1, &page, 1);
      if (page == 1) sim.queueReply(SimReply::Delayed(c.late));
      ASSERT_EQ(SendRequest(&port, request, answer, device, 500, true), lrOk);
      EXPECT_EQ(AnswerDataByte(answer, 0), page);
      if (page == 1) {
        EXPECT_EQ(sim.requestCount(), 3u); // page 0, page 1 and its retry
        EXPECT_TRUE(HeldFramesWaiting());  // the readings that came with the late answer
        ReceiveEvents(c.nextAfter, 10ms);
      }
    }
    ProcessMessages();
    ASSERT_FALSE(received.empty());
    for (const Received &r : received) EXPECT_EQ(r.command, 0x0A); // never the late page answer
    sim.setStream(0ms, {}, ports.clock.Now());
    sim.clearRequests();
    ports.clock.Advance(5s);
  }
}

} // namespace
