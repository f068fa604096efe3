// The test program's commands as the simulated device answers them.
#include "tests/devsim/SimTestSupport.h"
#include "tools/devsim/SimTestCommands.h"

#include <gtest/gtest.h>

namespace {
// The caller gives the header's number here, because these commands are also sent with number 0 or
// one that differs from the state's.
SimAnswer AskTestCommand(SimDeviceState &state, std::uint8_t command, std::uint32_t number, const Bytes &data) {
  return AskTable(TestCommandHandlers(), state, command, number, data);
}

} // namespace

TEST(SimTestCommands, TestModeIsAnsweredOnlyInTestMode) {
  SimDeviceState state;
  // Outside test mode the answer has the error bit and one data byte that gives the reason.
  EXPECT_EQ(AskTestCommand(state, SimTestModeCommand, 0, {}).command, SimTestModeCommand | SimErrorBit);
  EXPECT_EQ(AskTestCommand(state, SimTestModeCommand, 0, {}).data, (Bytes{SimNotInTestMode}));
  state.testMode = true;
  const SimAnswer answer = AskTestCommand(state, SimTestModeCommand, 0, {});
  EXPECT_EQ(answer.command, SimTestModeCommand);
  EXPECT_TRUE(answer.data.empty());
}

TEST(SimTestCommands, NumberAndLedsAreTakenWhenTheRequestCarriesThem) {
  SimDeviceState state;
  state.number = 1234;
  // The new number travels as three data bytes, low byte first: E8 03 00 is 0x0003E8, or 1000. The
  // header's own number is 0.
  EXPECT_EQ(AskTestCommand(state, SimNumberCommand, 0, {0xE8, 0x03, 0x00}).command, SimNumberCommand);
  EXPECT_EQ(state.number, 1000u);
  const SimAnswer answer = AskTestCommand(state, SimNumberCommand, 0, {0x56, 0x34, 0x12});
  // The device's number after the command goes into the answer's header.
  EXPECT_EQ(AnswerPayload(answer, state.number), (Bytes{SimNumberCommand, 0x56, 0x34, 0x12, 0, 0}));
  // Two bytes are too few for a number, so the one set before, 0x123456, stays.
  EXPECT_EQ(AskTestCommand(state, SimNumberCommand, 0, {0x01, 0x02}).command, SimNumberCommand | SimErrorBit);
  EXPECT_EQ(state.number, 0x123456u);

  // The header says 300 while the state's number is 0x123456, and the handler still answers.
  EXPECT_EQ(AskTestCommand(state, SimLedCommand, 300, {0x03}).command, SimLedCommand);
  EXPECT_EQ(state.ledBits, 3);
  EXPECT_EQ(AskTestCommand(state, SimLedCommand, 300, {}).command, SimLedCommand | SimErrorBit);
  EXPECT_EQ(state.ledBits, 3);
}
