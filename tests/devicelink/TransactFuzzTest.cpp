// Random and malformed bytes from the device: the transaction must end with a valid
// result code and a bounded answer whatever arrives.

#include "devicelink/core/Link.h"
#include "devicelink/core/LinkSession.h"
#include "tests/devicelink/LinkFixture.h"

#include <chrono>
#include <random>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {
bool IsResultCode(int result) {
  return result == lrOk || result == lrNoAnswer || result == lrFrameStalled || (result >= 2 && result <= 257);
}

// Bytes biased towards the ones that steer framing: C0, DB, DC, DD and 00.
std::uint8_t InterestingByte(std::mt19937 &random) {
  static constexpr std::uint8_t special[] = {0xC0, 0xDB, 0xDC, 0xDD, 0x00};
  if (random() % 4 == 0) return special[random() % std::size(special)];
  return std::uint8_t(random());
}

// A burst of garbage: loose bytes, whole frames with random payloads, frames cut off.
Bytes Garbage(std::mt19937 &random) {
  Bytes bytes;
  const int pieces = int(random() % 4);
  for (int p = 0; p < pieces; ++p) {
    switch (random() % 3) {
    case 0: {
      const int n = int(random() % 40);
      for (int i = 0; i < n; ++i) bytes.push_back(InterestingByte(random));
      break;
    }
    case 1:
    case 2: {
      Bytes payload(random() % 30);
      for (auto &b : payload) b = InterestingByte(random);
      Bytes frame = WireFrame(payload);
      if (random() % 2) frame.resize(random() % (frame.size() + 1));
      bytes.insert(bytes.end(), frame.begin(), frame.end());
      break;
    }
    }
  }
  return bytes;
}

class TransactFuzzTest : public LinkFixture {};

TEST_F(TransactFuzzTest, GarbageFromTheDeviceGivesAValidResult) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  static constexpr std::uint8_t commands[] = {0x00, 0x01, 0x02, 0x0A, 0x3F};
  static constexpr SimAnswerMode modes[] = {SimAnswerMode::Normal, SimAnswerMode::None, SimAnswerMode::WrongChecksum,
                                            SimAnswerMode::DeviceError};
  for (std::uint8_t command : commands) {
    Bytes data(random() % 300);
    for (auto &b : data) b = InterestingByte(random);
    sim->setEcho(command, data);
  }

  // Each exchange that ends on silence costs up to a second: bound the run by time.
  const auto stop = steady_clock::now() + 12s;
  int exchanges = 0;
  while (exchanges < 60 && steady_clock::now() < stop) {
    SimReply reply;
    reply.before = Garbage(random);
    reply.mode = modes[random() % std::size(modes)];
    reply.errorCode = std::uint8_t(random());
    sim->queueReply(reply);
    const std::uint8_t command = commands[random() % std::size(commands)];
    const int result = SendRequest(&port, RequestBuffer(command, 1), answer, device, 30, false);
    ++exchanges;
    ASSERT_TRUE(IsResultCode(result)) << result;
    ASSERT_GE(answer.Length, 0);
    ASSERT_LT(answer.Length, 2048);
    if (result == lrOk && answer.Length > 0) {
      ASSERT_EQ(answer.Data[0] & command, command);
    }
    ASSERT_LE(device.BytesReceived, double(sim->counters().bytesSent));
    sim->clearReplies();
    sim->waitForOutputIdle(2s);
  }
  EXPECT_GE(exchanges, 5);
  EXPECT_FALSE(Link().RequestBusy);
}

TEST(JudgeAnswerFrameFuzz, RandomFramesStayWithinTheBuffer) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  TFrameBuffer raw;
  TFrameBuffer decoded;
  for (int round = 0; round < 20'000; ++round) {
    const int length = int(random() % 2049);
    for (int i = 0; i < 2048; ++i) raw.Data[i] = InterestingByte(random);
    if (random() % 2) raw.Data[0] = 0xC0;
    raw.Length = length;
    const std::uint8_t command = std::uint8_t(random() % 2 ? random() : random() % 0x40);
    const int result = JudgeAnswerFrame(command, raw, decoded);
    ASSERT_TRUE(result == -1 || IsResultCode(result)) << result;
    ASSERT_GE(decoded.Length, 0);
    ASSERT_LE(decoded.Length, 2046);
  }
}
} // namespace
