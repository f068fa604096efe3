// The table block, the run's start, the link-error texts and the new-code message.
#include "calibration/core/CalibLink.h"
#include "calibration/core/CalibRun.h"
#include "calibration/core/CalibTable.h"
#include "platform/core/MessageBox.h"

#include <gtest/gtest.h>
#include <vector>

using namespace calibration;

namespace {
// A table block's bytes as the device keeps them.
using TBlockBytes = std::uint8_t[ParamBlockSize];

// Entry i written as the device keeps it.
void PutEntry(TBlockBytes &block, int i, std::int16_t adc, std::int32_t k, std::int16_t b) {
  // Entries lie back to back, eight bytes each, so entry 2 starts at byte 16.
  std::uint8_t *p = block + 8 * i;
  // Taken as unsigned first, so that the shifts give the two's complement bytes: -264 is 0xFEF8
  // and is stored as F8 FE.
  const auto a = std::uint16_t(adc), bb = std::uint16_t(b);
  const auto kk = std::uint32_t(k);
  p[0] = std::uint8_t(a), p[1] = std::uint8_t(a >> 8);
  // K takes four bytes, low byte first: 50750 is 0xC63E and becomes 3E C6 00 00.
  for (int n = 0; n < 4; ++n) p[2 + n] = std::uint8_t(kk >> (8 * n));
  p[6] = std::uint8_t(bb), p[7] = std::uint8_t(bb >> 8);
}

// The last valid index follows entries 0 to 10, which fill bytes 0 to 87. It is an index, not a
// count, and is stored low byte first.
void PutLastIndex(TBlockBytes &block, std::uint16_t last) {
  block[88] = std::uint8_t(last);
  block[89] = std::uint8_t(last >> 8);
}

// A table whose every entry is recognisable: -1 shows that unpacking left a field alone, and the
// loads and currents differ from entry to entry, so one moved or overwritten would show.
TCalibTable Marked() {
  TCalibTable table{};
  for (int i = 0; i < TablePoints; ++i) table[std::size_t(i)] = {-1, -1, -1, std::int16_t(100 + i), 1.5 + i};
  return table;
}
} // namespace

TEST(TableBlock, UnpacksTheValidEntriesOnlyAndKeepsLoadsAndCurrents) {
  TBlockBytes block{};
  PutEntry(block, 0, 819, 0, 0);
  PutEntry(block, 1, 1200, 50750, -264);
  PutEntry(block, 2, 2000, 103206, -67);
  PutEntry(block, 3, 3000, 7, 7); // past LastIndex
  PutLastIndex(block, 2);
  TCalibTable table = Marked();
  UnpackTableBlock(ReadTableBlock(block), table);

  EXPECT_EQ(table[1].Adc, 1200);
  EXPECT_EQ(table[1].K, 50750);
  EXPECT_EQ(table[1].B, -264);
  EXPECT_EQ(table[2].K, 103206);
  EXPECT_EQ(table[2].B, -67);
  EXPECT_EQ(table[0].Adc, 819);
  EXPECT_EQ(table[3].Adc, -1); // left as it was
  for (int i = 0; i < TablePoints; ++i) {
    EXPECT_EQ(table[std::size_t(i)].Load, 100 + i);
    EXPECT_EQ(table[std::size_t(i)].Current, 1.5 + i);
  }

  PutLastIndex(block, 0); // entry 0 alone still counts
  // Marked afresh, because the first unpacking has already written entries 1 and 2.
  table = Marked();
  UnpackTableBlock(ReadTableBlock(block), table);
  EXPECT_EQ(table[0].Adc, 819);
  EXPECT_EQ(table[1].Adc, -1);
}

TEST(TableBlock, ALastIndexAboveTenIsTakenAsTen) {
  TBlockBytes block{};
  // K grows by 16384 an entry, so entry 10 holds 163840, which needs more than the low two of its
  // four bytes.
  for (int i = 0; i < TablePoints; ++i) PutEntry(block, i, std::int16_t(1000 + i), 16384 * i, std::int16_t(-i));
  // 300 has both bytes in use (0x012C), and 0xFFFF would be -1 if it were read as signed; both
  // must still end up as 10.
  for (std::uint16_t last : {11, 300, 0xFFFF}) {
    PutLastIndex(block, last);
    EXPECT_EQ(ReadTableBlock(block).LastIndex, 10) << last;
    TCalibTable table = Marked();
    UnpackTableBlock(ReadTableBlock(block), table);
    EXPECT_EQ(table[10].Adc, 1010) << last;
    EXPECT_EQ(table[10].K, 163840) << last;
  }
}

// Entry 0 is the zero point and is not counted, so PointCount is 0 although both tables already
// hold it. An unused slot of the averaging window is -1, not 0.
TEST(CalibRun, StartsWithTheZeroPointInBothTables) {
  const TCalibRun run = NewCalibRun();
  EXPECT_EQ(run.PointTable[0].Adc, 819);
  EXPECT_EQ(run.PointTable[0].Current, 4.0);
  EXPECT_EQ(run.PointTable[0].Load, 0);
  EXPECT_EQ(run.DeviceTable[0].Adc, 819);
  EXPECT_EQ(run.DeviceTable[0].Current, 4.0);
  EXPECT_EQ(run.PointTable[1].Adc, 0);
  EXPECT_EQ(run.PointCount, 0);
  EXPECT_EQ(run.RelayLevel, 0.0);
  EXPECT_FALSE(run.CalibrationChanged);
  for (int slot : run.AdcWindow) EXPECT_EQ(slot, -1);
}

TEST(CalibLinkTexts, TheBoxSpeaksFor1And2And9Only) {
  std::vector<std::pair<QString, int>> shown;
  // Records each box in place of showing it. The IDOK it returns must come back out of
  // ShowLinkError, while a code without a text gives 0.
  SetMessageBoxHandler([&](const QString &text, const QString &caption, int flags) {
    EXPECT_EQ(caption, "Ошибка");
    shown.emplace_back(text, flags);
    return IDOK;
  });
  EXPECT_EQ(ShowLinkError("Ошибка", 9, CalibrationLinkErrors), IDOK);
  EXPECT_EQ(ShowLinkError("Ошибка", 1, CalibrationLinkErrors), IDOK);
  EXPECT_EQ(ShowLinkError("Ошибка", 2, CalibrationLinkErrors), IDOK);
  // 257 has 1 as its low byte, so a code cut down to a byte would wrongly bring up the text for 1.
  for (int code : {0, 3, 4, 7, 33, -1, 257}) EXPECT_EQ(ShowLinkError("Ошибка", code, CalibrationLinkErrors), 0) << code;
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].first, "Ошибка ввода.\nВозможно значение АЦП не изменилось или стало меньше предыдущего");
  EXPECT_EQ(shown[1].first, "Нет связи с прибором");
  EXPECT_EQ(shown[2].first, "Ошибка при передаче данных");
  for (const auto &box : shown) EXPECT_EQ(box.second, MB_ICONWARNING);

  // A failed store: the link error where there is one, else a message of its own.
  shown.clear();
  ShowStoreFailed(1);
  ShowStoreFailed(4);
  ShowStoreFailed(33);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].first, "Нет связи с прибором");
  EXPECT_EQ(shown[1].first, "Калибровка не записана в прибор");
  EXPECT_EQ(shown[2].first, "Калибровка не записана в прибор");
  // The handler holds a reference to the local vector, so it is removed before the vector goes out
  // of scope.
  SetMessageBoxHandler({});
}

// The top four bits stand before the dash and the low twelve after it, both in decimal without
// padding: 0x34D2 gives 3 and 0x4D2, which is 1234, and 0x3005 gives 3-5.
TEST(CalibLinkTexts, TheNewCodeIsShownFromItsRawNumbers) {
  EXPECT_EQ(NewCalibCodeText(0x34D2), "Новый код тарировки 3-1234");
  EXPECT_EQ(NewCalibCodeText(0), "Новый код тарировки 0-0");
  EXPECT_EQ(NewCalibCodeText(0xFFFF), "Новый код тарировки 15-4095");
  EXPECT_EQ(NewCalibCodeText(0x3005), "Новый код тарировки 3-5");
}
