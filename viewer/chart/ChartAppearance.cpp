/*
 * Copies the stored look of one chart type onto a chart and onto the series that draws it.
 * ApplyChartSettings covers what belongs to the whole chart and repaints it directly. The three
 * series functions set colours, lines and points, then ask the plot that owns the series for a
 * repaint. Nothing is kept between calls, so they can be repeated after a change of the settings.
 */
#include "viewer/chart/ChartAppearance.h"

#include "platform/widgets/Color.h"

namespace viewer {

namespace {
constexpr int PointerSize = 2;

// A queued replot is merged with one still pending, so several series changed in a row cost one
// redraw. A series that belongs to no plot is skipped.
void RepaintOwner(TChartSeries &series) {
  if (QCustomPlot *plot = series.Plottable()->parentPlot()) plot->replot(QCustomPlot::rpQueuedReplot);
}
} // namespace

void ApplyChartSettings(TChart &chart, const TGraphSettings &g) {
  // Edited as a copy and handed back by SetGradient, so fields not assigned below, such as the two
  // colours when Fon is 0, keep their values.
  TChartGradient gradient = chart.Gradient();
  if (g.Fon) {
    chart.SetBackColor(TColorToQColor(g.ColorFon));
    gradient.Visible = g.GradientVisible != 0;
    gradient.StartColor = TColorToQColor(g.ColorStart);
    gradient.EndColor = TColorToQColor(g.ColorEnd);
    switch (g.GradientDirect) {
    case 0: gradient.Direction = TGradientDirection::BottomTop; break;
    case 1: gradient.Direction = TGradientDirection::LeftRight; break;
    case 2: gradient.Direction = TGradientDirection::FromCenter; break;
    default: break; // any other value leaves the direction as it was
    }
  } else {
    chart.SetBackColor(TColorToQColor(clBtnFace));
    gradient.Visible = false;
  }
  chart.SetGradient(gradient);

  chart.SetView3D(g.View3D != 0);

  const bool grid = g.SetkaVisible != 0;
  const QColor gridColor = TColorToQColor(g.ColorSetka);
  for (TChartAxis *axis : {&chart.BottomAxis(), &chart.LeftAxis()}) {
    axis->SetGridVisible(grid);
    axis->SetGridColor(gridColor);
  }
  chart.SetFrameVisible(grid);
  chart.SetFrameColor(gridColor);

  const QColor scale = TColorToQColor(g.ColorScale);
  chart.BottomAxis().SetScaleColor(scale);
  chart.LeftAxis().SetScaleColor(scale);
  chart.Title()->setTextColor(scale);
  chart.Foot()->setTextColor(scale);
  chart.BottomAxis().SetTitleColor(scale);
  chart.Repaint();
}

void ApplyLineSeriesSettings(TLineSeries &series, const TGraphSettings &g) {
  const QColor color = TColorToQColor(g.ColorGraph);
  series.SetSeriesColor(color);
  // A stored width of 0 is drawn as 1; other widths pass unchanged.
  series.SetLineWidth(g.LineWidth == 0 ? 1 : g.LineWidth);
  series.SetPointer(g.GraphPointVisible != 0, PointerSize, color);
  RepaintOwner(series);
}

void ApplyBarSeriesSettings(TBarSeries &series, const TGraphSettings &g) {
  const QColor color = TColorToQColor(g.ColorGraph);
  series.SetSeriesColor(color);
  series.SetBarColor(color, color);
  RepaintOwner(series);
}

void ApplyAreaSeriesSettings(TAreaSeries &series, const TGraphSettings &g) {
  const QColor color = TColorToQColor(g.ColorGraph);
  series.SetSeriesColor(color);
  series.SetAreaColor(color);
  series.SetLineWidth(g.LineWidth);
  series.SetPointer(g.GraphPointVisible != 0, PointerSize, color);
  series.SetAreaLines(g.SetkaVisible != 0, color);
  RepaintOwner(series);
}

} // namespace viewer
