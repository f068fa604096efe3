/*
 * Checks what a row of the data table shows: the text of its time cell, the text of its load cell
 * and its colours. The time in milliseconds steers both texts, since it may be a real stamp, 0 or
 * the hardware error marker, and with the marker the load value is read as flags.
 */
#include "platform/core/DateTime.h"
#include "viewer/core/DataFile.h"
#include "viewer/core/TableCells.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace viewer;

namespace {
// Meant for valid dates: whether the encoding succeeded is not looked at.
std::int64_t MSecsOf(int year, int month, int day, int hour, int minute, int second) {
  TDateTime value = 0;
  TryEncodeDateTime({year, month, day, hour, minute, second, 0}, value);
  return DateTimeToLinearMSecs(value);
}

class TableCells : public ::testing::Test {
protected:
  // Runs before each test, so the locale switched inside one test does not reach the next.
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
};
} // namespace

TEST_F(TableCells, TimeCellsShowTheStampTheMarkerOrNothing) {
  EXPECT_EQ(DateCellText(MSecsOf(2004, 3, 5, 14, 22, 1)), "05.03.2004  14:22:01");
  EXPECT_EQ(DateCellText(HardwareErrorMSecs), "Апп.ошибка!");
  EXPECT_EQ(DateCellText(0), "") << "the date-time 0";
  // One second after the zero date-time is already shown; just 0 itself is blank.
  EXPECT_EQ(DateCellText(MSecsOf(1899, 12, 30, 0, 0, 1)), "30.12.1899  00:00:01");

  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  // The day still comes before the month under the US locale; the separators alone change.
  EXPECT_EQ(DateCellText(MSecsOf(2004, 3, 5, 14, 22, 1)), "05/03/2004  14:22:01") << "the locale's separators";
}

TEST_F(TableCells, LoadCellsShowOneDecimalFlagTextsOrNothing) {
  const std::int64_t reading = MSecsOf(2004, 3, 5, 14, 22, 1);
  struct Case {
    std::int64_t date;
    double press;
    QString text;
  };
  // A real reading is blank from -2000 down, while -1999.9 still shows. Under the marker the
  // fraction is dropped and the texts of the set flags are joined: 0x0381 is 0x0181 and 0x0200
  // together. Bits without a text, or a value too large for flags, give nothing.
  const std::vector<Case> cases = {
      {reading, 12.5, "12,5"},
      {reading, 0.0, "0,0"},
      {reading, -1999.9, "-1999,9"},
      {reading, -2000.0, ""},
      {reading, 0.04, "0,0"},
      {0, 12.5, ""},
      {HardwareErrorMSecs, 0x0181, "Uп<20B Дат.дав.отсут. Темп -40 "},
      {HardwareErrorMSecs, 0x0200, "Блокировка "},
      {HardwareErrorMSecs, 0x0381 + 0.9, "Uп<20B Дат.дав.отсут. Темп -40 Блокировка "},
      {HardwareErrorMSecs, 0x0002, ""},
      {HardwareErrorMSecs, 0, ""},
      {HardwareErrorMSecs, -2000.0, ""},
      {HardwareErrorMSecs, 1e300, ""},
  };
  for (const Case &c : cases) EXPECT_EQ(PressCellText(c.date, c.press), c.text) << c.press;
}

TEST_F(TableCells, RowsTakeTheTableColoursOnlyWhenColorGridIsOn) {
  TProgramSettings s = DefaultProgramSettings();
  s.Color1 = 1;
  s.FontColor1 = 2;
  s.Color2 = 3;
  s.FontColor2 = 4;
  s.SelectColor = 5;
  s.FontSelectColor = 6;
  s.ColorGrid = 1;
  EXPECT_EQ(TableCellColors(s, 1, false), (TCellColors{1, 2}));
  EXPECT_EQ(TableCellColors(s, 2, false), (TCellColors{3, 4}));
  // Colours alternate by the row number's parity, so row 3 looks like row 1.
  EXPECT_EQ(TableCellColors(s, 3, false), (TCellColors{1, 2}));
  EXPECT_EQ(TableCellColors(s, 2, true), (TCellColors{5, 6}));
  s.ColorGrid = 7; // any non-zero byte is on
  EXPECT_EQ(TableCellColors(s, 2, false), (TCellColors{3, 4}));
  s.ColorGrid = 0;
  EXPECT_EQ(TableCellColors(s, 1, false), (TCellColors{clWindow, clWindowText}));
  EXPECT_EQ(TableCellColors(s, 2, false), (TCellColors{clWindow, clWindowText}));
  EXPECT_EQ(TableCellColors(s, 2, true), (TCellColors{clHighlight, clHighlightText}));
}
