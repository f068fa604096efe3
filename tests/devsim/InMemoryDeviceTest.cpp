// The in-memory device's line: answers and a stream of frames laid down in time as a
// paced line would carry them, whole frames one after another.
#include "devicelink/frame/Frame.h"
#include "tests/devsim/InMemoryLine.h"
#include "tools/devsim/DeviceSimulator.h"
#include "tools/devsim/InMemoryDevice.h"
#include "tools/devsim/SimAdcStreams.h"

#include <gtest/gtest.h>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {
const double ByteUs = 11e6 / 115200;

TEST(InMemoryDevice, AStreamAndTheAnswersShareThePacedLineFrameByFrame) {
  InMemoryDevice device;
  device.setBaud(115200);
  device.setEcho(0x1F, Bytes(264, 0x5A)); // a 274-byte frame: 26.2 ms on the line
  const Bytes streamed = {0x14, 0x01, 0x00, 0x00, 0x01, 0x00, 0xC0}; // escaped: 12 bytes on the line
  device.setStream(20ms, streamed, LineStart);
  // The request at 15 ms is answered from 16.1 ms on; the stream frames due at 20 and
  // 40 ms wait for the answer's end, one after the other. A request answered 30 ms late
  // becomes due at 75.1 ms, after the frame due at 60 ms and before the one due at 80.
  SendAt(device, RequestFrame(0x1F, 1, {0x00, 0x00}), 15ms);
  device.queueReply(SimReply::Delayed(30ms));
  SendAt(device, RequestFrame(0x1F, 1, {0x00, 0x01}), 44ms);
  const std::vector<ArrivedFrame> frames = WatchLine(device, 0us, 130ms, 10us);

  const Bytes page = AnswerPayload({0x1F, Bytes(264, 0x5A)}, 1);
  const double requestUs = 12 * ByteUs;
  struct Expected {
    Bytes payload;
    double firstUs;
  };
  const double answerEnd = 15000 + requestUs + 274 * ByteUs;
  const double lateAnswerEnd = 44000 + requestUs + 30000 + 274 * ByteUs;
  const Expected expected[] = {
      {page, 15000 + requestUs + ByteUs},  // the request is heard a frame after its first byte
      {streamed, answerEnd + ByteUs},      // due at 20 ms, after the answer
      {streamed, answerEnd + 12 * ByteUs + ByteUs}, // due at 40 ms, right after
      {streamed, 60000 + ByteUs},
      {page, 44000 + requestUs + 30000 + ByteUs},
      {streamed, lateAnswerEnd + ByteUs},  // due at 80 ms
      {streamed, lateAnswerEnd + 12 * ByteUs + ByteUs}, // due at 100 ms
      {streamed, 120000 + ByteUs},
  };
  ASSERT_EQ(frames.size(), std::size(expected));
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(frames[i].payload, expected[i].payload);
    EXPECT_NEAR(double(frames[i].first.count()), expected[i].firstUs, 11);
  }

  device.setStream(0ms, {}, LineStart + 130ms);
  EXPECT_TRUE(WatchLine(device, 130ms, 300ms, 10us).empty());
}

// A fault's pause as long as the tool lets it be: the answer never comes, and placing
// it on the line's clock does not overflow.
TEST(InMemoryDevice, AnAnswerDelayedByTheLongestPauseNeverComes) {
  InMemoryDevice device;
  device.setEcho(0x1F, {0x01});
  device.queueReply(*ParseSimReply("delay:10000000000000"));
  device.queueReply(*ParseSimReply("stall:3:10000000000000"));
  SendAt(device, RequestFrame(0x1F, 1), 10ms);
  SendAt(device, RequestFrame(0x1F, 1), 20ms);
  EXPECT_TRUE(WatchLine(device, 0us, 100ms, 10us).empty());
  EXPECT_EQ(device.requestCount(), 2u);
}

TEST(InMemoryDevice, AStreamWithoutPayloadSendsLiveReadingsAndAHandlerCanStartIt) {
  InMemoryDevice device;
  device.state().load = 100;
  device.state().loadStep = 5;
  // A command that puts the device into a streaming mode, as calibration mode does,
  // and one whose frames are made from the state as they go out.
  device.setHandler(0x14, [](const SimRequest &request, SimDeviceState &state) -> std::optional<SimAnswer> {
    state.streamEvery = 50ms;
    return SimAnswer{request.command(), {}};
  });
  device.setHandler(0x15, [](const SimRequest &request, SimDeviceState &state) -> std::optional<SimAnswer> {
    state.streamFrame = [](SimDeviceState &s) { return AnswerPayload({0x0B, {std::uint8_t(s.streamSent)}}, 1); };
    return SimAnswer{request.command(), {}};
  });
  SendAt(device, RequestFrame(0x14, 1), 10ms);
  SendAt(device, RequestFrame(0x15, 1), 130ms);
  const std::vector<ArrivedFrame> frames = WatchLine(device, 0us, 220ms, 10us);
  ASSERT_EQ(frames.size(), 6u);
  EXPECT_EQ(frames[0].payload, AnswerPayload({0x14, {}}, 1));
  for (std::size_t i = 1; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(frames[i].payload.size(), 14u);
    EXPECT_EQ(frames[i].payload[0], 0x0A);
    EXPECT_EQ(frames[i].payload[12], 100 + 5 * (i - 1));
    EXPECT_EQ(frames[i].first, 10ms + 50ms * i);
  }
  EXPECT_EQ(frames[3].payload, AnswerPayload({0x15, {}}, 1));
  EXPECT_EQ(frames[4].payload, AnswerPayload({0x0B, {3}}, 1));
  EXPECT_EQ(frames[5].payload, AnswerPayload({0x0B, {4}}, 1));
  EXPECT_EQ(frames[5].first, 210ms);
  EXPECT_EQ(device.state().streamSent, 4u);
}

// The converter's and the thermometer's frames, each at its own period from its start
// command, side by side; a new period starts a stream anew, and 0 stops it.
TEST(InMemoryDevice, OwnStreamsRunSideBySideEachAtItsPeriod) {
  InMemoryDevice device;
  device.addHandlers(AdcTestHandlers());
  device.state().testSecond = 10ms;
  SendAt(device, RequestFrame(SimConverterCommand, 1, {3}), 0ms);   // every 30 ms
  SendAt(device, RequestFrame(SimThermometerCommand, 1, {2}), 5ms); // every 20 ms
  SendAt(device, RequestFrame(SimConverterCommand, 1, {5}), 70ms);  // every 50 ms from here
  SendAt(device, RequestFrame(SimThermometerCommand, 1, {0}), 90ms);
  std::vector<ArrivedFrame> frames = WatchLine(device, 0us, 200ms, 10us);
  std::vector<std::pair<std::uint8_t, milliseconds>> seen;
  for (const ArrivedFrame &frame : frames)
    if (frame.payload[0] == SimConverterFrameCommand || frame.payload[0] == SimThermometerFrameCommand)
      seen.emplace_back(frame.payload[0], duration_cast<milliseconds>(frame.first));
  const std::vector<std::pair<std::uint8_t, milliseconds>> expected = {
      {SimThermometerFrameCommand, 25ms}, {SimConverterFrameCommand, 30ms}, {SimThermometerFrameCommand, 45ms},
      {SimConverterFrameCommand, 60ms},   {SimThermometerFrameCommand, 65ms}, {SimThermometerFrameCommand, 85ms},
      {SimConverterFrameCommand, 120ms},  {SimConverterFrameCommand, 170ms},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(frames.back().payload, SimConverterFrame(device.state()));
}

TEST(InMemoryDevice, AFlushDropsWhatHasArrivedAndKeepsWhatIsOnItsWay) {
  InMemoryDevice device;
  device.setBaud(115200);
  device.setEcho(0x1F, Bytes(264, 0x5A)); // 274 bytes on the line
  const Bytes request = RequestFrame(0x1F, 1, {0x00, 0x00});
  SendAt(device, request, 0ms);
  const auto answerStart = DeviceSimulator::WireTime(request.size(), 115200);
  const std::size_t arrived = DeviceSimulator::BytesOnWireWithin(10ms - answerStart, 115200);
  ASSERT_GT(arrived, 0u);
  device.flush(LineStart + 10ms);
  EXPECT_EQ(device.available(LineStart + 10ms), 0u);
  EXPECT_EQ(device.available(LineStart + 40ms), 274u - arrived);
}
} // namespace
