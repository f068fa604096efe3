// The request transaction on a port in memory with a test clock: every wait of the
// transaction is checked to the millisecond of the link's clock, and the cases take
// no real time. The same behaviour over pseudo-terminals is in TransactTest.cpp.
#include "Link.h"
#include "LinkState.h"
#include "MessageBox.h"
#include "SimulatedPorts.h"

#include <chrono>
#include <cstring>
#include <gtest/gtest.h>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {
using Bytes = std::vector<std::uint8_t>;
const Bytes EchoData{0x11, 0x22, 0x33};

TFrameBuffer Request(std::uint8_t command, std::uint32_t number = 1) {
  TFrameBuffer request{};
  BuildRequest(request, command, number);
  return request;
}

class TransactInMemory : public ::testing::Test {
protected:
  void SetUp() override {
    sim.setEcho(0x01, EchoData);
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
    ReopenPending = false;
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
  sim.sendRaw(WireFrame(AnswerPayload(SimAnswer{0x01, EchoData}, 1)), ports.clock.Now() + 530ms);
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
    EXPECT_EQ(outcome.result, lrNoAnswer);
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
  EXPECT_FALSE(ReopenPending);
  EXPECT_EQ(sim.requests().size(), 1u);
}

} // namespace
