#pragma once
// One chart type's appearance settings applied to a chart and to its series. The
// main window's chart and the settings dialog's sample chart share these.

#include "platform/chart/ChartPack.h"
#include "viewer/core/ProgramSettings.h"

namespace viewer {

// Background (colour or gradient), 3D, grid and frame, and the colour of the scales
// and titles.
void ApplyChartSettings(TChart &chart, const TGraphSettings &g);

void ApplyLineSeriesSettings(TLineSeries &series, const TGraphSettings &g);
void ApplyBarSeriesSettings(TBarSeries &series, const TGraphSettings &g);
void ApplyAreaSeriesSettings(TAreaSeries &series, const TGraphSettings &g);

} // namespace viewer
