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

TEST_F(TransactInMemory, RetriesRepeatEveryFailureWithAFreshSpanEach) {
  sim.queueReply(SimReply::NoAnswer(), 2);
  const Outcome twice = Send(0x01, 300, true);
  EXPECT_EQ(twice.result, lrOk);
  EXPECT_GE(twice.took, 600ms);
  EXPECT_LE(twice.took, 610ms);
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
