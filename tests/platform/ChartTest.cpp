// The chart component's value axis along the bottom and the value marks of a line
// series, as the calibration program's chart of load over sensor current uses them.
#include "platform/chart/ChartPack.h"

#include <QImage>
#include <cmath>
#include <QLocale>
#include <gtest/gtest.h>

namespace {
class ChartTest : public ::testing::Test {
protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

// Whether the chart as painted shows the marks' light yellow inside rect.
bool PaintedFillInside(TChart &chart, const QRectF &rect) {
  const QImage image = chart.grab().toImage();
  const QRect inside = rect.toAlignedRect().adjusted(2, 2, -2, -2);
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if (image.pixelColor(x, y) == QColor(0xFF, 0xFF, 0xE1)) return true;
  return false;
}
} // namespace

TEST_F(ChartTest, ValueKeysAreLabelledAsNumbersAndFollowTheData) {
  TChart chart(nullptr, TKeyAxisKind::Value);
  chart.BottomAxis().SetValueFormat("#,##0.0");
  chart.BottomAxis().SetIncrement(0.1);
  EXPECT_EQ(chart.BottomAxis().LabelText(4.5), "4,5");
  EXPECT_EQ(chart.BottomAxis().LabelText(1234.24), QString("1") + QLocale().groupSeparator() + "234,2");

  auto &series = *new TLineSeries(&chart); // the chart owns its series
  series.SharedData()->Add(5.91, 12.3);
  series.SharedData()->Add(4.0, 0.0); // kept in ascending key order
  chart.RefreshAutomaticAxes();
  EXPECT_DOUBLE_EQ(series.Data().At(0).key, 4.0);
  EXPECT_DOUBLE_EQ(chart.BottomAxis().Minimum(), 4.0);
  EXPECT_DOUBLE_EQ(chart.BottomAxis().Maximum(), 5.91);

  // The time axis stays the default: the same key reads as a date there.
  TChart timeChart;
  EXPECT_NE(timeChart.BottomAxis().LabelText(4.5), "4,5");
}

TEST_F(ChartTest, LabelsOfAnAxisWithAnIncrementStandAtWholeIncrements) {
  TChart chart(nullptr, TKeyAxisKind::Value);
  chart.BottomAxis().SetValueFormat("#,##0.0");
  chart.BottomAxis().SetIncrement(0.1);
  chart.BottomAxis().SetAutomatic(false);
  for (int width : {300, 420, 700, 1200}) {
    chart.resize(width, 300);
    chart.show();
    for (auto [lo, hi] : {std::pair{0.0, 1.0}, {4.0, 9.84}, {0.0, 0.3}, {0.0, 250.0}}) {
      ASSERT_TRUE(chart.BottomAxis().SetMinMax(lo, hi));
      chart.replot();
      const QVector<double> ticks = chart.xAxis->tickVector();
      ASSERT_GE(ticks.size(), 2) << width << " " << hi;
      const double step = ticks[1] - ticks[0];
      EXPECT_NEAR(step / 0.1, std::round(step / 0.1), 1e-6) << width << " " << hi << " step " << step;
      for (double tick : ticks) EXPECT_NEAR(chart.BottomAxis().LabelText(tick).replace(',', '.').toDouble(), tick, 1e-6);
    }
  }
}

TEST_F(ChartTest, MarkFormatsShowTheRequiredAndTheNonZeroOptionalDecimals) {
  const QString group = QLocale().groupSeparator();
  const struct {
    double value;
    const char *format;
    QString text;
  } cases[] = {
      {12.3, "#,##0.###", "12,3"},
      {25.0, "#,##0.###", "25"},
      {0.12345, "#,##0.###", "0,123"},
      {0.0006, "#,##0.###", "0,001"},
      {-0.0001, "#,##0.###", "0"},
      {1234.5, "#,##0.###", "1" + group + "234,5"},
      {1234.5, "0.0", "1234,5"},
      {2.5, "0.00", "2,50"},
      {2.6, "0", "3"},
      {-12.25, "0.0#", "-12,25"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FormatValuePattern(c.value, c.format), c.text) << c.value << " " << c.format;
}

TEST_F(ChartTest, MarksShowEachValueAboveItsPointEvenAboveThePlottingArea) {
  TChart chart(nullptr, TKeyAxisKind::Value);
  chart.resize(400, 300);
  chart.show(); // laid out at its size
  auto &series = *new TLineSeries(&chart); // the chart owns its series
  series.SharedData()->Add(4.0, 0.0);
  series.SharedData()->Add(5.91, 12.3);
  series.SharedData()->Add(9.84, 25.0);
  EXPECT_TRUE(series.MarkRect(1).isEmpty()); // hidden by default

  series.SetMarksVisible(true);
  chart.replot();
  EXPECT_EQ(series.MarkText(0), "0");
  EXPECT_EQ(series.MarkText(1), "12,3");
  EXPECT_EQ(series.MarkText(2), "25");
  EXPECT_EQ(series.MarkText(3), "");

  for (int i = 0; i < 3; ++i) {
    const QRectF mark = series.MarkRect(i);
    const double x = chart.xAxis->coordToPixel(series.Data().At(i).key);
    const double y = chart.yAxis->coordToPixel(series.Data().At(i).value);
    EXPECT_NEAR(mark.center().x(), x, 1.0) << i;
    EXPECT_LT(mark.bottom(), y) << i;
    EXPECT_TRUE(PaintedFillInside(chart, mark)) << i;
  }
  // The highest point lies at the top of the automatic axis: its mark is above it.
  EXPECT_LT(series.MarkRect(2).top(), chart.axisRect()->rect().top());

  // A copy of the series (as a report takes one) keeps its marks.
  TChart copyChart(nullptr, TKeyAxisKind::Value);
  auto &copy = *new TLineSeries(&copyChart);
  series.SetMarksFormat("0.00");
  copy.Assign(series);
  EXPECT_TRUE(copy.MarksVisible());
  EXPECT_EQ(copy.MarkText(1), "12,30");

  series.SetMarksVisible(false);
  chart.replot();
  EXPECT_FALSE(PaintedFillInside(chart, QRectF(chart.rect())));
}
