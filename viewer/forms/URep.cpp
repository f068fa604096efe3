/*
 * Keeps a private copy of the main chart, with its page layout, and turns it into report pages.
 * PrepareReport must run before RenderPages, which draws whatever the last preparation left.
 */
#include "viewer/forms/URep.h"

#include "platform/chart/ChartPack.h"
#include "viewer/chart/ChartView.h"
#include "viewer/forms/UMain.h"

namespace viewer {

TFRep *FRep = nullptr;

TFRep::TFRep(QWidget *parent) : QWidget(parent) {
  setObjectName("FRep");
  QRDBChart1 = new TChart(this);
  QRDBChart1->setObjectName("QRDBChart1");
  // The series in the main chart's order: the copy takes them over one by one.
  Series1 = new TLineSeries(QRDBChart1);
  Series2 = new TBarSeries(QRDBChart1);
  Series3 = new TAreaSeries(QRDBChart1);
}

void TFRep::PrepareReport() { PrepareReport(*FMain->PanelGraph->DBChart1, ProgramSettings); }

void TFRep::PrepareReport(const TChart &main, const TProgramSettings &settings) {
  Layout = ReportLayout(settings);
  PrepareReportChart(*QRDBChart1, main, settings);
}

// The namespace has to be written out: inside the class the plain name finds this one-argument
// member instead.
void TFRep::ApplyReportFont(QFont &font) const { viewer::ApplyReportFont(font, ProgramSettings); }

TReportPages TFRep::RenderPages() { return RenderReportPages(*QRDBChart1, Layout); }

} // namespace viewer
