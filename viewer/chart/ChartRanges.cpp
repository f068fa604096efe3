/*
 * Turns settings and data extents into axis windows, scroll-bar positions and label texts.
 * ScrollBarState and ScrolledRange are the two directions of one mapping between an axis minimum
 * and a percentage of the data range. No function keeps state, so the caller remembers what has to
 * last between calls.
 */
#include "viewer/chart/ChartRanges.h"

#include "platform/core/LocaleFormat.h"

#include <algorithm>
#include <cmath>

namespace viewer {

int ChartTypeIndex(std::int32_t typeGraph) { return typeGraph >= 0 && typeGraph <= 2 ? typeGraph : 0; }

double TimeWindowSeconds(std::int32_t bottomAxisMinutes) { return std::max(1, bottomAxisMinutes) * 60.0; }

TAxisRange TimeAxisRange(bool currentDataShown, const TDataExtent &times, double window) {
  if (currentDataShown) return {times.Largest - window, times.Largest};
  return {times.Smallest, times.Smallest + window};
}

// Minimum 0, headroom 2 and largest load 12.5 give 0..14.5. With a largest load of -5 the sum is
// -3, below the minimum, so the range becomes 0..2.
TAxisRange LoadAxisRange(double leftAxisMin, double leftAxisMax, double largestLoad) {
  TAxisRange r{leftAxisMin, largestLoad + leftAxisMax};
  if (r.Maximum < r.Minimum) r.Maximum = r.Minimum + (leftAxisMax > 0 ? leftAxisMax : 1.0);
  return r;
}

TScrollBarState ScrollBarState(bool axisAutomatic, const TAxisRange &axis, const TDataExtent &data) {
  TScrollBarState state;
  if (axisAutomatic) return state;
  if (data.Largest <= axis.Maximum && data.Smallest >= axis.Minimum) return state;
  state.Enabled = true;
  const double r = data.Largest - data.Smallest;
  if (r > 0) {
    // Data 0..1000 with an axis starting at 257 gives 25.7, floored to 25. The clamp covers an
    // axis that starts outside the data.
    const double p = std::floor((axis.Minimum - data.Smallest) * 100.0 / r);
    state.Position = int(std::clamp(p, 0.0, 100.0));
  }
  return state;
}

TAxisRange ScrolledRange(int position, const TDataExtent &data, double span) {
  const double minimum = data.Smallest + position * (data.Largest - data.Smallest) * 0.01;
  return {minimum, minimum + span};
}

QString LoadLabelFormat(double span) { return span < 0.1 ? "##0.00" : "##0.0"; }

QString PointHintText(double load, TDateTime time) {
  return FormatFixed(load, 1) + " kH ; " + FormatDateTime("dd.MM.yy", time) + " " +
         FormatDateTime("hh:mm:ss", time, true);
}

bool HintAllowed(int pointCount, int lastPointCount) {
  return pointCount > 0 && pointCount >= lastPointCount;
}

} // namespace viewer
