// The report's pages as they come out of a printer: the chart band's place and size
// on the sheet, the report font's size on paper, and the chart as the main window
// shows it. Measured on the PDF that a PDF printer set up like the system's writes.
#include "platform/widgets/ReportPreview.h"
#include "tests/support/PdfFiles.h"
#include "tests/support/TempDir.h"
#include "tests/viewer/ChartFixtures.h"
#include "viewer/chart/ChartView.h"
#include "viewer/chart/ReportPages.h"

#include <QFont>
#include <QLocale>
#include <QPrinter>
#include <QRegularExpression>
#include <cstring>
#include <gtest/gtest.h>

using namespace viewer;

namespace {

constexpr int kDotsPerInch = 254; // ten pixels a millimetre
constexpr double kPixelsPerMm = kDotsPerInch / 25.4;
const QColor kBackground(0xC8, 0xE6, 0xFF);

// The box, in millimetres, of the pixels of a colour on a page image; empty when none.
QRectF ColourBox(const QImage &page, const QColor &colour, int tolerance = 6) {
  int left = page.width(), top = page.height(), right = -1, bottom = -1;
  for (int y = 0; y < page.height(); ++y) {
    const auto *line = reinterpret_cast<const QRgb *>(page.constScanLine(y));
    for (int x = 0; x < page.width(); ++x) {
      const QRgb p = line[x];
      if (std::abs(qRed(p) - colour.red()) <= tolerance && std::abs(qGreen(p) - colour.green()) <= tolerance &&
          std::abs(qBlue(p) - colour.blue()) <= tolerance) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  if (right < 0) return {};
  return QRectF(left / kPixelsPerMm, top / kPixelsPerMm, (right + 1 - left) / kPixelsPerMm,
                (bottom + 1 - top) / kPixelsPerMm);
}

int CountPixels(const QImage &page, const std::function<bool(QRgb)> &match) {
  int count = 0;
  for (int y = 0; y < page.height(); ++y) {
    const auto *line = reinterpret_cast<const QRgb *>(page.constScanLine(y));
    for (int x = 0; x < page.width(); ++x) count += match(line[x]) ? 1 : 0;
  }
  return count;
}

class ReportPagesTest : public ::testing::Test {
protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    for (TGraphSettings &g : settings.Graph) {
      g.Fon = 1;
      g.ColorFon = 0x00FFE6C8; // kBackground in the settings' BGR order
    }
    std::strcpy(settings.Font, "Arial");
    panel.resize(700, 450);
    panel.show();
    panel.CheckTypeButton(0);
    const TRecording r = FixtureRecording();
    panel.ShowsCurrentData = [] { return false; };
    panel.LoadSeries(r.Dates, r.Loads);
    panel.SetAxisRanges();
    panel.UpdateScrollBars();
    panel.DBChart1->replot(QCustomPlot::rpImmediateRefresh);
  }

  // The report of the main chart under these settings, as a PDF printer writes it.
  QString Print(const TProgramSettings &s) {
    TChart report;
    new TLineSeries(&report);
    new TBarSeries(&report);
    new TAreaSeries(&report);
    PrepareReportChart(report, *panel.DBChart1, s);
    const TReportPages pages = RenderReportPages(report, ReportLayout(s));
    const QString path = folder.file(QString("report-%1.pdf").arg(++printed_));
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    SetUpPrinterForPictures(printer, pages.PageLayout());
    EXPECT_TRUE(PaintPictures(printer, pages.Pages));
    return path;
  }

  TProgramSettings settings = DefaultProgramSettings();
  TPanelGraph panel{settings};
  TempDir folder;

private:
  int printed_ = 0;
};

} // namespace

TEST_F(ReportPagesTest, TheChartBandLiesAtTheMarginsAndIsTenMillimetresShortOfTheBottomMargin) {
  struct Case {
    std::int32_t orientation, margin;
    QSizeF page;
    QRectF band;
  };
  const std::vector<Case> cases = {
      {0, 15, {210, 297}, {15, 15, 180, 257}},
      {1, 15, {297, 210}, {15, 15, 267, 170}},
      {0, -5, {210, 297}, {0, 0, 210, 287}}, // a negative margin counts as 0
  };
  for (const Case &c : cases) {
    TProgramSettings s = settings;
    s.Orientation = c.orientation;
    s.MargLeft = s.MargTop = s.MargRight = s.MargBottom = c.margin;
    s.PageNumVisible = 1; // the report prints no page numbers
    s.ReportColor = 0;    // and prints in colour whatever this says
    const QString pdf = Print(s);
    const QImage page = PdfPageImage(pdf, kDotsPerInch);
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width() / kPixelsPerMm, c.page.width(), 0.5) << c.orientation;
    EXPECT_NEAR(page.height() / kPixelsPerMm, c.page.height(), 0.5) << c.orientation;
    const QRectF band = ColourBox(page, kBackground);
    EXPECT_NEAR(band.left(), c.band.left(), 0.5) << c.orientation << " " << c.margin;
    EXPECT_NEAR(band.top(), c.band.top(), 0.5) << c.orientation << " " << c.margin;
    EXPECT_NEAR(band.width(), c.band.width(), 0.5) << c.orientation << " " << c.margin;
    EXPECT_NEAR(band.height(), c.band.height(), 0.5) << c.orientation << " " << c.margin;
    EXPECT_FALSE(PdfText(pdf).contains("стр")) << c.orientation;
  }
}

TEST_F(ReportPagesTest, ABandWithNoRoomPrintsAnEmptySheet) {
  TProgramSettings s = settings;
  s.Orientation = 0;
  s.MargTop = 150;
  s.MargBottom = 137; // 297 − 150 − 137 − 10 = 0 mm
  const QImage page = PdfPageImage(Print(s), 100);
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(CountPixels(page, [](QRgb p) { return p != qRgb(255, 255, 255); }), 0);
}

TEST_F(ReportPagesTest, TitleAndLabelsPrintAtTheReportFontsPointSize) {
  for (const int size : {8, 9, 20}) {
    TProgramSettings s = settings;
    s.Orientation = 0;
    s.FontSize = size;
    const QList<TPdfWord> words = PdfWords(Print(s));
    const auto height = [&](const QRegularExpression &pattern) {
      for (const TPdfWord &w : words)
        if (pattern.match(w.Text).hasMatch()) return w.Box.height();
      return 0.0;
    };
    // A word's box is the font's ascent and descent: about 1.12 times its size in
    // points for the Arial metrics.
    const double title = height(QRegularExpression("^Нагрузка,$"));
    const double timeLabel = height(QRegularExpression(R"(^\d\d:\d\d:\d\d$)"));
    const double loadLabel = height(QRegularExpression(R"(^\d+,\d$)"));
    EXPECT_NEAR(title / size, 1.12, 0.1) << size << " pt: title " << title;
    EXPECT_NEAR(timeLabel / size, 1.12, 0.1) << size << " pt: time label " << timeLabel;
    EXPECT_NEAR(loadLabel / size, 1.12, 0.1) << size << " pt: load label " << loadLabel;
  }
}

TEST_F(ReportPagesTest, AZoomedChartPrintsItsZoomedRange) {
  const QRect plot = panel.DBChart1->axisRect()->rect();
  panel.DBChart1->ZoomRect(QRect(plot.left() + plot.width() / 3, plot.top() + 20, plot.width() / 3, plot.height() - 40));
  ASSERT_TRUE(panel.IsZoomed());
  const double from = panel.DBChart1->BottomAxis().Minimum(), to = panel.DBChart1->BottomAxis().Maximum();
  // The fixture runs from 14:20:00 to 14:23:00; the middle third is about 14:21 to 14:22.
  const QString text = PdfText(Print(settings));
  static const QRegularExpression time(R"(14:(\d\d):(\d\d))");
  int labels = 0;
  for (auto it = time.globalMatch(text); it.hasNext(); ++labels) {
    const QRegularExpressionMatch m = it.next();
    const double key = DateTimeToChartKey(At(2004, 3, 5, 14, m.captured(1).toInt(), m.captured(2).toInt()));
    EXPECT_GE(key, std::floor(from)) << m.captured(0).toStdString();
    EXPECT_LE(key, std::ceil(to)) << m.captured(0).toStdString();
  }
  EXPECT_GE(labels, 2);
}

TEST_F(ReportPagesTest, TheBarTypePrintsBarsInItsOwnColour) {
  settings.Graph[0].ColorGraph = 0x000000FF; // red line
  settings.Graph[1].ColorGraph = 0x00FF0000; // blue bars
  panel.CheckTypeButton(1);
  const QImage page = PdfPageImage(Print(settings), 100);
  ASSERT_FALSE(page.isNull());
  const auto blue = [](QRgb p) { return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60; };
  const auto red = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; };
  const double bandPixels = 180 / 25.4 * 100 * 257 / 25.4 * 100;
  EXPECT_GT(CountPixels(page, blue), 0.2 * bandPixels); // filled bars, not a line
  EXPECT_EQ(CountPixels(page, red), 0);
}

TEST(ReportFont, SetsNameSizeBoldAndItalicAndKeepsTheOtherFlags) {
  TProgramSettings s = DefaultProgramSettings();
  std::strcpy(s.Font, "\xCA\xF3\xF0\xFC\xE5\xF0"); // "Курьер" in Windows-1251
  s.FontSize = 11;
  s.FontBold = 1;
  s.FontItalic = 0;
  QFont font("Sans", 20);
  font.setItalic(true);
  font.setUnderline(true);
  font.setStrikeOut(true);
  ApplyReportFont(font, s);
  EXPECT_EQ(font.family(), "Курьер");
  EXPECT_EQ(font.pointSize(), 11);
  EXPECT_TRUE(font.bold());
  EXPECT_FALSE(font.italic());
  EXPECT_TRUE(font.underline());
  EXPECT_TRUE(font.strikeOut());

  s.FontBold = 7; // any non-zero byte is set
  s.FontItalic = 1;
  s.FontSize = 0; // no size: the font keeps its own
  ApplyReportFont(font, s);
  EXPECT_TRUE(font.bold());
  EXPECT_TRUE(font.italic());
  EXPECT_EQ(font.pointSize(), 11);
}
