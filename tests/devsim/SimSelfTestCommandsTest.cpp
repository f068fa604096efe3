// A ВСК-4М's self-test commands as the simulated device answers them.
#include "tests/devsim/SimTestSupport.h"
#include "tools/devsim/SimSelfTestCommands.h"

#include <gtest/gtest.h>

namespace {
// The request goes straight to the handler in the table, so no frame, port or retry takes part.
// 1234 is just the number put into the request's header.
SimAnswer AskSelfTest(SimDeviceState &state, std::uint8_t command, const Bytes &data) {
  return AskTable(DeviceTestHandlers(), state, command, 1234, data);
}

} // namespace

TEST(SimDeviceTests, IndicatorAndRelayTakeWhatTheRequestCarries) {
  SimDeviceState state;
  EXPECT_EQ(AskSelfTest(state, SimIndicatorCommand, {1, 2, 3, 4, 3}).command, SimIndicatorCommand);
  EXPECT_EQ(state.indication, (std::array<std::uint8_t, 5>{1, 2, 3, 4, 3}));
  // Four bytes where five are needed: the answer is the command with the error bit, and the five
  // bytes taken before stay whole.
  EXPECT_EQ(AskSelfTest(state, SimIndicatorCommand, {9, 9, 9, 9}).command, SimIndicatorCommand | SimErrorBit);
  EXPECT_EQ(state.indication, (std::array<std::uint8_t, 5>{1, 2, 3, 4, 3}));

  EXPECT_EQ(AskSelfTest(state, SimRelayCommand, {1}).command, SimRelayCommand);
  EXPECT_TRUE(state.relayOn);
  // A missing data byte is an error, not a 0, so the relay stays on.
  EXPECT_EQ(AskSelfTest(state, SimRelayCommand, {}).command, SimRelayCommand | SimErrorBit);
  EXPECT_TRUE(state.relayOn);
  AskSelfTest(state, SimRelayCommand, {0});
  EXPECT_FALSE(state.relayOn);
}

TEST(SimDeviceTests, StoppedClockStandsAndRunsOnFromThere) {
  SimDeviceState state;
  TDateTime set = 0;
  ASSERT_TRUE(TryEncodeDateTime({2009, 3, 5, 7, 8, 9, 0}, set));
  SetSimDeviceClock(state, set);
  EXPECT_EQ(AskSelfTest(state, SimClockRunCommand, {0}).command, SimClockRunCommand);
  const TDateTime stopped = SimDeviceClock(state);
  // TDateTime counts days, so 2.0 / 86400 is two seconds, room for the clock to run between
  // setting and stopping it.
  EXPECT_NEAR(stopped, set, 2.0 / 86400); // where it stood
  EXPECT_TRUE(state.clockStoppedAt.has_value());
  // Exact equality holds because a stopped clock gives the same value at each reading.
  EXPECT_EQ(SimDeviceClock(state), stopped);

  // Set while stopped: it stands at the new time.
  SetSimDeviceClock(state, set + 1);
  // One more in TDateTime is one day later.
  EXPECT_EQ(SimDeviceClock(state), set + 1);
  AskSelfTest(state, SimClockRunCommand, {1});
  EXPECT_FALSE(state.clockStoppedAt.has_value());
  // Running again, the clock goes on from the time set while it stood, hence the tolerance once
  // more.
  EXPECT_NEAR(SimDeviceClock(state), set + 1, 2.0 / 86400);
  EXPECT_EQ(AskSelfTest(state, SimClockRunCommand, {}).command, SimClockRunCommand | SimErrorBit);
}

TEST(SimDeviceTests, RtcRamAnswersFourPairsWithTheFaultsSet) {
  SimDeviceState state;
  // Each pair is a test byte and its result, 0 for good and 1 for a fault.
  EXPECT_EQ(AskSelfTest(state, SimRtcRamCommand, {}).data, (Bytes{0x55, 0, 0xAA, 0, 0x00, 0, 0xFF, 0}));
  state.rtcRamFaults = {false, true, false, true};
  // Faults two and four land in the results after 0xAA and 0xFF.
  EXPECT_EQ(AskSelfTest(state, SimRtcRamCommand, {}).data, (Bytes{0x55, 0, 0xAA, 1, 0x00, 0, 0xFF, 1}));
}
