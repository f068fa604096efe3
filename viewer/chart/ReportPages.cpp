/*
 * Makes the printable form of a chart. PrepareReportChart turns one chart into a copy of the main
 * one in the report font, RenderReportPages records a chart into a picture, and PageLayout
 * describes the sheet that picture is meant for. The main chart is only read.
 */
#include "viewer/chart/ReportPages.h"

#include "platform/chart/ChartPack.h"

#include <QFont>
#include <QPainter>

namespace viewer {

void ApplyReportFont(QFont &font, const TProgramSettings &settings) {
  font.setFamily(ReportFontName(settings));
  if (settings.FontSize >= 1) font.setPointSize(settings.FontSize);
  font.setBold(settings.FontBold != 0);
  font.setItalic(settings.FontItalic != 0);
}

void PrepareReportChart(TChart &report, const TChart &main, const TProgramSettings &settings) {
  // Has to come first: it brings over the main chart's settings, and the report fonts are then put
  // on top of them.
  report.Assign(main);
  QFont title = report.Title()->font();
  ApplyReportFont(title, settings);
  report.Title()->setFont(title);
  QFont timeTitle = report.BottomAxis().TitleFont(), timeLabels = report.BottomAxis().LabelFont(),
        loadLabels = report.LeftAxis().LabelFont();
  ApplyReportFont(timeTitle, settings);
  ApplyReportFont(timeLabels, settings);
  ApplyReportFont(loadLabels, settings);
  report.BottomAxis().SetTitleFont(timeTitle);
  report.BottomAxis().SetLabelFont(timeLabels);
  report.LeftAxis().SetLabelFont(loadLabels);
}

QPageLayout TReportPages::PageLayout() const {
  return QPageLayout(QPageSize(QPageSize::A4), Layout.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(), QPageLayout::Millimeter);
}

TReportPages RenderReportPages(TChart &chart, const TReportLayout &layout) {
  TReportPages pages;
  pages.Layout = layout;
  QPicture sheet;
  {
    // The inner block ends the painter, and with it the recording, before the picture is stored.
    QPainter painter(&sheet);
    if (layout.ChartPrinted()) {
      // Picture units per millimetre: at 96 dpi this is about 3.78, so a band 100 mm wide becomes
      // about 378 units.
      const double x = sheet.logicalDpiX() / 25.4, y = sheet.logicalDpiY() / 25.4;
      const QRectF &band = layout.ChartBand;
      chart.RenderTo(painter, QRectF(band.left() * x, band.top() * y, band.width() * x, band.height() * y));
    }
  }
  pages.Pages.append(sheet);
  return pages;
}

} // namespace viewer
