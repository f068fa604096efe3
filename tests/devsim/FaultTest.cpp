// Each fault as it shows on the wire. After the faulted request a second, normal one is
// sent: its answer must follow the fault's bytes directly, which also shows that the
// fault sent nothing more than expected.
#include "tests/devsim/SimTestSupport.h"
#include "tests/devsim/SlaveLine.h"
#include "tests/support/TempDir.h"
#include "tools/devsim/DeviceSimulator.h"

#include <climits>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
const Bytes Answer05 = {0xC0, 0x00, 0x05, 0x01, 0x00, 0x00, 0x02, 0x00, 0xAA, 0xBB, 0x7B, 0xC0};
const Bytes Answer06 = {0xC0, 0x00, 0x06, 0x01, 0x00, 0x00, 0x01, 0x00, 0x66, 0x7C, 0xC0};
const Bytes LiveFrame = {0xC0, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x08, 0x00, 0x08,
                         0x03, 0x05, 0x14, 0x07, 0x09, 0x7B, 0x00, 0x00, 0xC0};

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes &p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

Bytes Head(const Bytes &bytes, std::size_t n) { return {bytes.begin(), bytes.begin() + long(n)}; }

class Faults : public ::testing::Test {
protected:
  Faults() : sim(dir.path(), 9), line(sim.linkPath()) {
    sim.setEcho(0x05, {0xAA, 0xBB});
    sim.setEcho(0x06, {0x66});
  }

  // Sends the faulted request and a normal one; returns the bytes up to the end of the
  // normal answer.
  Bytes Exchange(const Bytes &faulted, std::size_t expectedSize) {
    EXPECT_TRUE(line.write(faulted));
    EXPECT_TRUE(line.write(RequestFrame(0x06, 1)));
    return line.read(expectedSize);
  }

  TempDir dir;
  DeviceSimulator sim;
  SlaveLine line;
};

struct FaultCase {
  const char *what;
  SimReply reply;
  std::uint8_t command;  // of the faulted request
  Bytes echo;            // what command answers without the fault
  Bytes wire;            // what the fault puts on the wire
};

TEST_F(Faults, EachFaultShowsOnTheWireAsItSays) {
  const FaultCase cases[] = {
      {"a normal answer", SimReply::Answer(), 0x05, {0xAA, 0xBB}, Answer05},
      {"no answer", SimReply::NoAnswer(), 0x05, {0xAA, 0xBB}, {}},
      {"stall after 5 bytes", SimReply::StallMidFrame(5), 0x05, {0xAA, 0xBB}, Head(Answer05, 5)},
      {"stall after half the frame", SimReply::StallMidFrame(), 0x05, {0xAA, 0xBB}, Head(Answer05, 6)},
      {"wrong checksum", SimReply::WrongChecksum(), 0x05, {0xAA, 0xBB},
       {0xC0, 0x00, 0x05, 0x01, 0x00, 0x00, 0x02, 0x00, 0xAA, 0xBB, 0x7C, 0xC0}},
      {"wrong checksum for an escaped C0 is a plain C1", SimReply::WrongChecksum(), 0x07, {0xA1},
       {0xC0, 0x00, 0x07, 0x01, 0x00, 0x00, 0x01, 0x00, 0xA1, 0xC1, 0xC0}},
      {"wrong checksum never becomes C0", SimReply::WrongChecksum(), 0x07, {0xA2},
       {0xC0, 0x00, 0x07, 0x01, 0x00, 0x00, 0x01, 0x00, 0xA2, 0xC1, 0xC0}},
      {"wrong checksum for an escaped DB", SimReply::WrongChecksum(), 0x07, {0xC6},
       {0xC0, 0x00, 0x07, 0x01, 0x00, 0x00, 0x01, 0x00, 0xC6, 0xDC, 0xC0}},
      {"device error 5", SimReply::DeviceError(5), 0x05, {0xAA, 0xBB},
       {0xC0, 0x00, 0x45, 0x01, 0x00, 0x00, 0x01, 0x00, 0x05, 0x5A, 0xC0}},
      {"stray bytes before the answer", SimReply::StrayBytes({0x55, 0x13, 0x00}), 0x05, {0xAA, 0xBB},
       Concat({{0x55, 0x13, 0x00}, Answer05})},
      {"a live reading before the answer", SimReply::UnrelatedFrame(), 0x05, {0xAA, 0xBB}, Concat({LiveFrame, Answer05})},
      {"a frame's tail before the answer", SimReply::FrameTail(), 0x05, {0xAA, 0xBB}, Concat({{0x55, 0xC0}, Answer05})},
      {"applied, then lost", SimReply::AppliedButLost(), 0x05, {0xAA, 0xBB}, {}},
  };
  for (const auto &c : cases) {
    sim.setEcho(c.command, c.echo);
    sim.queueReply(c.reply);
    const Bytes expected = Concat({c.wire, Answer06});
    EXPECT_EQ(Exchange(RequestFrame(c.command, 1), expected.size()), expected) << c.what;
  }
}

TEST_F(Faults, AnUnclosedFrameOfDefaultLength) {
  sim.queueReply(SimReply::UnclosedFrame());
  const Bytes wire = Exchange(RequestFrame(0x05, 1), 2100 + Answer06.size());
  ASSERT_EQ(wire.size(), 2100 + Answer06.size());
  EXPECT_EQ(Head(wire, 2), (Bytes{0xC0, 0x00}));
  EXPECT_EQ(std::count(wire.begin(), wire.begin() + 2100, 0xC0), 1);
  EXPECT_EQ(Bytes(wire.begin() + 2100, wire.end()), Answer06);
}

TEST_F(Faults, DelaysAndResumedStallsKeepTheirPauses) {
  sim.queueReply(SimReply::Delayed(150ms));
  auto sent = SlaveLine::Clock::now();
  ASSERT_TRUE(line.write(RequestFrame(0x05, 1)));
  EXPECT_EQ(line.read(Answer05.size()), Answer05);
  EXPECT_GE(line.firstByteAt() - sent, 150ms);

  // The rest comes 120 ms after the first part, which itself cannot precede the request.
  sim.queueReply(SimReply::StallMidFrame(4, 120ms));
  sent = SlaveLine::Clock::now();
  ASSERT_TRUE(line.write(RequestFrame(0x05, 1)));
  EXPECT_EQ(line.read(4), Head(Answer05, 4));
  EXPECT_EQ(line.read(Answer05.size() - 4), Bytes(Answer05.begin() + 4, Answer05.end()));
  EXPECT_GE(line.firstByteAt() - sent, 120ms);
}

TEST_F(Faults, QueuedFaultsAreUsedOnePerRequest) {
  const Bytes error = {0xC0, 0x00, 0x45, 0x01, 0x00, 0x00, 0x01, 0x00, 0x05, 0x5A, 0xC0};
  sim.queueReply(SimReply::DeviceError(5), 2);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(line.write(RequestFrame(0x05, 1)));
  const Bytes expected = Concat({error, error, Answer05});
  EXPECT_EQ(line.read(expected.size()), expected);
}

TEST_F(Faults, AFaultForAStretchOfTimeHoldsUntilItEndsOrIsCleared) {
  sim.setReplyFor(SimReply::NoAnswer(), 1h);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(line.write(RequestFrame(0x05, 1)));
  ASSERT_TRUE(sim.waitForRequests(3, 5s));
  sim.clearReplies();
  EXPECT_EQ(Exchange(RequestFrame(0x05, 1), Answer05.size() + Answer06.size()), Concat({Answer05, Answer06}));

  sim.setReplyFor(SimReply::NoAnswer(), 0ms);  // already over
  EXPECT_EQ(Exchange(RequestFrame(0x05, 1), Answer05.size() + Answer06.size()), Concat({Answer05, Answer06}));
}

TEST_F(Faults, ALostAnswerStillChangesTheDevice) {
  // The clock set (0x02) takes effect although nothing comes back; without the fault
  // the device answers as always.
  const Bytes setClock = RequestFrame(0x02, 1, {0x24, 0x03, 0x05, 0x13, 0x45, 0x00});
  sim.queueReply(SimReply::AppliedButLost());
  EXPECT_EQ(Exchange(setClock, Answer06.size()), Answer06);
  EXPECT_EQ(FormatDateTime("yyyy-MM-dd hh", SimDeviceClock(sim.state())), "2024-03-05 13");
}

TEST_F(Faults, AFaultAimedAtACommandWaitsForThatCommand) {
  const Bytes error05 = {0xC0, 0x00, 0x45, 0x01, 0x00, 0x00, 0x01, 0x00, 0x05, 0x5A, 0xC0};
  sim.queueReplyTo(0x05, SimReply::DeviceError(5));
  sim.queueReply(SimReply::NoAnswer()); // for any request: the first 0x06
  ASSERT_TRUE(line.write(RequestFrame(0x06, 1)));
  ASSERT_TRUE(line.write(RequestFrame(0x06, 1)));
  ASSERT_TRUE(line.write(RequestFrame(0x05, 1)));
  ASSERT_TRUE(line.write(RequestFrame(0x05, 1)));
  Bytes expected = Concat({Answer06, error05, Answer05});
  EXPECT_EQ(line.read(expected.size()), expected);

  // For a stretch of time: only 0x05 goes unanswered.
  sim.setReplyFor(SimReply::NoAnswer(), 1h, 0x05);
  EXPECT_EQ(Exchange(RequestFrame(0x05, 1), Answer06.size()), Answer06);
}

TEST(SimReplyText, ParsesTheToolsFaultNames) {
  EXPECT_EQ(ParseSimReply("no-answer")->mode, SimAnswerMode::None);
  EXPECT_EQ(ParseSimReply("device-error:7")->errorCode, 7);
  EXPECT_EQ(ParseSimReply("stall:5:900")->stallAfter, 5);
  EXPECT_EQ(ParseSimReply("stall:5:900")->resumeAfter, std::chrono::microseconds(900000));
  EXPECT_EQ(ParseSimReply("stray:3")->before.size(), 3u);
  EXPECT_EQ(ParseSimReply("unclosed")->before.size(), 2100u);
  EXPECT_EQ(ParseSimReply("delay:250")->delay, std::chrono::microseconds(250000));
  EXPECT_EQ(ParseSimReply("tail")->before, (Bytes{0x55, 0xC0}));
  EXPECT_EQ(ParseSimReply("tail:1")->before, (Bytes{0xC0}));
  EXPECT_EQ(ParseSimReply("lost")->mode, SimAnswerMode::Lost);
  for (const char *bad : {"", "nothing", "device-error", "device-error:256", "stall:-1", "delay:x", "no-answer:1",
                          "tail:0", "lost:1"})
    EXPECT_FALSE(ParseSimReply(bad)) << bad;

  EXPECT_FALSE(ParseSimFault("delay:605")->command);
  EXPECT_EQ(ParseSimFault("delay:605@1F")->command, 0x1F);
  EXPECT_EQ(ParseSimFault("delay:605@1f")->reply.delay, std::chrono::microseconds(605000));
  EXPECT_EQ(ParseSimFault("lost@2")->command, 0x02);
  for (const char *bad : {"lost@", "lost@100", "lost@x", "nothing@1F", "@1F"}) EXPECT_FALSE(ParseSimFault(bad)) << bad;
}

// Numbers beyond what a pause or a byte count can carry: a pause beyond a century is a
// century (no answer in any run, and the device's clock moved by it stays in range), a
// stall after more bytes than an int holds sends the whole frame, as any count past the
// frame's length does.
TEST(SimReplyText, NumbersBeyondTheirFieldsAreHeldAtTheEnd) {
  const std::chrono::microseconds century = SimReply::LongestPause;
  for (const char *text : {"delay:3153600000000", "delay:10000000000000", "delay:9223372036854775807"})
    EXPECT_EQ(ParseSimReply(text)->delay, century) << text;
  EXPECT_EQ(ParseSimReply("delay:3153599999999")->delay, century - 1ms);
  const std::optional<SimReply> stall = ParseSimReply("stall:4294967301:9223372036854775807");
  EXPECT_EQ(stall->stallAfter, INT_MAX) << "not the 5 it wraps to";
  EXPECT_EQ(stall->resumeAfter, century);
}
} // namespace
