#pragma once
// The print preview window: the report's pages with zoom, page navigation and a
// print button. A new one is made for every preview; it frees itself when closed.

#include "viewer/chart/ReportPages.h"
#include "viewer/forms/ImageLists.h"

#include <QPointer>
#include <QWidget>

class QToolBar;
class QToolButton;
class TReportPreview;
class TStatusBar;

namespace viewer {

class TFPreview : public QWidget {
  Q_OBJECT

public:
  // A window of its own; the parent only frees it at the latest with itself.
  explicit TFPreview(QWidget *parent = nullptr);

  QToolBar *ToolBar1;
  QToolButton *ToolButtonPrint, *ToolButtonZoomFit, *ToolButtonZoomWidth, *ToolButtonZoom100, *ToolButtonZoomIn,
      *ToolButtonZoomOut, *ToolButtonFirst, *ToolButtonBack, *ToolButtonForward, *ToolButtonLast, *ButtonClose;
  TReportPreview *QRPreview1;
  TStatusBar *StatusBar1;
  TImageList ImageList1;

  // Takes the report's pages: these are what the window shows and prints.
  void ShowReport(const TReportPages &pages);
  const TReportPages &Report() const { return report_; }

  void ShowPageInfo();

  // Handlers.
  void QRPreview1PageAvailable();
  void ToolButtonPrintClick();
  void ToolButtonZoomFitClick();
  void ToolButtonZoomWidthClick();
  void ToolButtonZoom100Click();
  void ToolButtonZoomInClick();
  void ToolButtonZoomOutClick();
  void ToolButtonFirstClick();
  void ToolButtonBackClick();
  void ToolButtonForwardClick();
  void ToolButtonLastClick();
  void ButtonCloseClick();

private:
  TReportPages report_;
};

// The preview window last made; null once it is closed.
extern QPointer<TFPreview> FPreview;

} // namespace viewer
