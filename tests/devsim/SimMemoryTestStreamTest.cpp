// The simulated device's memory self-test: 0x35 answered, then one frame per write
// from page 0 to the kind's last page on the stream, answers to other requests
// between them, failing pages, error-bit frames and a stream that stops midway.
#include "tests/devsim/InMemoryLine.h"
#include "tools/devsim/InMemoryDevice.h"
#include "tools/devsim/SimMemoryTestStream.h"
#include "tools/devsim/SimSelfTestCommands.h"

#include "devicelink/frame/Frame.h"

#include <gtest/gtest.h>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {
// The payloads of every frame that has arrived by `until`, looking every `step`.
std::vector<Bytes> Frames(InMemoryDevice &device, milliseconds until, microseconds step = 100us) {
  std::vector<Bytes> payloads;
  for (ArrivedFrame &frame : WatchLine(device, 0us, until, step)) payloads.push_back(std::move(frame.payload));
  return payloads;
}

Bytes Step(int page, std::uint8_t written, std::uint8_t flag = 0, std::uint8_t command = 0x36) {
  return AnswerPayload({command, {std::uint8_t(page & 0xFF), std::uint8_t(page >> 8), written, flag}}, 77);
}

InMemoryDevice MemoryDevice(int kind) {
  SimDeviceState state;
  state.kind = kind;
  state.number = 77;
  state.memoryTest.every = 1ms;
  InMemoryDevice device(state);
  device.addHandlers(MemoryTestHandlers());
  device.addHandlers(DeviceTestHandlers());
  return device;
}
} // namespace

TEST(SimMemoryTestStream, EveryPageUpToTheKindsLastOneThenTheStreamEnds) {
  struct Case {
    int kind;
    int lastPage;
  } cases[] = {{1, 1023}, {2, 4092}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    InMemoryDevice device = MemoryDevice(c.kind);
    SendAt(device, RequestFrame(0x35, 77), 0us);
    const std::vector<Bytes> frames = Frames(device, milliseconds(c.lastPage + 50), 500us);
    ASSERT_EQ(frames.size(), std::size_t(c.lastPage) + 2);
    EXPECT_EQ(frames[0], AnswerPayload({0x35, {}}, 77));
    for (int page = 0; page <= c.lastPage; ++page) ASSERT_EQ(frames[std::size_t(page) + 1], Step(page, 0xFF)) << page;
    EXPECT_FALSE(device.state().memoryTest.running);
    EXPECT_EQ(device.state().streamEvery, 0ms);
  }
}

TEST(SimMemoryTestStream, PatternFaultsAndSilenceAsATestSetsThem) {
  InMemoryDevice device = MemoryDevice(1);
  SimMemoryTestState &test = device.state().memoryTest;
  test.every = 2ms;
  test.pattern = {0x55, 0xFF};
  test.failingPages = {1};
  test.errorBitPages = {2};
  test.stopAfterPage = 3;
  SendAt(device, RequestFrame(0x35, 77), 0us);
  // A request during the stream is answered between its frames.
  SendAt(device, RequestFrame(0x34, 77, {1}), 5100us);
  const std::vector<Bytes> frames = Frames(device, 100ms);
  EXPECT_EQ(frames, (std::vector<Bytes>{AnswerPayload({0x35, {}}, 77), Step(0, 0x55), Step(0, 0xFF),
                                        AnswerPayload({0x34, {}}, 77), Step(1, 0x55, 1), Step(1, 0xFF, 1),
                                        Step(2, 0x55, 0, 0x76), Step(2, 0xFF, 0, 0x76), Step(3, 0x55), Step(3, 0xFF)}));
  EXPECT_TRUE(device.state().relayOn);
  EXPECT_FALSE(test.running);

  // A new start begins again at page 0.
  test.stopAfterPage = 0;
  SendAt(device, RequestFrame(0x35, 77), 200ms);
  const std::vector<Bytes> again = Frames(device, 300ms);
  EXPECT_EQ(std::vector<Bytes>(again.end() - 2, again.end()), (std::vector<Bytes>{Step(0, 0x55), Step(0, 0xFF)}));
}
