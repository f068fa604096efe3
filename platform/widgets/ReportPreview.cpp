#include "platform/widgets/ReportPreview.h"

#include <QGraphicsView>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Until its first page comes the control shows 150 percent.
constexpr double kFirstZoom = 1.5;
} // namespace

void SetUpPrinterForPictures(QPrinter &printer, const QPageLayout &layout) {
  QPageLayout sheet = layout;
  sheet.setMode(QPageLayout::FullPageMode);
  printer.setPageLayout(sheet);
  printer.setFullPage(true);
  // Text in a picture keeps its point size only when played on a device of the
  // picture's own resolution.
  printer.setResolution(QPicture().logicalDpiX());
}

bool PaintPictures(QPrinter &printer, const QList<QPicture> &pages, const std::function<void(int, int)> &pageStarted) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  for (int i = 0; i < pages.size(); ++i) {
    if (pageStarted) pageStarted(i + 1, int(pages.size()));
    if (i > 0 && !printer.newPage()) return false;
    painter.drawPicture(QPointF(0, 0), pages[i]);
  }
  return painter.end();
}

TReportPreview::TReportPreview(QWidget *parent) : QWidget(parent) {
  // The preview draws on a PDF printer of its own: looking at pages never asks the
  // system's print system for anything.
  printer_ = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
  printer_->setOutputFormat(QPrinter::PdfFormat);
  SetUpPrinterForPictures(*printer_, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));

  view_ = new QPrintPreviewWidget(printer_.get(), this);
  view_->setViewMode(QPrintPreviewWidget::SinglePageView);
  view_->setZoomFactor(kFirstZoom);
  if (auto *graphics = view_->findChild<QGraphicsView *>())
    graphics->setBackgroundBrush(palette().color(QPalette::Dark)); // the button-shadow colour
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(view_, 1);
  connect(view_, &QPrintPreviewWidget::paintRequested, this, &TReportPreview::PaintPages);
  // The view reports its pages drawn and every later fit to the window's size alike;
  // the first report after new pages is the page's arrival.
  connect(view_, &QPrintPreviewWidget::previewChanged, this, [this] {
    if (pagesDrawn_) {
      pagesDrawn_ = false;
      emit PageAvailable();
    } else if (!pages_.isEmpty()) {
      emit ZoomChanged();
    }
  });
}

TReportPreview::~TReportPreview() = default;

void TReportPreview::SetPages(const QPageLayout &layout, const QList<QPicture> &pages) {
  pages_ = pages;
  SetUpPrinterForPictures(*printer_, layout);
  view_->updatePreview();
}

QPageLayout TReportPreview::PageLayout() const { return printer_->pageLayout(); }

void TReportPreview::PaintPages(QPrinter *printer) {
  PaintPictures(*printer, pages_);
  pagesDrawn_ = !pages_.isEmpty();
}

int TReportPreview::Zoom() const { return int(std::lround(view_->zoomFactor() * 100)); }

void TReportPreview::SetZoom(int percent) {
  if (percent < MinZoom || percent > MaxZoom) return;
  view_->setZoomFactor(percent / 100.0);
}

void TReportPreview::ZoomToFit() { view_->fitInView(); }

void TReportPreview::ZoomToWidth() { view_->fitToWidth(); }

int TReportPreview::PageNumber() const { return pages_.isEmpty() ? 0 : view_->currentPage(); }

void TReportPreview::SetPageNumber(int page) {
  if (page < 1 || page > PageCount()) return;
  view_->setCurrentPage(page);
}

void TReportPreview::Redraw() { view_->update(); }
