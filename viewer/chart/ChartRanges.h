#pragma once
// The arithmetic of the chart view: axis windows, scroll-bar positions, label
// formats and the hint text. Plain functions, in the units of the chart's axes
// (seconds on the time axis, kN on the load axis).

#include "platform/core/DateTime.h"
#include "viewer/core/DataFile.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace viewer {

struct TAxisRange {
  double Minimum = 0;
  double Maximum = 0;
};

// Smallest and largest value of the shown points on one axis; an empty series
// reports 0 for both.
struct TDataExtent {
  double Smallest = 0;
  double Largest = 0;
};

// The chart type as an index of the settings' Graph[] and of the series: a stored
// value outside 0..2 counts as the line chart.
int ChartTypeIndex(std::int32_t typeGraph);


// The time window of a non-automatic time axis, in seconds; a window under one
// minute (a value the settings dialog never writes) is taken as one minute.
double TimeWindowSeconds(std::int32_t bottomAxisMinutes);

// The current data ends the window at its newest point; an opened file starts it at
// its oldest point.
TAxisRange TimeAxisRange(bool currentDataShown, const TDataExtent &times, double window);

// From the set minimum to the largest load plus the headroom. When that maximum
// would lie below the minimum (loads all negative with a small headroom), the axis
// keeps the minimum and spans the headroom, or 1 kN when there is none.
TAxisRange LoadAxisRange(double leftAxisMin, double leftAxisMax, double largestLoad);

// A scroll bar of one axis: disabled while the axis is automatic or the data lies
// wholly inside its range; otherwise its position is the axis minimum's offset into
// the data range in percent (0..100). No position when the data has no span.
struct TScrollBarState {
  bool Enabled = false;
  std::optional<int> Position;
};
TScrollBarState ScrollBarState(bool axisAutomatic, const TAxisRange &axis, const TDataExtent &data);

// The axis range a scroll-bar position p (0..100) asks for: the span kept, the
// minimum p percent into the data range.
TAxisRange ScrolledRange(int position, const TDataExtent &data, double span);

// Value format of the load axis: two decimals for a span below 0.1 kN.
QString LoadLabelFormat(double span);

// The hint of the point under the mouse: "12,5 kH ; 05.03.04 14:22:01".
QString PointHintText(double load, TDateTime time);

// The hint shows only with points, and not on the first move after the series
// lost points (another data set replaced a longer one).
bool HintAllowed(int pointCount, int lastPointCount);

} // namespace viewer
