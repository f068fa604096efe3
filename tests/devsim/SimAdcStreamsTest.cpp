// The converter and thermometer tests of a simulated ВСК-4М: the commands that start,
// re-time and stop their frames, the frames, and both streams on one line with answers.
#include "tools/devsim/SimAdcStreams.h"

#include "devicelink/frame/Frame.h"
#include "tests/devsim/SimTestSupport.h"
#include "tests/devsim/SlaveLine.h"
#include "tests/support/TempDir.h"
#include "tools/devsim/DeviceSimulator.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
SimAnswer AskAdc(SimDeviceState &state, std::uint8_t command, const Bytes &data) {
  return AskTable(AdcTestHandlers(), state, command, 1234, data);
}
} // namespace

TEST(SimAdcTests, IntervalStartsRetimesAndStopsItsStream) {
  struct Case {
    std::uint8_t command, frameCommand;
  } cases[] = {{SimConverterCommand, SimConverterFrameCommand}, {SimThermometerCommand, SimThermometerFrameCommand}};
  for (const Case &c : cases) {
    SCOPED_TRACE(int(c.command));
    SimDeviceState state;
    state.testSecond = 10ms;
    EXPECT_EQ(AskAdc(state, c.command, {3}).command, c.command);
    ASSERT_EQ(state.ownStreams.count(c.frameCommand), 1u);
    EXPECT_EQ(state.ownStreams.at(c.frameCommand).every, 30ms);
    AskAdc(state, c.command, {20});
    EXPECT_EQ(state.ownStreams.at(c.frameCommand).every, 200ms);
    EXPECT_EQ(AskAdc(state, c.command, {}).command, c.command | 0x40); // no interval: refused, nothing changes
    EXPECT_EQ(state.ownStreams.at(c.frameCommand).every, 200ms);
    AskAdc(state, c.command, {0});
    EXPECT_EQ(state.ownStreams.count(c.frameCommand), 0u);
  }
}

TEST(SimAdcTests, FramesCarryTheSamplesAndTheRawReading) {
  SimDeviceState state;
  state.number = 0x0304D2;
  for (std::size_t k = 0; k < state.converterSamples.size(); ++k) state.converterSamples[k] = std::uint16_t(0x0100 * k + k);
  state.thermometerRaw = 0xC0DB; // both bytes would need an escape on the line
  Bytes samples;
  for (std::size_t k = 0; k < 16; ++k) samples.insert(samples.end(), {std::uint8_t(k), std::uint8_t(k)});
  EXPECT_EQ(SimConverterFrame(state), RequestPayload(0x0C, 0x0304D2, samples));
  EXPECT_EQ(SimThermometerFrame(state), RequestPayload(0x0D, 0x0304D2, {0xDB, 0xC0}));
}

// As a device would: the converter's and thermometer's frames at their own intervals,
// side by side, and the answers to requests between them, every frame whole.
TEST(SimAdcTests, BothStreamsAndTheAnswersShareOneLine) {
  TempDir dir;
  SimDeviceState device;
  device.number = 1234;
  device.testSecond = 20ms;
  DeviceSimulator sim(dir.path(), 7, device, SimOptions{115200});
  InstallAdcTestHandlers(sim);
  SlaveLine line(sim.linkPath());
  ASSERT_TRUE(line.isOpen());

  const Bytes converterFrame = SimConverterFrame(device);
  const Bytes thermometerFrame = SimThermometerFrame(device);
  int converterFrames = 0, thermometerFrames = 0, answers = 0;
  // Reads frames until the answer to command comes.
  const auto awaitAnswer = [&](std::uint8_t command) {
    for (;;) {
      const Bytes payload = line.readFramePayload();
      ASSERT_FALSE(payload.empty()) << "no answer to " << int(command);
      if (payload == converterFrame) ++converterFrames;
      else if (payload == thermometerFrame) ++thermometerFrames;
      else {
        EXPECT_EQ(payload, RequestPayload(command, 1234));
        ++answers;
        return;
      }
    }
  };

  ASSERT_TRUE(line.write(RequestFrame(SimConverterCommand, 1234, {1})));    // every 20 ms
  awaitAnswer(SimConverterCommand);
  ASSERT_TRUE(line.write(RequestFrame(SimThermometerCommand, 1234, {3}))); // every 60 ms
  awaitAnswer(SimThermometerCommand);
  const auto start = SlaveLine::Clock::now();
  for (int round = 0; converterFrames < 30 && round < 1000; ++round) {
    ASSERT_TRUE(line.write(RequestFrame(SimThermometerCommand, 1234, {3}))); // the same period: no restart
    awaitAnswer(SimThermometerCommand);
  }
  const double took = std::chrono::duration<double>(SlaveLine::Clock::now() - start).count();
  ASSERT_EQ(converterFrames, 30);
  EXPECT_GE(answers, 3);
  EXPECT_GE(thermometerFrames, 5);
  EXPECT_LE(thermometerFrames, took / 0.060 + 2);
  EXPECT_GE(converterFrames, 2 * thermometerFrames); // three converter frames to one, about

  // Both stopped: nothing more comes once what was on its way has.
  ASSERT_TRUE(line.write(RequestFrame(SimConverterCommand, 1234, {0})));
  awaitAnswer(SimConverterCommand);
  ASSERT_TRUE(line.write(RequestFrame(SimThermometerCommand, 1234, {0})));
  awaitAnswer(SimThermometerCommand);
  line.read(10'000, 30ms);
  EXPECT_TRUE(line.read(1, 150ms).empty());
}
