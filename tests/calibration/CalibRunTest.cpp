// The run's arithmetic without a window: calibration-mode frames and what they show,
// the segment of a new point, the relay level's code and the stored table's rows.
#include "calibration/core/CalibFrame.h"
#include "calibration/core/CalibPoints.h"
#include "calibration/core/CalibRun.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <vector>

using namespace calibration;

namespace {
// A calibration-mode frame of device 1234 as the receive path hands it over: the
// clock, the load bytes and the code, its checksum right.
TReceivedFrame CalibFrame(std::uint16_t code, std::uint8_t loadLow, std::uint8_t loadHigh, std::uint8_t command = 0x0B) {
  // Six header bytes: the command, 1234 in three bytes and the data length 10 in two. The ten data
  // bytes are six for the clock, two for the load and two for the code, low byte first, so 1000 =
  // 0x03E8 goes in as E8 03.
  const std::vector<std::uint8_t> payload = {command, 0xD2, 0x04, 0x00, 10, 0,
                                             0x26, 0x12, 0x17, 0x15, 0x30, 0x00,
                                             loadLow, loadHigh, std::uint8_t(code), std::uint8_t(code >> 8)};
  TReceivedFrame frame;
  for (std::size_t i = 0; i < payload.size(); ++i) frame.Payload.Data[i] = payload[i];
  frame.Payload.Length = int(payload.size());
  frame.ChecksumRight = true;
  return frame;
}

// The load is in tenths of what is shown: 123 becomes the bytes 7B 00 and appears as 12,3.
TCalibFrameValues Values(std::uint16_t code, std::uint16_t load = 0) {
  return DecodeCalibFrame(CalibFrame(code, std::uint8_t(load), std::uint8_t(load >> 8)).Payload);
}

// The shown texts take their decimal comma from the default locale, which is process-wide and
// therefore put back after each test.
class RussianLocale : public ::testing::Test {
protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};
} // namespace

TEST(CalibFrames, OnlyWholeCalibrationFramesCarryValues) {
  const TReceivedFrame good = CalibFrame(1000, 0x7B, 0x00);
  TReceivedFrame badChecksum = good;
  badChecksum.ChecksumRight = false;
  TReceivedFrame shortFrame = CalibFrame(1000, 0x7B, 0x00);
  // Now 14 bytes long while its header still announces ten data bytes. The checksum flag stays
  // true, so the length alone has to make it damaged.
  shortFrame.Payload.Length -= 2;
  const struct {
    const char *what;
    TReceivedFrame frame;
    TCalibFrameKind kind;
  } cases[] = {
      {"calibration frame", good, TCalibFrameKind::Values},
      {"with the alarm bit", CalibFrame(1000, 0, 0, 0x8B), TCalibFrameKind::Values},
      {"device error", CalibFrame(1000, 0, 0, 0x4B), TCalibFrameKind::DeviceError},
      {"wrong checksum", badChecksum, TCalibFrameKind::Damaged},
      {"cut short", shortFrame, TCalibFrameKind::Damaged},
      {"live reading", CalibFrame(1000, 0, 0, 0x0A), TCalibFrameKind::Other},
      {"empty", TReceivedFrame{}, TCalibFrameKind::Other},
  };
  // 0x8B and 0x4B are 0x0B with bit 0x80 or 0x40 added: the first still carries values, the second
  // reports an error. 0x0A is a different command, so its frame is left to others even though it
  // is whole.
  for (const auto &c : cases) EXPECT_EQ(ClassifyCalibFrame(c.frame), c.kind) << c.what;

  const TCalibFrameValues v = DecodeCalibFrame(good.Payload);
  EXPECT_EQ(v.Code, 1000);
  EXPECT_EQ(v.Load, 123);
  EXPECT_FALSE(v.AboveTable);
  // Load bytes FC FC are a mark and not a load; the code in the same frame is still usable.
  EXPECT_TRUE(DecodeCalibFrame(CalibFrame(3000, 0xFC, 0xFC).Payload).AboveTable);
}

TEST_F(RussianLocale, TheFirstCodeFillsTheWindowAndTheAverageRoundsHalfAway) {
  TCalibRun run = NewCalibRun();
  const TShownValues shown = TakeFrameValues(run, Values(1000, 123), 16.0);
  // Without this filling, the first averages would be pulled down by empty slots.
  for (int slot : run.AdcWindow) EXPECT_EQ(slot, 1000);
  EXPECT_EQ(run.AveragedAdc, 1000);
  // 1000 · 2500 / 4096 / 124 = 4.922. With the limit at 16 the pressure comes out as the current
  // less 4, so 0.922 shows as 0,92.
  EXPECT_NEAR(run.SensorCurrent, 4.922, 0.001);
  EXPECT_EQ(shown.Current, "4,92");
  EXPECT_EQ(shown.Pressure, "0,92");
  EXPECT_EQ(shown.Load, "12,3");

  for (int i = 0; i < 3; ++i) TakeFrameValues(run, Values(1000), 0.0);
  // A copy, so that both branches start from a window full of 1000. One new code among five slots
  // gives (4 · 1000 + 1002) / 5 = 1000.4, or 1000.6 with 1003.
  TCalibRun rising = run;
  TakeFrameValues(run, Values(1002), 0.0); // 1000.4
  EXPECT_EQ(run.AveragedAdc, 1000);
  TakeFrameValues(rising, Values(1003), 0.0); // 1000.6
  EXPECT_EQ(rising.AveragedAdc, 1001);
  EXPECT_NEAR(rising.SensorCurrent, 1003 * 2500.0 / 4096 / 124, 1e-9); // this frame's code, not the average
  EXPECT_EQ(TakeFrameValues(rising, Values(1000), 0.0).Pressure, "0,00"); // no limit set
}

TEST_F(RussianLocale, AboveTheLastPointTheLoadOfThatPointShowsWithAMark) {
  TCalibRun run = NewCalibRun();
  // Point 0 is the zero point and is not counted, so PointCount is also the index of the last
  // point, here 2.
  run.PointCount = 2;
  run.PointTable[2].Load = 250;
  const TShownValues shown = TakeFrameValues(run, DecodeCalibFrame(CalibFrame(3000, 0xFC, 0xFC).Payload), 0.0);
  EXPECT_EQ(shown.Load, ">25,0");
  // The load that is kept is the table's 250, not the number the mark bytes would make.
  EXPECT_EQ(run.ShownLoad, 250);
}

// K is the code step times 16384 over the load step, and B is the load less code · load step /
// code step. The product comes before the division: 123 / 381 taken first would be 0. For the
// second point, 2000 · 127 / 800 = 317.5 is cut to 317, and 250 − 317 = −67.
TEST(CalibPoints, ANewPointsSegmentIsWorkedOutInIntegers) {
  TCalibRun run = NewCalibRun();
  const TCalibPoint first = PointAfter(run.PointTable[0], 1200, 123, 5.91);
  EXPECT_EQ(first.K, 50750); // 381 · 16384 / 123
  EXPECT_EQ(first.B, -264);  // 123 − 1200 · 123 / 381
  EXPECT_EQ(first.Load, 123);
  EXPECT_EQ(first.Adc, 1200);
  EXPECT_EQ(first.Current, 5.91);
  const TCalibPoint second = PointAfter(first, 2000, 250, 9.84);
  EXPECT_EQ(second.K, 103206);
  EXPECT_EQ(second.B, -67);

  // Two points with equal codes leave a code step of 0. The quotient in B then counts as 0 instead
  // of dividing by it, so B is the new load itself.
  const TCalibPoint sameCode = PointAfter(first, 1200, 200, 0);
  EXPECT_EQ(sameCode.K, 0);
  EXPECT_EQ(sameCode.B, 200);
  const TCalibPoint sameLoad = PointAfter(first, 1300, 123, 0);
  EXPECT_EQ(sameLoad.K, 0);
  EXPECT_EQ(sameLoad.B, 123 - 0); // 123 − 1300 · 0 / 100
}

// The code is (level − B) · K / 16384, cut to an integer. A segment includes its upper load but
// not its lower one, so 123 belongs to the first and 124 to the second. Because B was cut as well,
// level 250 gives 1996 and not the 2000 it was taken at.
TEST(CalibPoints, TheRelayLevelTakesTheCodeOfItsSegment) {
  TCalibTable table = NewCalibRun().PointTable;
  table[1] = PointAfter(table[0], 1200, 123, 5.91);
  table[2] = PointAfter(table[1], 2000, 250, 9.84);
  const struct {
    int level;
    int points;
    int code;
  } cases[] = {
      {123, 1, 1198}, // (123 + 264) · 50750 / 16384 = 1198.7
      {0, 1, 0},      // point 0's load lies in no segment
      {124, 2, 1203}, // just past the first point, on the second segment: (124 + 67) · 103206 / 16384
      {200, 2, 1681}, // (200 + 67) · 103206 / 16384 = 1681.9
      {250, 2, 1996},
  };
  for (const auto &c : cases) EXPECT_EQ(RelayCodeFor(table, c.points, c.level), c.code) << c.level;
  // Both ends are allowed, 0 and the load of the last point. The number of points decides, not
  // what the table holds: with one point 124 is out of range, although entry 2 is filled.
  EXPECT_TRUE(RelayLevelInRange(table, 2, 0));
  EXPECT_TRUE(RelayLevelInRange(table, 2, 250));
  EXPECT_FALSE(RelayLevelInRange(table, 2, 251));
  EXPECT_FALSE(RelayLevelInRange(table, 1, 124));
}

TEST(StoredTable, RowsAndTheRelayLevelOfTheBlockInForce) {
  TTableBlock block;
  block.Entries[0] = {819, 0, 0};
  block.Entries[1] = {1200, 50750, -264};
  block.Entries[2] = {7, 7, 7}; // past LastIndex
  block.LastIndex = 1;
  block.RelayCode = 1198;
  TStoredTable table = StoredTableOf(block);
  // LastIndex is the index of the last valid entry, so 1 means two rows and entry 2 is ignored.
  ASSERT_EQ(table.Rows.size(), 2u);
  EXPECT_NEAR(table.Rows[0].Current, 4.03, 0.005);
  EXPECT_EQ(table.Rows[0].Load, 0); // K 0: no segment
  EXPECT_EQ(table.Rows[0].Adc, 819);
  EXPECT_NEAR(table.Rows[1].Current, 5.91, 0.005);
  EXPECT_EQ(table.Rows[1].Load, 123); // 1200 · 16384 / 50750 − 264
  EXPECT_EQ(table.Rows[1].K, 50750);
  EXPECT_EQ(table.Rows[1].B, -264);
  // Both directions cut to an integer: 1198 · 16384 / 50750 = 386.8 becomes 386, and 386 − 264 =
  // 122.
  EXPECT_EQ(table.RelayLevel, 122); // a level written as 12.3 reads back as 12.2

  const struct {
    std::uint16_t code;
    int level;
  } relays[] = {
      {1205, 125}, // beyond the last point, in the extra segment of 10 codes
      {1210, 126},
      {1211, 0},   // beyond that
      {819, 0},    // at point 0
      {0, 0},      // never set
      {900, 26},   // 900 · 16384 / 50750 − 264 = 290 − 264
  };
  // The code is turned back with the K and B of its segment: 1205 · 16384 / 50750 = 389.0, and 389
  // − 264 = 125. The upper end of the extra segment, 1200 + 10, still counts; 1211 gives 0
  // although the same formula would make it 126.
  for (const auto &r : relays) {
    block.RelayCode = r.code;
    EXPECT_EQ(StoredTableOf(block).RelayLevel, r.level) << r.code;
  }
}
