// Random and malformed bytes from the device: the transaction must end with a valid
// result code and a bounded answer whatever arrives. On a port in memory with the
// link's clock in the test's hands, over a fixed table of seeds, so that a failure can
// be run again: its seed is in the message.

#include "devicelink/core/Link.h"
#include "devicelink/core/LinkSession.h"
#include "platform/core/MessageBox.h"
#include "tests/support/SimulatedPorts.h"

#include <gtest/gtest.h>
#include <chrono>
#include <cstring>
#include <random>
#include <string>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {
using Bytes = std::vector<std::uint8_t>;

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

TFrameBuffer RequestBuffer(std::uint8_t command, std::uint32_t number) {
  const Bytes payload = AnswerPayload(SimAnswer{command, {}}, number); // requests share the layout
  TFrameBuffer request{};
  request.Length = int(payload.size());
  std::memcpy(request.Data, payload.data(), payload.size());
  return request;
}

constexpr unsigned Seeds[] = {1, 7, 42, 1234, 20070515, 3141592653u, 2718281828u, 4000000007u};
constexpr int ExchangesPerSeed = 400;

TEST(TransactFuzz, GarbageFromTheDeviceGivesAValidResult) {
  SetMessageBoxHandler([](const QString &, const QString &, int) { return IDOK; });
  for (const unsigned seed : Seeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    SimulatedPorts ports;
    InMemoryDevice &sim = ports.add(3);
    SimulatedPort port(ports);
    port.OpenLine(3, 115200);
    ASSERT_TRUE(port.Open());
    Link().Port = &port;
    TDeviceInfo device{};
    std::strcpy(device.PortName, "COM3");
    device.PortBaud = 115200;
    TFrameBuffer answer{};
    // Now and then a paced line, so that frames arrive a byte at a time.
    if (random() % 2) sim.setBaud(115200);

    static constexpr std::uint8_t commands[] = {0x00, 0x01, 0x02, 0x0A, 0x3F};
    static constexpr SimAnswerMode modes[] = {SimAnswerMode::Normal, SimAnswerMode::None, SimAnswerMode::WrongChecksum,
                                              SimAnswerMode::DeviceError};
    for (std::uint8_t command : commands) {
      Bytes data(random() % 300);
      for (auto &b : data) b = InterestingByte(random);
      sim.setEcho(command, data);
    }

    for (int exchange = 0; exchange < ExchangesPerSeed; ++exchange) {
      SCOPED_TRACE("exchange " + std::to_string(exchange));
      SimReply reply;
      reply.before = Garbage(random);
      reply.mode = modes[random() % std::size(modes)];
      reply.errorCode = std::uint8_t(random());
      sim.queueReply(reply);
      const std::uint8_t command = commands[random() % std::size(commands)];
      const int result = SendRequest(&port, RequestBuffer(command, 1), answer, device, 30, random() % 4 == 0);
      ASSERT_TRUE(IsResultCode(result)) << result;
      ASSERT_GE(answer.Length, 0);
      ASSERT_LT(answer.Length, 2048);
      if (result == lrOk && answer.Length > 0) {
        ASSERT_EQ(answer.Data[0] & command, command);
      }
      ASSERT_LE(device.BytesReceived, double(sim.bytesSent()));
      sim.clearReplies();
      ports.clock.Advance(2s); // what was still on its way has come
    }
    EXPECT_FALSE(Link().RequestBusy);
    Link().Port = nullptr;
  }
  SetMessageBoxHandler({});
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
