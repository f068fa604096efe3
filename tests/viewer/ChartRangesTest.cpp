/*
 * Checks the chart's arithmetic without showing a window: the time and load ranges of the axes,
 * the scroll bar state, label formats, hints and the conversion between times and chart keys,
 * which count seconds. The cases feed in plain numbers and compare exact results, with limits
 * tested on the value itself and right beside it. The last test covers the point store, whose time
 * order and extent have to hold through assigning, adding and clearing.
 */
#include "platform/chart/ChartPack.h"
#include "tests/support/QStringPrinter.h"
#include "tests/viewer/ChartFixtures.h"
#include "viewer/chart/ChartRanges.h"

#include <QDateTime>
#include <QLocale>
#include <gtest/gtest.h>

using namespace viewer;

namespace {

TDataExtent Extent(double a, double b) { return {a, b}; }

// The data spans 105.5 minutes, more than the window, so the two anchors give different ranges:
// 14:20:00 plus 90 minutes is 15:50:00, and 16:05:30 less 90 minutes is 14:35:30.
TEST(ChartRanges, TimeWindowOfNinetyMinutesStartsAtTheOldestPointOfAFileAndEndsAtTheNewestCurrentPoint) {
  const double oldest = DateTimeToChartKey(At(2004, 3, 5, 14, 20, 0));
  const double newest = DateTimeToChartKey(At(2004, 3, 5, 16, 5, 30));
  const double w = TimeWindowSeconds(90);
  EXPECT_EQ(w, 5400);

  const TAxisRange file = TimeAxisRange(false, Extent(oldest, newest), w);
  EXPECT_EQ(file.Minimum, oldest);
  EXPECT_EQ(ChartKeyToDateTime(file.Maximum), At(2004, 3, 5, 15, 50, 0));

  const TAxisRange current = TimeAxisRange(true, Extent(oldest, newest), w);
  EXPECT_EQ(current.Maximum, newest);
  EXPECT_EQ(ChartKeyToDateTime(current.Minimum), At(2004, 3, 5, 14, 35, 30));
}

TEST(ChartRanges, AWindowUnderOneMinuteIsTakenAsOneMinute) {
  EXPECT_EQ(TimeWindowSeconds(1), 60);
  EXPECT_EQ(TimeWindowSeconds(0), 60);
  EXPECT_EQ(TimeWindowSeconds(-5), 60);
  EXPECT_EQ(TimeWindowSeconds(1440), 86400);
}

// The position is the window's start in percent of the data's span: 333 of 1000 gives 33. Starts
// outside the data are held to 0 and 100, so -500 gives 0 and 1500 gives 100. Data without span
// has no percentage, so the bar is enabled but gets no position.
TEST(ChartRanges, ScrollBarState) {
  struct Case {
    const char *what;
    bool automatic;
    TAxisRange axis;
    TDataExtent data;
    bool enabled;
    std::optional<int> position;
  } cases[] = {
      {"automatic axis", true, {250, 500}, {0, 1000}, false, {}},
      {"all points inside", false, {0, 1000}, {0, 1000}, false, {}},
      {"all points inside a wider range", false, {-10, 2000}, {0, 1000}, false, {}},
      {"zoomed into the middle", false, {250, 500}, {0, 1000}, true, 25},
      {"window start in percent, rounded down", false, {333, 400}, {0, 1000}, true, 33},
      {"window at the end", false, {900, 1100}, {0, 1000}, true, 90},
      {"window before the data", false, {-500, 10}, {0, 1000}, true, 0},
      {"window past the data", false, {1500, 1600}, {0, 1000}, true, 100},
      {"data without span", false, {10, 20}, {5, 5}, true, {}},
  };
  for (const Case &c : cases) {
    const TScrollBarState s = ScrollBarState(c.automatic, c.axis, c.data);
    EXPECT_EQ(s.Enabled, c.enabled) << c.what;
    EXPECT_EQ(s.Position, c.position) << c.what;
  }
}

TEST(ChartRanges, ScrollPositionPutsTheWindowStartThatFarIntoTheDataAndKeepsTheSpan) {
  const TAxisRange start = ScrolledRange(0, Extent(100, 300), 20);
  EXPECT_EQ(start.Minimum, 100);
  EXPECT_EQ(start.Maximum, 120);
  const TAxisRange middle = ScrolledRange(50, Extent(100, 300), 20);
  EXPECT_EQ(middle.Minimum, 200);
  EXPECT_EQ(middle.Maximum, 220);
  // At 100 the window starts on the last point and runs on past the data; the span is kept rather
  // than cut.
  const TAxisRange end = ScrolledRange(100, Extent(100, 300), 20);
  EXPECT_EQ(end.Minimum, 300);
  EXPECT_EQ(end.Maximum, 320);
}

TEST(ChartRanges, LoadLabelsShowTwoDecimalsBelowASpanOfOneTenth) {
  EXPECT_EQ(LoadLabelFormat(0.05), "##0.00");
  EXPECT_EQ(LoadLabelFormat(0.0999), "##0.00");
  EXPECT_EQ(LoadLabelFormat(0.1), "##0.0");
  EXPECT_EQ(LoadLabelFormat(255), "##0.0");
}

TEST(ChartRanges, LoadAxisRunsFromTheMinimumToTheLargestLoadPlusHeadroom) {
  const TAxisRange r = LoadAxisRange(0, 5, 250);
  EXPECT_EQ(r.Minimum, 0);
  EXPECT_EQ(r.Maximum, 255);
}

// The largest load plus headroom can fall below the minimum: -20 + 5 = -15 under 0. The headroom
// then counts from the minimum, giving 0 to 5, and without headroom the range is 0 to 1. A sum
// equal to the minimum is no such case and stays a range without span.
TEST(ChartRanges, NegativeLoadsWithSmallHeadroomStillGiveAValidRange) {
  const TAxisRange small = LoadAxisRange(0, 5, -20);
  EXPECT_EQ(small.Minimum, 0);
  EXPECT_EQ(small.Maximum, 5);
  const TAxisRange none = LoadAxisRange(0, 0, -0.5);
  EXPECT_EQ(none.Minimum, 0);
  EXPECT_EQ(none.Maximum, 1);
  const TAxisRange touching = LoadAxisRange(0, 5, -5); // exactly the minimum: kept as it is
  EXPECT_EQ(touching.Maximum, 0);
}

TEST(ChartRanges, ATypeOutsideTheThreeChartTypesCountsAsTheLineChart) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {7, 0}, {-1, 0}, {INT32_MIN, 0}};
  for (auto [stored, index] : cases) EXPECT_EQ(ChartTypeIndex(stored), index) << stored;
}

TEST(ChartRanges, HardwareErrorRowsAreKnownByTheirExactTime) {
  EXPECT_TRUE(IsHardwareErrorDate(At(2002, 1, 1, 23, 36, 53, 0)));
  EXPECT_FALSE(IsHardwareErrorDate(At(2002, 1, 1, 23, 36, 53, 1)));
  EXPECT_FALSE(IsHardwareErrorDate(At(2002, 1, 1, 23, 36, 52, 999)));
  // Not a number compares unequal to every time, so it does not count as the marker.
  EXPECT_FALSE(IsHardwareErrorDate(std::numeric_limits<double>::quiet_NaN()));
}

TEST(ChartRanges, HintNamesLoadAndTimeInTheUsersNumberFormat) {
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  EXPECT_EQ(PointHintText(12.5, At(2004, 3, 5, 14, 22, 1)), "12,5 kH ; 05.03.04 14:22:01");
  // A small negative load rounds to zero and must show no minus sign.
  EXPECT_EQ(PointHintText(-0.04, At(2010, 12, 31, 0, 0, 0)), "0,0 kH ; 31.12.10 00:00:00");
  // The default locale belongs to the whole process. It changes the decimal mark but not the
  // date's order, and the test sets Russian again at its end.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(PointHintText(12.5, At(2004, 3, 5, 14, 22, 1)), "12.5 kH ; 05.03.04 14:22:01");
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

TEST(ChartRanges, NoHintWithoutPointsOrRightAfterTheSeriesLostPoints) {
  EXPECT_FALSE(HintAllowed(0, 0));
  EXPECT_TRUE(HintAllowed(10, 0));
  EXPECT_TRUE(HintAllowed(10, 10));
  EXPECT_TRUE(HintAllowed(11, 10));
  // One point fewer than at the last look is enough to refuse the hint.
  EXPECT_FALSE(HintAllowed(9, 10));
}

TEST(ChartKeys, KeysAreTheClockReadingInSecondsWithoutAnyTimeZone) {
  const TDateTime t = At(2004, 3, 28, 2, 30, 0, 250); // a time a Central European clock skips
  const double key = DateTimeToChartKey(t);
  // A quarter of a second is exact in binary, so the keys can be compared for equality.
  EXPECT_EQ(key, double(QDateTime(QDate(2004, 3, 28), QTime(2, 30), Qt::UTC).toSecsSinceEpoch()) + 0.25);
  EXPECT_EQ(ChartKeyToDateTime(key), t);
  EXPECT_EQ(DateTimeToChartKey(At(1970, 1, 1, 0, 0, 0)), 0);
}

} // namespace

namespace {

TEST(ChartData, PointsAreKeptInTimeOrderWithTheirExtent) {
  TChartData d;
  EXPECT_EQ(d.MinX(), 0);
  EXPECT_EQ(d.MaxY(), 0);
  d.Assign({{30, 5}, {10, -2}, {20, 7}, {10, 3}});
  ASSERT_EQ(d.Count(), 4);
  EXPECT_EQ(d.At(0).key, 10);
  EXPECT_EQ(d.At(0).value, -2); // equal times keep their order
  EXPECT_EQ(d.At(1).value, 3);
  EXPECT_EQ(d.At(3).key, 30);
  EXPECT_EQ(d.MinY(), -2);
  EXPECT_EQ(d.MaxY(), 7);

  d.Add(40, 9);
  d.Add(15, -4); // a clock set back: the reading goes to its place
  // The order is now 10, 10, 15, 20, 30, 40, so the late reading sits at index 2 and has pushed
  // the newest to index 5.
  EXPECT_EQ(d.At(5).key, 40);
  EXPECT_EQ(d.At(2).key, 15);
  EXPECT_EQ(d.MinY(), -4);
  EXPECT_EQ(d.MaxY(), 9);
  EXPECT_EQ(d.MaxX(), 40);

  d.Clear();
  EXPECT_TRUE(d.IsEmpty());
  d.Add(5, -1);
  // The extent starts afresh from the first point; a leftover 0 or 9 would show up here as a wrong
  // maximum.
  EXPECT_EQ(d.MinY(), -1);
  EXPECT_EQ(d.MaxY(), -1);
}

} // namespace
