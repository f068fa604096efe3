#pragma once
// The preview control of a report: its pages on sheets of paper, shown at a zoom of
// whole percent, one page at a time in view. Like the report pack's control, it takes
// zooms from 2 to 2000 percent and page numbers from 1 to the page count, and stays as
// it is for any other value. 100 percent shows the sheet at its real size.

#include <QList>
#include <QPageLayout>
#include <QPicture>
#include <QWidget>
#include <functional>
#include <memory>

class QPrinter;
class QPrintPreviewWidget;

class TReportPreview : public QWidget {
  Q_OBJECT

public:
  static constexpr int MinZoom = 2;
  static constexpr int MaxZoom = 2000;

  explicit TReportPreview(QWidget *parent = nullptr);
  ~TReportPreview() override;

  // The pages to show: each picture holds a whole sheet of the page layout, drawn in
  // the pictures' own resolution from the sheet's top-left corner.
  void SetPages(const QPageLayout &layout, const QList<QPicture> &pages);
  const QList<QPicture> &Pages() const { return pages_; }
  QPageLayout PageLayout() const;
  int PageCount() const { return int(pages_.size()); }

  int Zoom() const;
  void SetZoom(int percent);
  // The whole page in view / the page's width in view; the zoom follows the window.
  void ZoomToFit();
  void ZoomToWidth();

  // The page shown, from 1; 0 while there are no pages.
  int PageNumber() const;
  void SetPageNumber(int page);

  // Paints the view again.
  void Redraw();

  QPrintPreviewWidget *View() const { return view_; }

signals:
  // The pages have been laid out on their sheets and can be looked at.
  void PageAvailable();
  // The view fitted the page anew to a changed size of the window.
  void ZoomChanged();

private:
  void PaintPages(QPrinter *printer);

  std::unique_ptr<QPrinter> printer_;
  QPrintPreviewWidget *view_;
  QList<QPicture> pages_;
  bool pagesDrawn_ = false; // drawn for the view, not yet reported
};

// Sets a printer up for pages drawn by pictures: the page layout, the whole sheet as
// the painter's area and the pictures' resolution, so that a picture drawn at the
// painter's origin covers its sheet.
void SetUpPrinterForPictures(QPrinter &printer, const QPageLayout &layout);

// Draws the pages on a printer set up as above, each on a sheet of its own; calls
// pageStarted(page from 1, count) before each. False when painting fails to begin.
bool PaintPictures(QPrinter &printer, const QList<QPicture> &pages,
                   const std::function<void(int, int)> &pageStarted = {});
