// The report's page layout from the settings block.
#include "viewer/core/ReportLayout.h"

#include <gtest/gtest.h>

using namespace viewer;

namespace {
// Replaces the orientation and the four margins, in millimetres, in a block of default settings,
// so the cases differ in nothing else.
TProgramSettings ReportMargins(std::int32_t orientation, std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom) {
  TProgramSettings s = DefaultProgramSettings();
  s.Orientation = orientation;
  s.MargLeft = left;
  s.MargTop = top;
  s.MargRight = right;
  s.MargBottom = bottom;
  return s;
}
} // namespace

// The band is the page less its margins, and 10 mm less again in height: portrait with margins of
// 15 gives 210 - 15 - 15 = 180 by 297 - 15 - 15 - 10 = 257.
TEST(ReportLayout, TheChartBandLiesAtTheMarginCornerAndIsTenMillimetresShortOfTheBottomMargin) {
  struct Case {
    std::int32_t orientation, left, top, right, bottom;
    QSizeF page;
    QRectF band; // empty: no chart
    // Kept apart from the band because it is reported even when no chart prints. It may then be
    // negative, as in 210 - 150 - 137 - 10 = -87, or positive when the width is what ran out, as
    // with side margins of 105.
    int bandHeight;
  };
  const std::vector<Case> cases = {
      {0, 15, 15, 15, 15, {210, 297}, {15, 15, 180, 257}, 257},
      {1, 15, 15, 15, 15, {297, 210}, {15, 15, 267, 170}, 170},
      {2, 15, 15, 15, 15, {297, 210}, {15, 15, 267, 170}, 170},  // any value but 0 is landscape
      {-1, 15, 15, 15, 15, {297, 210}, {15, 15, 267, 170}, 170},
      {0, 0, 0, 0, 0, {210, 297}, {0, 0, 210, 287}, 287},
      {0, 10, 20, 30, 40, {210, 297}, {10, 20, 170, 227}, 227},
      {0, -5, -5, -5, -5, {210, 297}, {0, 0, 210, 287}, 287},     // negative margins count as 0
      {0, -5, 15, 15, -20, {210, 297}, {0, 15, 195, 272}, 272},
      {0, 15, 150, 15, 137, {210, 297}, {}, 0},                    // a band of 0 mm prints no chart
      {1, 15, 150, 15, 137, {297, 210}, {}, -87},
      {0, 105, 15, 105, 15, {210, 297}, {}, 257},                  // no width left
      {0, 15, 15, 15, 2000000000, {210, 297}, {}, int(297 - 15 - 2000000000.0 - 10)},
  };
  for (const Case &c : cases) {
    const TReportLayout layout = ReportLayout(ReportMargins(c.orientation, c.left, c.top, c.right, c.bottom));
    const std::string where = std::to_string(c.orientation) + ": " + std::to_string(c.left) + " " +
                              std::to_string(c.top) + " " + std::to_string(c.right) + " " + std::to_string(c.bottom);
    EXPECT_EQ(layout.Landscape, c.orientation != 0) << where;
    EXPECT_EQ(layout.Page, c.page) << where;
    EXPECT_EQ(layout.BandHeight, c.bandHeight) << where;
    EXPECT_EQ(layout.ChartPrinted(), !c.band.isEmpty()) << where;
    // Without a chart the rectangle itself is left open; ChartPrinted and BandHeight carry the
    // result.
    if (!c.band.isEmpty()) {
      EXPECT_EQ(layout.ChartBand, c.band) << where;
    }
    // Negative settings must not reach the margins: -5 on the left or -20 at the bottom has to
    // come out as 0 or more.
    EXPECT_GE(layout.Margins.left(), 0) << where;
    EXPECT_GE(layout.Margins.bottom(), 0) << where;
  }
}
