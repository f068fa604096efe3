#pragma once
// The report form: never shown, it carries the report that is printed and previewed —
// the page layout from the settings and a copy of the main window's chart, prepared
// again before every print and preview.

#include "viewer/chart/ReportPages.h"

#include <QWidget>

class QFont;
class TAreaSeries;
class TBarSeries;
class TChart;
class TLineSeries;

namespace viewer {

class TFRep : public QWidget {
  Q_OBJECT

public:
  explicit TFRep(QWidget *parent = nullptr);

  TChart *QRDBChart1;
  TLineSeries *Series1;
  TBarSeries *Series2;
  TAreaSeries *Series3;

  // The layout of the last preparation.
  TReportLayout Layout;

  // Lays the report out from ProgramSettings and copies the main window's chart.
  void PrepareReport();
  void PrepareReport(const TChart &main, const TProgramSettings &settings);
  // The report font of ProgramSettings on a font.
  void ApplyReportFont(QFont &font) const;

  // The prepared report's pages.
  TReportPages RenderPages();
};

extern TFRep *FRep;

} // namespace viewer
