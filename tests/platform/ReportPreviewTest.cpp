// The report preview control: its zoom and page limits, and its sheets at real size.
#include "platform/widgets/ReportPreview.h"
#include "tests/support/WaitUntil.h"

#include <QGraphicsView>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
QPicture Sheet(const QString &text) {
  QPicture picture;
  QPainter painter(&picture);
  painter.drawText(QPointF(100, 100), text);
  return picture;
}

// Zero margins, so the layout covers the full sheet.
const QPageLayout A4Portrait(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());

class ReportPreviewTest : public ::testing::Test {
protected:
  void SetUp() override {
    preview.resize(800, 600);
    preview.show();
  }
  void ShowPages(const QList<QPicture> &pages) {
    // The spy is set up before the pages are handed over, so that a signal sent during SetPages is
    // counted too.
    QSignalSpy available(&preview, &TReportPreview::PageAvailable);
    preview.SetPages(A4Portrait, pages);
    ASSERT_TRUE(WaitServing([&] { return available.count() > 0; }));
  }
  TReportPreview preview;
};
} // namespace

TEST_F(ReportPreviewTest, TakesZoomsAndPageNumbersWithinItsLimitsOnly) {
  EXPECT_EQ(preview.Zoom(), 150); // until the first page comes
  EXPECT_EQ(preview.PageNumber(), 0);
  ShowPages({Sheet("1"), Sheet("2")});
  EXPECT_EQ(preview.PageCount(), 2);
  EXPECT_EQ(preview.PageNumber(), 1);

  // A value outside 2 to 2000 is ignored, not moved to the nearest limit: after 510, asking for
  // 100000 leaves 510. Each row therefore depends on the one before it.
  const std::vector<std::pair<int, int>> zooms = {{100, 100}, {1, 100},     {2, 2},     {0, 2},       {-10, 2},
                                                  {2000, 2000}, {2001, 2000}, {510, 510}, {100000, 510}};
  for (const auto &[asked, shown] : zooms) {
    preview.SetZoom(asked);
    EXPECT_EQ(preview.Zoom(), shown) << asked;
  }
  // Page numbers follow the same rule: with two pages, asking for 3 leaves page 2.
  const std::vector<std::pair<int, int>> pages = {{2, 2}, {3, 2}, {0, 2}, {1, 1}, {-1, 1}};
  for (const auto &[asked, shown] : pages) {
    preview.SetPageNumber(asked);
    EXPECT_EQ(preview.PageNumber(), shown) << asked;
  }
}

TEST_F(ReportPreviewTest, ShowsTheSheetAtItsRealSizeAtOneHundredPercentAndFitsItToTheWindow) {
  ShowPages({Sheet("1")});
  auto *graphics = preview.View()->findChild<QGraphicsView *>();
  ASSERT_NE(graphics, nullptr);
  // A4 is 210 mm wide, or 8.27 inches, which makes about 794 pixels at 96 dpi.
  const double sheetPixels = 210 / 25.4 * QPicture().logicalDpiX(); // the sheet's width in its pictures' pixels
  preview.SetZoom(100);
  // m11 is the horizontal scale from picture pixels to screen pixels, so the product is the
  // sheet's width on the screen.
  EXPECT_NEAR(graphics->transform().m11() * sheetPixels, 210 / 25.4 * preview.logicalDpiX(), 1);

  // At 96 dpi the sheet is about 1123 pixels high and the control only 600, so fitting it whole
  // needs less than 100 percent.
  preview.ZoomToFit();
  ProcessMessages();
  EXPECT_LT(preview.Zoom(), 100);
  EXPECT_GE(preview.Zoom(), TReportPreview::MinZoom);
  const int fitted = preview.Zoom();
  preview.ZoomToWidth();
  ProcessMessages();
  EXPECT_GT(preview.Zoom(), fitted); // a portrait sheet in a landscape window
}
