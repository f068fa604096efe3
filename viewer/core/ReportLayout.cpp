/*
 * Turns the report settings into page geometry in millimetres, in one pass: orientation gives the
 * page size, the margins are cleaned of negative values, and what remains gives the chart band.
 * The calculation is done in double, so that huge margins from the settings cannot overflow. When
 * no room is left, ChartBand keeps its empty default, which is what ChartPrinted() tests.
 */
#include "viewer/core/ReportLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace viewer {

namespace {
constexpr double kA4Width = 210, kA4Height = 297;
// Space the band leaves below itself above the bottom margin.
constexpr double kBandAllowance = 10;
} // namespace

TReportLayout ReportLayout(const TProgramSettings &settings) {
  TReportLayout layout;
  layout.Landscape = settings.Orientation != 0;
  layout.Page = layout.Landscape ? QSizeF(kA4Height, kA4Width) : QSizeF(kA4Width, kA4Height);
  const auto margin = [](std::int32_t mm) { return double(std::max<std::int32_t>(mm, 0)); };
  layout.Margins = QMarginsF(margin(settings.MargLeft), margin(settings.MargTop), margin(settings.MargRight),
                             margin(settings.MargBottom));
  const double height = layout.Page.height() - layout.Margins.top() - layout.Margins.bottom() - kBandAllowance;
  constexpr double lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
  // Portrait with margins of 20 above and 15 below gives 297 - 20 - 15 - 10 = 252. Two margins
  // near the int32 maximum give about -4.29e9, which no int can hold, so the value is clamped
  // before the conversion.
  layout.BandHeight = int(std::clamp(std::trunc(height), lowest, highest));
  const double width = layout.Page.width() - layout.Margins.left() - layout.Margins.right();
  if (layout.BandHeight > 0 && width > 0)
    layout.ChartBand = QRectF(layout.Margins.left(), layout.Margins.top(), width, layout.BandHeight);
  return layout;
}

} // namespace viewer
