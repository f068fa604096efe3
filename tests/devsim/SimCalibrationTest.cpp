// Calibration mode of the simulated device: the run's working table with the
// device's arithmetic, refusals, storing, the record parameters, both table blocks in
// memory, and the frames of calibration mode.
#include "tests/devsim/SimTestSupport.h"
#include "tools/devsim/SimCalibration.h"

#include <gtest/gtest.h>

namespace {
// Calls the calibration handlers directly on a SimDeviceState that the test owns, with no line or
// framing between. A run starts with 0x14; each point takes its code from calibration.reading and
// its load from the data of 0x17, so the reading must be set before the command is asked. The
// tests then compare the bytes of the working and the stored table block, both built from that
// same state. 0x19 ends a run by storing the working table, 0x1A ends it without storing.
SimAnswer AskCalibration(SimDeviceState &state, std::uint8_t command, const Bytes &data = {}) {
  return AskTable(CalibrationHandlers(), state, command, state.number, data);
}

// Low byte first, as the handlers take their words: 250 becomes FA 00 and 1198 becomes AE 04.
Bytes Word(int value) { return {std::uint8_t(value), std::uint8_t(unsigned(value) >> 8)}; }

// A refusal is the command with bit 0x40 set and the error code as its only data byte, so a
// refused 0x17 comes back as 0x57.
bool Refused(const SimAnswer &answer, std::uint8_t command, std::uint8_t code) {
  return answer.command == (command | 0x40) && answer.data == Bytes{code};
}

// An entry takes 8 bytes, low byte first: the code in two, a factor in four and a signed offset in
// two. Entry 2 therefore starts at byte 16.
Bytes Entry(const std::array<std::uint8_t, SimTableBlockSize> &block, int i) {
  return {block.begin() + 8 * i, block.begin() + 8 * i + 8};
}

// The settings are distinct and not zero, so that a word missing or misplaced in a block shows up
// in the comparisons.
SimDeviceState Indicator() {
  SimDeviceState state;
  state.number = 1234;
  state.relayCode = 1600;
  state.saveInterval = 60;
  state.outputInterval = 2;
  return state;
}
} // namespace

TEST(SimCalibration, StartBeginsAWorkingTableOfTheZeroPointWithTheStoredSettings) {
  SimDeviceState state = Indicator();
  state.calibration.lastIndex = 4; // a run left behind
  EXPECT_EQ(AskCalibration(state, 0x14).command, 0x14);
  EXPECT_TRUE(state.calibration.on);
  const auto block = SimWorkTableBlock(state);
  EXPECT_EQ(Entry(block, 0), (Bytes{0x33, 0x03, 0, 0, 0, 0, 0, 0})); // {819, 0, 0}
  EXPECT_EQ(Entry(block, 1), Bytes(8, 0));
  // Eleven entries fill bytes 0 to 87, and the last point's index follows at 88. Zero here shows
  // that the index 4 left behind was cleared.
  EXPECT_EQ(block[88] | block[89] << 8, 0);
  EXPECT_EQ(block[92] | block[93] << 8, 1600);
  EXPECT_EQ(block[94] | block[95] << 8, 60);
  EXPECT_EQ(block[96] | block[97] << 8, 2);
}

TEST(SimCalibration, PointsAreWorkedOutAsTheProgramDoesAndDroppedFromTheEnd) {
  SimDeviceState state = Indicator();
  AskCalibration(state, 0x14);
  state.calibration.reading = 1200;
  EXPECT_EQ(AskCalibration(state, 0x17, Word(123)).command, 0x17);
  state.calibration.reading = 2000;
  EXPECT_EQ(AskCalibration(state, 0x17, Word(250)).command, 0x17);

  auto block = SimWorkTableBlock(state);
  // The factor is the code step over the load step times 16384: (1200 - 819) * 16384 / 123 =
  // 50750. The offset is the load less code * 16384 / factor, cut to a whole number: 123 - 387 =
  // -264. The next point works from this one: 800 * 16384 / 127 = 103206, and 250 - 317 = -67.
  EXPECT_EQ(Entry(block, 1), (Bytes{0xB0, 0x04, 0x3E, 0xC6, 0x00, 0x00, 0xF8, 0xFE})); // 1200, 50750, -264
  EXPECT_EQ(Entry(block, 2), (Bytes{0xD0, 0x07, 0x26, 0x93, 0x01, 0x00, 0xBD, 0xFF})); // 2000, 103206, -67
  EXPECT_EQ(block[88], 2);

  // Not above the last point's code: error 7; the same code again too.
  EXPECT_TRUE(Refused(AskCalibration(state, 0x17, Word(300)), 0x17, SimPointRefused));
  state.calibration.reading = 1999;
  EXPECT_TRUE(Refused(AskCalibration(state, 0x17, Word(300)), 0x17, SimPointRefused));
  EXPECT_EQ(state.calibration.lastIndex, 2);

  // A delete names the last point's load.
  EXPECT_TRUE(Refused(AskCalibration(state, 0x18, Word(123)), 0x18, 1));
  EXPECT_EQ(AskCalibration(state, 0x18, Word(250)).command, 0x18);
  block = SimWorkTableBlock(state);
  EXPECT_EQ(block[88], 1);
  EXPECT_EQ(Entry(block, 2), Bytes(8, 0));
  // With 250 gone, 123 is the last load, so the same request that was refused above is now
  // accepted.
  EXPECT_EQ(AskCalibration(state, 0x18, Word(123)).command, 0x18);
  EXPECT_TRUE(Refused(AskCalibration(state, 0x18, Word(0)), 0x18, 1)); // the zero point stays

  // Ten points fill the table.
  for (int i = 1; i <= 10; ++i) {
    state.calibration.reading = std::int16_t(819 + 100 * i);
    ASSERT_EQ(AskCalibration(state, 0x17, Word(10 * i)).command, 0x17) << i;
  }
  state.calibration.reading = 3000;
  // 3000 is above the last code, 1819, so the order rule is met and the answer is error 1 for the
  // full table, not SimPointRefused.
  EXPECT_TRUE(Refused(AskCalibration(state, 0x17, Word(200)), 0x17, 1));
  EXPECT_TRUE(Refused(AskCalibration(state, 0x17), 0x17, 1)); // no load
}

TEST(SimCalibration, StoreMakesTheWorkingTableTheStoredOneWithANewCode) {
  SimDeviceState state = Indicator();
  state.calibCode = 0x24D2;
  AskCalibration(state, 0x14);
  state.calibration.reading = 1200;
  AskCalibration(state, 0x17, Word(123));
  AskCalibration(state, 0x1B, Word(1198));
  // The blocks have to differ before the store, or their equality after it would prove nothing.
  EXPECT_NE(SimTableBlock(state), SimWorkTableBlock(state));

  const SimAnswer stored = AskCalibration(state, 0x19);
  EXPECT_EQ(stored.data, (Bytes{0xD2, 0x34})); // 3-1234
  // The low 12 bits hold the device number, 1234 = 0x4D2, and the top 4 bits a count that each
  // store raises: 0x24D2 becomes 0x34D2.
  EXPECT_EQ(state.calibCode, 0x34D2);
  EXPECT_FALSE(state.calibration.on);
  EXPECT_EQ(SimTableBlock(state), SimWorkTableBlock(state));
  EXPECT_EQ(state.relayCode, 1198);
  EXPECT_EQ(AskCalibration(state, 0x19).data, (Bytes{0xD2, 0x34})); // a repeat stores nothing more
  EXPECT_EQ(state.calibCode, 0x34D2);

  EXPECT_EQ(NextSimCalibCode(0, 1234), 0x14D2);
  // A count of 15 goes to 0 without spilling into the number's bits.
  EXPECT_EQ(NextSimCalibCode(0xF001, 7), 0x0007); // the count wraps

  AskCalibration(state, 0x14);
  EXPECT_TRUE(state.calibration.on);
  AskCalibration(state, 0x1A);
  EXPECT_FALSE(state.calibration.on);
  // Leaving with 0x1A keeps the count at 3, since nothing was stored.
  EXPECT_EQ(state.calibCode, 0x34D2);
}

TEST(SimCalibration, RecordParametersCarryTheirFourWords) {
  SimDeviceState state = Indicator();
  state.calibration.word3 = 7;
  state.calibration.word4 = 0x8000;
  // The words are the save interval, the output interval, word3 and word4. 0x16 takes the same
  // layout, so what 0x15 returns can be written back as it is.
  EXPECT_EQ(AskCalibration(state, 0x15).data, (Bytes{0x3C, 0x00, 0x02, 0x00, 0x07, 0x00, 0x00, 0x80}));
  EXPECT_EQ(AskCalibration(state, 0x16, {0x78, 0x00, 0x01, 0x00, 0x07, 0x00, 0x00, 0x80}).command, 0x16);
  EXPECT_EQ(state.saveInterval, 120);
  EXPECT_EQ(state.outputInterval, 1);
  EXPECT_EQ(AskCalibration(state, 0x15).data, (Bytes{0x78, 0x00, 0x01, 0x00, 0x07, 0x00, 0x00, 0x80}));
  EXPECT_TRUE(Refused(AskCalibration(state, 0x16, {0x78, 0x00, 0x01}), 0x16, 1));
}

TEST(SimCalibration, MemoryHoldsTheWorkingTableAt0200AndTheStoredOneAt1000) {
  SimDeviceState state = Indicator();
  AskCalibration(state, 0x14);
  state.calibration.reading = 1200;
  AskCalibration(state, 0x17, Word(123));
  const auto work = SimWorkTableBlock(state), stored = SimTableBlock(state);
  // The data is an address and a length, both low byte first: 0x0200 and 0x0108, which is the 264
  // bytes of a whole block.
  EXPECT_EQ(AskCalibration(state, 0x3F, {0x00, 0x02, 0x08, 0x01}).data, Bytes(work.begin(), work.end()));
  EXPECT_EQ(AskCalibration(state, 0x3F, {0x00, 0x10, 0x08, 0x01}).data, Bytes(stored.begin(), stored.end()));
  const Bytes across = AskCalibration(state, 0x3F, {0xFC, 0x01, 0x0C, 0x00}).data; // 0x01FC .. 0x0207
  // The four bytes below 0x0200 belong to no table and read as zero; the working table's zero
  // point, 819 = 0x0333, follows at once.
  EXPECT_EQ(across, (Bytes{0, 0, 0, 0, 0x33, 0x03, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(Refused(AskCalibration(state, 0x3F, {0x00, 0x02}), 0x3F, 1));
}

TEST(SimCalibration, ADeviceThatSendsItsOwnFramesStreamsThemFromStartUntilItLeaves) {
  // Both ways out of calibration must end the stream, whether the table is stored or not.
  for (const std::uint8_t leave : {std::uint8_t(0x19), std::uint8_t(0x1A)}) {
    SimDeviceState state = Indicator(); // output interval 2 s
    state.calibration.sendsFrames = true;
    AskCalibration(state, 0x14);
    EXPECT_EQ(state.streamEvery, std::chrono::seconds(2)) << int(leave);
    ASSERT_TRUE(state.streamFrame);
    EXPECT_EQ(state.streamFrame(state)[0], 0x0B);
    AskCalibration(state, leave);
    EXPECT_EQ(state.streamEvery.count(), 0) << int(leave);
    EXPECT_FALSE(state.streamFrame);
  }

  SimDeviceState quiet = Indicator(); // tests that hand over each frame themselves
  AskCalibration(quiet, 0x14);
  EXPECT_EQ(quiet.streamEvery.count(), 0);
  EXPECT_FALSE(quiet.streamFrame);
}

TEST(SimCalibration, FramesCarryTheLoadOfTheWorkingTableAndTheReading) {
  SimDeviceState state = Indicator();
  AskCalibration(state, 0x14);
  state.calibration.reading = 1000;
  Bytes frame = NextCalibrationFrame(state);
  ASSERT_EQ(frame.size(), 16u);
  EXPECT_EQ(frame[0], 0x0B);
  EXPECT_EQ(frame[4], 10); // data length
  // No load can be worked out above the last point, so the load word carries the mark 0xFCFC while
  // the reading is still sent as it is.
  EXPECT_EQ(frame[12], 0xFC); // above the zero point, the only one
  EXPECT_EQ(frame[13], 0xFC);
  EXPECT_EQ(frame[14] | frame[15] << 8, 1000);

  state.calibration.reading = 1200;
  AskCalibration(state, 0x17, Word(123));
  state.calibration.reading = 2000;
  AskCalibration(state, 0x17, Word(250));
  // The load is code * 16384 / factor, cut to a whole number, plus the offset of the first point
  // at or above the code. 1000 gives 322 - 264 = 58, and 1600 gives 254 - 67 = 187. Below the zero
  // point the load stays 0 instead of going negative; above the last point there is none.
  const struct {
    std::int16_t code;
    std::optional<std::int16_t> load;
  } cases[] = {{819, 0}, {500, 0}, {1200, 123}, {1000, 58}, {2000, 250}, {1600, 187}, {2001, std::nullopt}};
  for (const auto &c : cases) EXPECT_EQ(SimCalibratedLoad(state, c.code), c.load) << c.code;
  state.calibration.reading = 1600;
  frame = NextCalibrationFrame(state);
  EXPECT_EQ(frame[12] | frame[13] << 8, 187);
  EXPECT_EQ(state.calibration.framesSent, 2u);
}
