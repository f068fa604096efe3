/*
 * Checks the conversions between the stored program settings and what the setup controls show and
 * accept. A load axis maximum goes from a float to a position in tenths and a text, and comes back
 * from typed text through the position. Other tests cover which keys the edits take, how axis
 * limits spread over the chart records, and the colours and texts of the sample table. The fixture
 * sets a Russian default locale, because the texts and keys depend on its decimal comma.
 */
#include "viewer/core/SetupValues.h"

#include <QLocale>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

using namespace viewer;

namespace {
class SetupValues : public ::testing::Test {
protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
  // The default locale belongs to the whole process, so it is put back for tests that run later.
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};
} // namespace

TEST_F(SetupValues, AStoredLoadAxisMaximumLoadsAsTenthsAndText) {
  struct Case {
    float stored;
    // Tenths held within 0 to 1000. The float 0.7 lies just under seven tenths and must still give
    // 7, and NaN gives 0. The text is checked apart because the lower limit does not apply to it.
    int position;
    const char *text;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {5.0f, 50, "5,0"},
      {0.7f, 7, "0,7"}, // kept as 0.699999988
      {2.3f, 23, "2,3"},
      {12.5f, 125, "12,5"},
      {0.0f, 0, "0,0"},
      {100.0f, 1000, "100,0"},
      {3276.8f, 1000, "100,0"}, // tenths beyond a 16-bit position
      {1e10f, 1000, "100,0"},
      {inf, 1000, "100,0"},
      {nan, 0, "0,0"},
      {-5.0f, 0, "-5,0"}, // the up-down keeps to 0; the edit shows what is stored
  };
  for (const Case &c : cases) {
    EXPECT_EQ(AxisMaxPosition(c.stored), c.position) << c.stored;
    EXPECT_EQ(AxisMaxText(c.stored), QString::fromUtf8(c.text)) << c.stored;
  }
}

// Empty text counts as 0, while text that is no number gives no value at all. Digits past the
// first decimal are cut, not rounded: "2,35" gives 23 where rounding would give 24. Numbers too
// large, even "1e400", which no double can hold, stop at 1000.
TEST_F(SetupValues, TypedLoadAxisMaximumBecomesTenthsWithinTheRange) {
  const std::vector<std::pair<QString, std::optional<int>>> cases = {
      {"", 0},
      {"1", 10},
      {"12", 120},
      {"12,", 120},
      {"12,5", 125},
      {"2,3", 23}, // a double keeps 23 tenths as 22.999999999999996
      {"2,35", 23},
      {"0,7", 7},
      {"150", 1000},
      {"5000,0", 1000},
      {"3276,8", 1000},
      {"1e400", 1000},
      {",", std::nullopt},
      {"1,2,3", std::nullopt},
      {"12.5", std::nullopt}, // not this locale's separator
      {"abc", std::nullopt},
  };
  for (const auto &[text, position] : cases) EXPECT_EQ(AxisMaxPositionOfText(text), position) << text.toStdString();
  EXPECT_EQ(AxisMaxOfPosition(125), 12.5f);
  // An exact comparison: 51 must give the very float that the literal 5.1f stands for, not a
  // neighbour.
  EXPECT_EQ(AxisMaxOfPosition(51), 5.1f);
  EXPECT_EQ(AxisMaxOfPosition(1000), 100.0f);
  // Every tenth survives a trip through the edit's text.
  for (int position = 0; position <= 1000; ++position)
    ASSERT_EQ(AxisMaxPositionOfText(AxisMaxText(AxisMaxOfPosition(position))), position) << position;
}

TEST_F(SetupValues, AxisEditsTakeOnlyTheirKeys) {
  // Backspace arrives as a key like the digits, so it has to be let through or typing could not be
  // corrected.
  for (QChar key : QString("0123456789,\b")) EXPECT_TRUE(AxisMaxKeyAllowed(key)) << int(key.unicode());
  for (QChar key : QString(".-+ eaб\r")) EXPECT_FALSE(AxisMaxKeyAllowed(key)) << int(key.unicode());
  for (QChar key : QString("0123456789\b")) EXPECT_TRUE(TimeWindowKeyAllowed(key)) << int(key.unicode());
  for (QChar key : QString(",.-+ a")) EXPECT_FALSE(TimeWindowKeyAllowed(key)) << int(key.unicode());
  // The separator is looked up at the time of the call: under the C locale the point is taken and
  // the comma refused.
  QLocale::setDefault(QLocale::c());
  EXPECT_TRUE(AxisMaxKeyAllowed(u'.'));
  EXPECT_FALSE(AxisMaxKeyAllowed(u','));
}

TEST_F(SetupValues, AxisLimitsAreWrittenIntoEveryChartRecordAndNothingElse) {
  TProgramSettings s = DefaultProgramSettings();
  // Set in one record alone, in a field the setters have no business with, so copying a whole
  // record over the others would show.
  s.Graph[1].LeftAxisMin = 7.0f;
  const TProgramSettings before = s;
  SetLeftAxisAuto(s, true);
  SetLeftAxisMax(s, 12.5f);
  SetBottomAxisAuto(s, true);
  SetBottomAxis(s, 200);
  TProgramSettings expected = before;
  for (TGraphSettings &g : expected.Graph) {
    g.LeftAxisAuto = 1;
    g.LeftAxisMax = 12.5f;
    g.BottomAxisAuto = 1;
    g.BottomAxis = 200;
  }
  // Comparing the whole block as bytes also catches a change in a field this test does not name.
  EXPECT_EQ(std::memcmp(&s, &expected, sizeof s), 0);
}

// Addresses are compared because the result must refer into the settings block itself; an edit
// made on a copy would be lost. Indexes below 0 or above 2 fall back to record 0.
TEST_F(SetupValues, AChartTypeOutsideTheThreeEditsTheLineChart) {
  TProgramSettings s = DefaultProgramSettings();
  EXPECT_EQ(&EditedGraph(s, 0), &s.Graph[0]);
  EXPECT_EQ(&EditedGraph(s, 2), &s.Graph[2]);
  EXPECT_EQ(&EditedGraph(s, 3), &s.Graph[0]);
  EXPECT_EQ(&EditedGraph(s, -1), &s.Graph[0]);
}

TEST_F(SetupValues, CustomColoursAreInTheSystemsBlueGreenRedOrder) {
  const std::array<TColor, 16> colors = ColorDialogCustomColors();
  // Read from the low byte up: red BA, green AF, blue F5.
  EXPECT_EQ(colors[0], 0x00F5AFBA);
  EXPECT_EQ(colors[4], 0x00011BC9);
  EXPECT_EQ(colors[14], 0x00D7D6D8);
  EXPECT_EQ(colors[15], 0x00FFFFFF); // "FFFFFFFF": no colour
  // Text that is no hex number gives white, the same value as "no colour".
  EXPECT_EQ(CustomColorValue("zz"), 0x00FFFFFF);
  EXPECT_EQ(CustomColorValue("000000"), 0x00000000);
}

TEST_F(SetupValues, TheSampleTableShowsSevenRowsOfOneDate) {
  EXPECT_EQ(SampleGridText(0, 0), "Дата");
  EXPECT_EQ(SampleGridText(1, 0), "Нагрузка,kH");
  const char *loads[] = {"234,4", "234,7", "145,6", "189,2", "234,4", "234,7", "145,6"};
  // Row 0 holds the headings, so row r shows loads[r - 1]. The seven entries here must keep up
  // with SampleGridRows.
  for (int row = 1; row < SampleGridRows; ++row) {
    EXPECT_EQ(SampleGridText(0, row), "24.07.08 12:35:58") << row;
    EXPECT_EQ(SampleGridText(1, row), QString(loads[row - 1])) << row;
  }
}

TEST_F(SetupValues, SampleTableAndSwatchColoursFollowTheTableSwitch) {
  TProgramSettings s = DefaultProgramSettings();
  // Six different values, so a swapped background and font or a wrong row colour cannot go
  // unnoticed.
  s.Color1 = 0x000000AA;
  s.Color2 = 0x0000BB00;
  s.SelectColor = 0x00CC0000;
  s.FontColor1 = 0x00000011;
  s.FontColor2 = 0x00002200;
  s.FontSelectColor = 0x00330000;

  s.ColorGrid = true;
  // The heading row keeps the system colours even with the switch on. Below it odd rows take the
  // first pair and even rows the second, and selection outranks both.
  EXPECT_EQ(SampleGridCellColors(s, 0, false), (TCellColors{clBtnFace, clWindowText}));
  EXPECT_EQ(SampleGridCellColors(s, 1, false), (TCellColors{0x000000AA, 0x00000011}));
  EXPECT_EQ(SampleGridCellColors(s, 2, false), (TCellColors{0x0000BB00, 0x00002200}));
  EXPECT_EQ(SampleGridCellColors(s, 7, false), (TCellColors{0x000000AA, 0x00000011}));
  EXPECT_EQ(SampleGridCellColors(s, 3, true), (TCellColors{0x00CC0000, 0x00330000}));
  // The swatches come in the order of three backgrounds, then the three font colours that go with
  // them.
  EXPECT_EQ(TableSwatchColors(s),
            (std::array<TColor, 6>{0x000000AA, 0x0000BB00, 0x00CC0000, 0x00000011, 0x00002200, 0x00330000}));

  // With the switch off the stored colours stay in the settings but are not shown; cells and
  // swatches fall back to the system colours.
  s.ColorGrid = false;
  EXPECT_EQ(SampleGridCellColors(s, 2, false), (TCellColors{clWindow, clWindowText}));
  EXPECT_EQ(SampleGridCellColors(s, 1, true), (TCellColors{clHighlight, clHighlightText}));
  EXPECT_EQ(TableSwatchColors(s),
            (std::array<TColor, 6>{clWindow, clWindow, clHighlight, clWindowText, clWindowText, clHighlightText}));
}
