#pragma once
// Where the one-page report puts things: an A4 page in the orientation of the
// settings, its margins, and the band that carries the chart, in millimetres from the
// page's top-left corner.

#include "viewer/core/ProgramSettings.h"

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

namespace viewer {

struct TReportLayout {
  bool Landscape = false;
  QSizeF Page;       // A4 as it lies: 210 × 297 portrait, 297 × 210 landscape
  QMarginsF Margins; // none negative
  // Page length − top − bottom − 10, truncated; the band's height.
  int BandHeight = 0;
  // The chart band: at the top-left margin corner, as wide as the space between the
  // side margins and BandHeight high. Empty when there is no room for it.
  QRectF ChartBand;

  bool ChartPrinted() const { return !ChartBand.isEmpty(); }
};

// The layout the report settings give. A negative margin counts as 0; a band of 0 mm
// or less in either direction prints no chart.
TReportLayout ReportLayout(const TProgramSettings &settings);

} // namespace viewer
