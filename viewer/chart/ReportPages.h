#pragma once
// The report's pages: a copy of the main chart, in the report font, drawn at its
// band's own size on an A4 sheet. The pages are kept as pictures, so that the preview
// shows and prints the very pages it was given, whatever the chart does meanwhile.

#include "viewer/core/ReportLayout.h"

#include <QList>
#include <QPageLayout>
#include <QPicture>

class QFont;
class TChart;

namespace viewer {

// The report font of the settings on a font: its name, size, bold and italic; the
// other style flags stay. A size below 1 point leaves the font's size as it was.
void ApplyReportFont(QFont &font, const TProgramSettings &settings);

// The report's chart: every setting, range and series of the main chart (the points
// shared, not copied), with the report font on its title, the time axis' title and
// labels and the load axis' labels.
void PrepareReportChart(TChart &report, const TChart &main, const TProgramSettings &settings);

struct TReportPages {
  TReportLayout Layout;
  QList<QPicture> Pages;

  // A4 in the layout's orientation; the pages cover the whole sheet.
  QPageLayout PageLayout() const;
};

// The one page of the report: the chart in its band, or an empty sheet when the
// layout has no room for the band.
TReportPages RenderReportPages(TChart &chart, const TReportLayout &layout);

} // namespace viewer
