/*
 * Drives a shown chart panel the way a user and the program do: it loads recordings, clicks
 * buttons, drags, scrolls and zooms, and then compares axis ranges, scroll bars, hints and painted
 * pixels. The panel works on the fixture's settings object, so a test can change settings and have
 * the panel apply them, and can read back the chart type the panel stores there. Points go in
 * first, then the axis ranges, the scroll bars and a replot; checks that turn points into pixels
 * rely on that replot. The tests at the end use a bare chart to pin down the axis and zoom rules
 * the panel builds on.
 */
#include "tests/support/QStringPrinter.h"
#include "tests/viewer/ChartFixtures.h"
#include "viewer/chart/ChartAppearance.h"
#include "viewer/chart/ChartView.h"

#include <QImage>
#include <QLocale>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <cstdlib>
#include <ctime>

using namespace viewer;

namespace {

class ChartView : public ::testing::Test {
protected:
  void SetUp() override {
    // Hints and axis labels follow the default locale, and the expected texts below are written
    // with a decimal comma.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    panel.resize(800, 450);
    panel.show();
  }

  // Lays the chart out as the next paint would.
  void Paint() { panel.DBChart1->replot(QCustomPlot::rpImmediateRefresh); }

  // Loads the recording as a file's, so the time window starts at the oldest point. The order
  // matters: the ranges are worked out from the loaded points, the scroll bars from points and
  // ranges, and the replot brings the pixel mapping up to date for PixelOf and the mouse tests.
  void LoadFile(const TRecording &r) {
    panel.ShowsCurrentData = [] { return false; };
    panel.LoadSeries(r.Dates, r.Loads);
    panel.SetAxisRanges();
    panel.UpdateScrollBars();
    Paint();
  }

  // Goes through the axes' present mapping, so it holds until the next change of range, size or
  // layout. A test that switches the chart type paints again before calling it.
  QPoint PixelOf(const TChartSeries &series, int index) const {
    const QCPGraphData &p = series.Data().At(index);
    return QPoint(int(std::lround(panel.DBChart1->xAxis->coordToPixel(p.key))),
                  int(std::lround(panel.DBChart1->yAxis->coordToPixel(p.value))));
  }

  TAxisRange Bottom() const { return {panel.DBChart1->BottomAxis().Minimum(), panel.DBChart1->BottomAxis().Maximum()}; }
  TAxisRange Left() const { return {panel.DBChart1->LeftAxis().Minimum(), panel.DBChart1->LeftAxis().Maximum()}; }

  // Declared before the panel, which reads and writes it: members are built in this order and
  // destroyed in reverse, so the settings are there for the panel's whole life.
  TProgramSettings settings = DefaultProgramSettings();
  TPanelGraph panel{settings};
};

TEST_F(ChartView, ComponentsCarryTheirNamesAndCaptions) {
  EXPECT_EQ(panel.objectName(), "PanelGraph");
  EXPECT_EQ(panel.DBChart1->Title()->text(), QString::fromUtf8("Нагрузка, \xD0\xBA" "H"));
  EXPECT_FALSE(panel.DBChart1->FootVisible());
  EXPECT_EQ(panel.RadioButton1->accessibleName(), "Линейный график");
  EXPECT_EQ(panel.RadioButton2->accessibleName(), "Гистограмма");
  EXPECT_EQ(panel.RadioButton3->accessibleName(), "Области");
  // The empty texts are the menu's separators, which count among its actions too.
  const QStringList captions = {"Вернуться к исходному размеру", "", "Увеличить график", "Уменьшить график", "",
                                "Настройка графика...", "Справка"};
  QStringList shown;
  for (QAction *a : panel.PopupMenu2->actions()) shown << a->text();
  EXPECT_EQ(shown, captions);
  EXPECT_EQ(panel.PopupMenuHelp->shortcut(), QKeySequence(Qt::Key_F1));
  // The undo entry is enabled from the start, before any zoom; it is an undo that disables it.
  EXPECT_TRUE(panel.PopupMenuUndoZoom->isEnabled());
  EXPECT_EQ(panel.ScrollBar1->maximum(), 100);
  EXPECT_EQ(panel.ScrollBar2->maximum(), 100);
  EXPECT_TRUE(panel.Series1->Active());
  EXPECT_FALSE(panel.Series2->Active());
  EXPECT_FALSE(panel.Series3->Active());
}

TEST_F(ChartView, TypeButtonsSwitchTheActiveSeriesAndTheStoredType) {
  panel.CheckTypeButton(0);
  panel.RadioButton2->click();
  EXPECT_EQ(settings.TypeGraph, 1);
  EXPECT_TRUE(panel.Series2->Active());
  EXPECT_FALSE(panel.Series1->Active());
  EXPECT_FALSE(panel.Series3->Active());
  panel.RadioButton3->click();
  EXPECT_EQ(settings.TypeGraph, 2);
  EXPECT_TRUE(panel.Series3->Active());
  EXPECT_FALSE(panel.Series2->Active());
  panel.RadioButton1->click();
  EXPECT_EQ(settings.TypeGraph, 0);
  EXPECT_TRUE(panel.Series1->Active());
  EXPECT_FALSE(panel.Series3->Active());
}

TEST_F(ChartView, AStoredTypeOutsideTheThreeTypesShowsTheLineChart) {
  settings.TypeGraph = 7;
  panel.LoadSeries(FixtureRecording().Dates, FixtureRecording().Loads);
  panel.SetAxisRanges(); // before any button: must not index past Graph[]
  panel.UpdateScrollBars();
  // The button turns the stored 7 into type 0 and writes that back, so the settings hold a valid
  // type from here on.
  panel.CheckTypeButton(settings.TypeGraph);
  EXPECT_TRUE(panel.RadioButton1->isChecked());
  EXPECT_EQ(settings.TypeGraph, 0);
  EXPECT_TRUE(panel.Series1->Active());
}

TEST_F(ChartView, HardwareErrorRowsAreNeverPlotted) {
  // The time that marks a row as a hardware error. Such rows carry other numbers in the load
  // column, and plotting them would stretch both axes.
  const TDateTime marker = At(2002, 1, 1, 23, 36, 53);
  const std::vector<TDateTime> onlyMarkers = {marker, marker, marker};
  const std::vector<double> flags = {513, 1, 128};
  panel.LoadSeries(onlyMarkers, flags);
  EXPECT_EQ(panel.Series1->Count(), 0);
  EXPECT_EQ(panel.Series2->Count(), 0);
  EXPECT_EQ(panel.Series3->Count(), 0);

  const std::vector<TDateTime> mixed = {At(2004, 3, 5, 14, 0, 0), marker, At(2004, 3, 5, 14, 0, 2)};
  const std::vector<double> loads = {10, 513, 12};
  panel.LoadSeries(mixed, loads);
  ASSERT_EQ(panel.Series1->Count(), 2);
  EXPECT_EQ(panel.Series2->Count(), 2);
  // The 513 of the marker row must not reach the extent either, since the load axis takes its
  // maximum from there.
  EXPECT_EQ(panel.Series1->Data().MaxY(), 12);
}

TEST_F(ChartView, TimeWindowOfAFileStartsAtItsOldestPointAndOfCurrentDataEndsAtTheNewest) {
  // Set for the three types alike, so that the window does not depend on which one is shown.
  for (auto &g : settings.Graph) g.BottomAxis = 90;
  // 10800 readings one second apart, so the newest is at 12:59:59 and three hours do not fit the
  // 90-minute window.
  const TRecording r = RegularRecording(3 * 3600, At(2004, 3, 5, 10, 0, 0), 1000);
  panel.CheckTypeButton(0);
  LoadFile(r);
  EXPECT_EQ(ChartKeyToDateTime(Bottom().Minimum), At(2004, 3, 5, 10, 0, 0));
  EXPECT_EQ(ChartKeyToDateTime(Bottom().Maximum), At(2004, 3, 5, 11, 30, 0));
  EXPECT_EQ(Left().Minimum, 0);
  EXPECT_NEAR(Left().Maximum, panel.Series1->Data().MaxY() + 5, 1e-9);

  // The points stay as they are and only the answer of the callback changes. The window now hangs
  // on the newest point: 12:59:59 less 90 minutes is 11:29:59.
  panel.ShowsCurrentData = [] { return true; };
  panel.SetAxisRanges();
  EXPECT_EQ(ChartKeyToDateTime(Bottom().Maximum), At(2004, 3, 5, 12, 59, 59));
  EXPECT_EQ(ChartKeyToDateTime(Bottom().Minimum), At(2004, 3, 5, 11, 29, 59));
}

TEST_F(ChartView, AllPointsInsideTheRangesDisableBothScrollBars) {
  panel.CheckTypeButton(0);
  LoadFile(FixtureRecording()); // three minutes in a three-minute window, loads under max + 5
  // The last reading lies 90 * 2 s = 180 s after the first, right on the end of the window; a
  // point on the edge counts as inside.
  EXPECT_FALSE(panel.ScrollBar1->isEnabled());
  EXPECT_FALSE(panel.ScrollBar2->isEnabled());
}

TEST_F(ChartView, ZoomIntoTheMiddleEnablesUndoAndPutsTheTimeBarAtTheWindowStart) {
  for (auto &g : settings.Graph) g.BottomAxis = 10;
  panel.CheckTypeButton(0);
  // 1200 gaps of 500 ms make 600 s, the whole of the ten-minute window, so before the zoom there
  // is nothing to scroll to.
  LoadFile(RegularRecording(1201, At(2004, 3, 5, 10, 0, 0), 500)); // ten minutes
  // The undo entry starts out enabled, so an undo first brings it to the disabled state that the
  // zoom has to change.
  panel.UndoZoom();
  EXPECT_FALSE(panel.PopupMenuUndoZoom->isEnabled());

  const QRect plot = panel.DBChart1->axisRect()->rect();
  // From 30 to 50 percent of the plot's width, so the scroll bar should land near 30. Whole pixels
  // can shift that a little, hence the tolerance of 1 below.
  const QRect middle(plot.left() + plot.width() * 3 / 10, plot.top() + 20, plot.width() * 2 / 10, plot.height() - 40);
  panel.DBChart1->ZoomRect(middle);
  EXPECT_TRUE(panel.IsZoomed());
  EXPECT_TRUE(panel.PopupMenuUndoZoom->isEnabled());
  ASSERT_TRUE(panel.ScrollBar1->isEnabled());
  const TChartData &d = panel.Series1->Data();
  // Rounded down as the scroll bar's own position is; rounding to the nearest would differ by one
  // for half of the fractions.
  const int expected = int(std::floor((Bottom().Minimum - d.MinX()) * 100 / (d.MaxX() - d.MinX())));
  EXPECT_EQ(panel.ScrollBar1->value(), expected);
  EXPECT_NEAR(expected, 30, 1);

  panel.PopupMenuUndoZoom->trigger();
  EXPECT_FALSE(panel.IsZoomed());
  EXPECT_FALSE(panel.PopupMenuUndoZoom->isEnabled());
  EXPECT_EQ(Bottom().Minimum, d.MinX()); // the window of the settings again
  EXPECT_EQ(Bottom().Maximum, d.MinX() + 600);
  EXPECT_FALSE(panel.ScrollBar1->isEnabled());
}

TEST_F(ChartView, DraggingRightAndDownZoomsAndDraggingBackUndoes) {
  panel.CheckTypeButton(0);
  LoadFile(FixtureRecording());
  const QRect plot = panel.DBChart1->axisRect()->rect();
  const QPoint from = plot.center() - QPoint(100, 60), to = plot.center() + QPoint(100, 60);
  // Both ends are read before the drag, because the zoom changes what these pixels stand for.
  const double left = panel.DBChart1->xAxis->pixelToCoord(from.x());
  const double right = panel.DBChart1->xAxis->pixelToCoord(to.x());
  QTest::mousePress(panel.DBChart1, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(panel.DBChart1, (from + to) / 2);
  QTest::mouseMove(panel.DBChart1, to);
  QTest::mouseRelease(panel.DBChart1, Qt::LeftButton, Qt::NoModifier, to);
  ASSERT_TRUE(panel.IsZoomed());
  EXPECT_NEAR(Bottom().Minimum, left, 1e-6);
  EXPECT_NEAR(Bottom().Maximum, right, 1e-6);
  EXPECT_TRUE(panel.PopupMenuUndoZoom->isEnabled());

  // Brings the layout up to date with the zoomed ranges before the mouse goes back the other way.
  Paint();
  QTest::mousePress(panel.DBChart1, Qt::LeftButton, Qt::NoModifier, to);
  QTest::mouseMove(panel.DBChart1, (from + to) / 2);
  QTest::mouseMove(panel.DBChart1, from);
  QTest::mouseRelease(panel.DBChart1, Qt::LeftButton, Qt::NoModifier, from);
  EXPECT_FALSE(panel.IsZoomed());
  EXPECT_FALSE(panel.PopupMenuUndoZoom->isEnabled());
}

TEST_F(ChartView, MenuZoomShowsNinetyAndOneHundredTenPercentOfTheView) {
  panel.CheckTypeButton(0);
  LoadFile(FixtureRecording());
  const TAxisRange before = Bottom();
  panel.PopupMenuZoomIn->trigger();
  EXPECT_NEAR(Bottom().Maximum - Bottom().Minimum, 0.9 * (before.Maximum - before.Minimum), 1e-6);
  // The window of 180 s shrinks to 162 s about its centre, so its start moves in by half of the 18
  // s lost.
  EXPECT_NEAR(Bottom().Minimum, before.Minimum + 9, 1e-6);
  const TAxisRange zoomed = Bottom();
  panel.PopupMenuZoomOut->trigger();
  // 1.1 times 162 s is 178.2 s and not the 180 s of before: zooming out is no undo, and the view
  // still counts as zoomed.
  EXPECT_NEAR(Bottom().Maximum - Bottom().Minimum, 1.1 * (zoomed.Maximum - zoomed.Minimum), 1e-6);
  EXPECT_TRUE(panel.IsZoomed());
  EXPECT_TRUE(panel.PopupMenuUndoZoom->isEnabled());
}

TEST_F(ChartView, ScrollBarsMoveTheWindowThroughTheData) {
  panel.CheckTypeButton(0);
  LoadFile(RegularRecording(1201, At(2004, 3, 5, 10, 0, 0), 500)); // ten minutes, three shown
  ASSERT_TRUE(panel.ScrollBar1->isEnabled());
  EXPECT_EQ(panel.ScrollBar1->value(), 0);
  const TChartData &d = panel.Series1->Data();
  panel.ScrollBar1->setValue(50);
  // Half of the 600 s of data is 300 s, and the three-minute window reaches from there to 480 s.
  EXPECT_EQ(Bottom().Minimum, d.MinX() + 300);
  EXPECT_EQ(Bottom().Maximum, d.MinX() + 480);

  // Positioning the bars from code does not scroll.
  panel.ScrollBarsUpdating = true;
  panel.ScrollBar1->setValue(0);
  panel.ScrollBarsUpdating = false;
  // The bar stands at 0 now, but the window has not followed it.
  EXPECT_EQ(Bottom().Minimum, d.MinX() + 300);

  // The vertical bar: downwards shows higher loads.
  panel.DBChart1->ZoomPercent(150); // the load axis now shows the middle half
  ASSERT_TRUE(panel.ScrollBar2->isEnabled());
  const double span = Left().Maximum - Left().Minimum;
  panel.ScrollBar2->setValue(100);
  // Position 100 puts the window's start on the highest load, as the time bar's end would put it
  // on the newest point, and the span stays the same.
  EXPECT_DOUBLE_EQ(Left().Minimum, d.MaxY());
  EXPECT_DOUBLE_EQ(Left().Maximum - Left().Minimum, span);
}

TEST_F(ChartView, PanningIsOffButAPanRaisesTheScrollEvent) {
  panel.CheckTypeButton(0);
  LoadFile(RegularRecording(1201, At(2004, 3, 5, 10, 0, 0), 500));
  const QRect plot = panel.DBChart1->axisRect()->rect();
  QTest::mousePress(panel.DBChart1, Qt::RightButton, Qt::NoModifier, plot.center());
  QTest::mouseMove(panel.DBChart1, plot.center() - QPoint(200, 0));
  QTest::mouseRelease(panel.DBChart1, Qt::RightButton, Qt::NoModifier, plot.center() - QPoint(200, 0));
  // The right-button drag has left the window at its start.
  EXPECT_EQ(panel.ScrollBar1->value(), 0);

  panel.DBChart1->Pan(QPoint(-plot.width() / 2, 0)); // half a three-minute window to the right
  const double moved = Bottom().Minimum - panel.Series1->Data().MinX();
  // Half of the 180 s window is 90 s, and 90 of 600 s puts the bar at about 15.
  EXPECT_NEAR(moved, 90, 1);
  EXPECT_EQ(panel.ScrollBar1->value(), int(std::floor(moved * 100 / 600)));
}

TEST_F(ChartView, MouseOverAPointShowsItsLoadAndTime) {
  panel.CheckTypeButton(0);
  LoadFile(FixtureRecording());
  // Reading 40 comes 80 s after 14:20:00, in the steady part of the recording: 250 + 6 * sin(36) +
  // 3 * sin(92) is about 241.7, the load in the text below.
  const int i = 40;
  panel.DBChart1MouseMove(PixelOf(*panel.Series1, i));
  const QCPGraphData &p = panel.Series1->Data().At(i);
  EXPECT_EQ(panel.HintText(), PointHintText(p.value, ChartKeyToDateTime(p.key)));
  EXPECT_EQ(panel.HintText(), "241,7 kH ; 05.03.04 14:21:20");
  EXPECT_EQ(panel.DBChart1->toolTip(), panel.HintText());

  const QRect plot = panel.DBChart1->axisRect()->rect();
  // The recording starts at a load of 0, low on the left, so the upper left corner is far from any
  // point.
  panel.DBChart1MouseMove(QPoint(plot.left() + 5, plot.top() + 5)); // empty corner
  EXPECT_EQ(panel.HintText(), "");
  EXPECT_EQ(panel.DBChart1->toolTip(), "");

  // The same through a real mouse move, over the bar chart.
  panel.RadioButton2->click();
  Paint();
  // Five pixels below the point, which is inside its bar; a bar answers to the mouse over its body
  // and not just at its top.
  QTest::mouseMove(panel.DBChart1, PixelOf(*panel.Series2, i) + QPoint(0, 5));
  EXPECT_EQ(panel.HintText(), PointHintText(p.value, ChartKeyToDateTime(p.key)));

  panel.RadioButton3->click();
  Paint();
  // Well below the line but still inside the filled area, which belongs to the point as well.
  panel.DBChart1MouseMove(PixelOf(*panel.Series3, i) + QPoint(0, 30));
  EXPECT_EQ(panel.HintText(), PointHintText(p.value, ChartKeyToDateTime(p.key)));
}

TEST_F(ChartView, AFileWithFewerPointsShowsNoHintForTheFirstMove) {
  panel.CheckTypeButton(0);
  LoadFile(FixtureRecording());
  panel.DBChart1MouseMove(PixelOf(*panel.Series1, 10));
  ASSERT_NE(panel.HintText(), "");

  TRecording shorter = FixtureRecording();
  // 50 readings instead of 91; reading 10 is in both recordings, so the missing hint comes from
  // the drop in count and not from a missing point.
  shorter.Dates.resize(50);
  shorter.Loads.resize(50);
  LoadFile(shorter);
  panel.DBChart1MouseMove(PixelOf(*panel.Series1, 10));
  EXPECT_EQ(panel.HintText(), "");
  // The refused move has stored the new count, so the next one compares 50 with 50 and is allowed.
  EXPECT_EQ(panel.LastPointCount, 50);
  panel.DBChart1MouseMove(PixelOf(*panel.Series1, 10));
  EXPECT_NE(panel.HintText(), "");
}

TEST_F(ChartView, ManyBarsShowTheHighestPointOfEachPixelColumn) {
  // With an automatic axis the whole recording is in view: 20000 readings on a panel 800 pixels
  // wide put at least 25 on one pixel column on average.
  for (auto &g : settings.Graph) g.BottomAxisAuto = 1;
  panel.CheckTypeButton(1);
  LoadFile(RegularRecording(20000, At(2004, 3, 5, 10, 0, 0), 100));
  const QRect plot = panel.DBChart1->axisRect()->rect();
  const int column = plot.left() + plot.width() / 3;
  const TChartData &d = panel.Series2->Data();
  // Finds the expected point independently of the series, by mapping each key to its pixel column.
  // On equal loads the earlier point is kept.
  int highest = -1;
  for (int i = 0; i < d.Count(); ++i) {
    const double x = std::floor(plot.left() + (d.At(i).key - Bottom().Minimum) * plot.width() /
                                                   (Bottom().Maximum - Bottom().Minimum));
    if (int(x) == column && (highest < 0 || d.At(i).value > d.At(highest).value)) highest = i;
  }
  ASSERT_GE(highest, 0);
  const int top = int(std::ceil(panel.DBChart1->yAxis->coordToPixel(d.At(highest).value)));
  // One pixel below the top hits the column and must name its highest point; three pixels above
  // the top there is nothing, which gives -1.
  EXPECT_EQ(panel.Series2->Clicked(QPoint(column, top + 1)), highest);
  EXPECT_EQ(panel.Series2->Clicked(QPoint(column, top - 3)), -1);
}

// A stored width of 0 has two readings: the line is raised to 1 so that it is still drawn, while
// the area's width stays 0.
TEST_F(ChartView, LineWidthZeroDrawsTheLineOnePixelWideAndKeepsTheAreaAtZero) {
  TGraphSettings g = settings.Graph[0];
  g.LineWidth = 0;
  g.ColorGraph = 0x00FF8000; // blue-ish: 0x00BBGGRR
  ApplyLineSeriesSettings(*panel.Series1, g);
  ApplyAreaSeriesSettings(*panel.Series3, g);
  EXPECT_EQ(panel.Series1->LineWidth(), 1);
  EXPECT_EQ(panel.Series3->LineWidth(), 0);
  EXPECT_EQ(panel.Series1->SeriesColor(), QColor(0x00, 0x80, 0xFF));
  EXPECT_EQ(panel.Series3->AreaColor(), QColor(0x00, 0x80, 0xFF));
  g.LineWidth = 3;
  ApplyLineSeriesSettings(*panel.Series1, g);
  EXPECT_EQ(panel.Series1->LineWidth(), 3);
  EXPECT_TRUE(panel.Series1->PointerVisible());
}

TEST_F(ChartView, BackgroundFollowsFonGradientAndDirection) {
  // A copy that is changed step by step, so each check below also carries the settings made before
  // it.
  TGraphSettings g = settings.Graph[0];
  g.GradientVisible = 1;
  g.GradientDirect = 1;
  ApplyChartSettings(*panel.DBChart1, g);
  EXPECT_TRUE(panel.DBChart1->Gradient().Visible);
  EXPECT_EQ(panel.DBChart1->Gradient().Direction, TGradientDirection::LeftRight);
  g.GradientDirect = 3;
  ApplyChartSettings(*panel.DBChart1, g);
  // Directions 1 and 3 both give left to right.
  EXPECT_EQ(panel.DBChart1->Gradient().Direction, TGradientDirection::LeftRight);
  g.GradientDirect = 2;
  ApplyChartSettings(*panel.DBChart1, g);
  EXPECT_EQ(panel.DBChart1->Gradient().Direction, TGradientDirection::FromCenter);

  g.Fon = 0;
  ApplyChartSettings(*panel.DBChart1, g);
  // GradientVisible is still 1 here: without the background the gradient goes too, and the chart
  // takes the panel's button colour.
  EXPECT_FALSE(panel.DBChart1->Gradient().Visible);
  EXPECT_EQ(panel.DBChart1->BackColor(), panel.palette().color(QPalette::Button));

  g.SetkaVisible = 0;
  g.ColorScale = 0x000000FF;
  g.View3D = 1;
  ApplyChartSettings(*panel.DBChart1, g);
  EXPECT_FALSE(panel.DBChart1->FrameVisible());
  EXPECT_FALSE(panel.DBChart1->BottomAxis().GridVisible());
  // The scale colour 0x000000FF is red, with the red part in the lowest byte; the title takes it
  // as well as the axes.
  EXPECT_EQ(panel.DBChart1->LeftAxis().ScaleColor(), QColor(Qt::red));
  EXPECT_EQ(panel.DBChart1->Title()->textColor(), QColor(Qt::red));
  EXPECT_TRUE(panel.DBChart1->View3D());
}

TEST_F(ChartView, NegativeLoadsWithSmallHeadroomKeepAValidLoadAxis) {
  panel.CheckTypeButton(0);
  const std::vector<TDateTime> dates = {At(2004, 3, 5, 10, 0, 0), At(2004, 3, 5, 10, 0, 1)};
  const std::vector<double> loads = {-20, -18.5};
  panel.ShowsCurrentData = [] { return true; };
  panel.LoadSeries(dates, loads);
  EXPECT_NO_THROW(panel.SetAxisRanges());
  EXPECT_EQ(Left().Minimum, 0);
  // The largest load plus headroom is -18.5 + 5 = -13.5, below the minimum of 0, so the axis falls
  // back to 0 to 5.
  EXPECT_EQ(Left().Maximum, 5);
  EXPECT_EQ(ChartKeyToDateTime(Bottom().Maximum), dates[1]); // the time axis was set as well
  panel.UpdateScrollBars();
  // Both points lie below the visible loads, so there is something to scroll to.
  EXPECT_TRUE(panel.ScrollBar2->isEnabled());
  Paint();
}

TEST_F(ChartView, LoadLabelsTurnToTwoDecimalsOnANarrowAxis) {
  settings.Graph[0].LeftAxisMin = 12.3f;
  // Without headroom the axis ends at the largest load: 12.35 - 12.3 is a span of 0.05, under the
  // limit of 0.1 for two decimals.
  settings.Graph[0].LeftAxisMax = 0.0f;
  panel.CheckTypeButton(0);
  const std::vector<TDateTime> dates = {At(2004, 3, 5, 10, 0, 0), At(2004, 3, 5, 10, 0, 1)};
  const std::vector<double> loads = {12.30, 12.35};
  LoadFile({dates, loads});
  EXPECT_EQ(panel.DBChart1->LeftAxis().ValueFormat(), "##0.00");
  EXPECT_EQ(panel.DBChart1->LeftAxis().LabelText(12.3), "12,30");

  // The axis now ends at 12.45, and a span of 0.15 is back to one decimal.
  settings.Graph[0].LeftAxisMax = 0.1f;
  panel.SetAxisRanges();
  panel.UpdateScrollBars();
  EXPECT_EQ(panel.DBChart1->LeftAxis().ValueFormat(), "##0.0");
  // A number with more digits before the mark than the format has places is shown in full.
  EXPECT_EQ(panel.DBChart1->LeftAxis().LabelText(1234.56), "1234,6");
}

TEST_F(ChartView, LivePointsAppendToTheSharedPointsAndTheWindowFollowsTheNewest) {
  panel.CheckTypeButton(0);
  panel.ShowsCurrentData = [] { return true; };
  panel.LoadSeries(std::span<const TDateTime>(), std::span<const double>());
  panel.SetAxisRanges();
  // Holding the shared pointer keeps the container alive, so a replacement could not turn up at
  // the same address and pass the comparison below.
  const auto container = panel.Series1->data();
  for (int s = 0; s < 10; ++s) panel.AddPoint(At(2004, 3, 5, 10, 0, s), 100 + s);
  EXPECT_EQ(panel.Series1->data().data(), container.data()); // no new copy of the points
  EXPECT_EQ(panel.Series2->Count(), 10);
  EXPECT_EQ(panel.Series3->Count(), 10);
  // AddPoint has moved the axes by itself: the newest point is at 10:00:09, the window starts
  // three minutes earlier, and the loads reach 109 + 5 = 114.
  EXPECT_EQ(ChartKeyToDateTime(Bottom().Maximum), At(2004, 3, 5, 10, 0, 9));
  EXPECT_EQ(ChartKeyToDateTime(Bottom().Minimum), At(2004, 3, 5, 9, 57, 9));
  EXPECT_EQ(Left().Maximum, 114);

  // Zoomed: the view stays where the user put it.
  Paint();
  panel.PopupMenuZoomIn->trigger();
  const TAxisRange zoomed = Bottom();
  // Later than the window's end, so without the zoom this point would have moved the time axis.
  panel.AddPoint(At(2004, 3, 5, 10, 0, 10), 300);
  EXPECT_EQ(Bottom().Minimum, zoomed.Minimum);
  EXPECT_EQ(Bottom().Maximum, zoomed.Maximum);
  EXPECT_EQ(panel.Series1->Count(), 11);
}

TEST_F(ChartView, TimesAcrossADaylightSavingChangePlotEvenlySpaced) {
  const char *oldTz = getenv("TZ");
  // Copied, because setenv may overwrite or free the text that getenv points to.
  const std::string saved = oldTz ? oldTz : "";
  setenv("TZ", "Europe/Berlin", 1);
  // Makes the C library take up the changed TZ; it is called again after the old value is put
  // back.
  tzset();
  // Berlin's clocks went from 02:00 to 03:00 on 2004-03-28; a device clock does not.
  TRecording r;
  for (int m = 0; m <= 120; ++m) {
    r.Dates.push_back(IncMilliSeconds(At(2004, 3, 28, 1, 0, 0), std::int64_t(m) * 60000));
    r.Loads.push_back(100 + m % 7);
  }
  for (auto &g : settings.Graph) g.BottomAxisAuto = 1;
  panel.CheckTypeButton(0);
  LoadFile(r);
  // The distance between the first two points is the measure for the rest. Keys made through local
  // time would show one gap an hour off.
  const double step = panel.DBChart1->xAxis->coordToPixel(r.Dates.size() > 1 ? panel.Series1->Data().At(1).key : 0) -
                      panel.DBChart1->xAxis->coordToPixel(panel.Series1->Data().At(0).key);
  ASSERT_GT(step, 1);
  for (int i = 1; i < panel.Series1->Count(); ++i) {
    const double gap = panel.DBChart1->xAxis->coordToPixel(panel.Series1->Data().At(i).key) -
                       panel.DBChart1->xAxis->coordToPixel(panel.Series1->Data().At(i - 1).key);
    ASSERT_NEAR(gap, step, 1e-6) << i;
  }
  // 01:00 plus 90 minutes is 02:30, a time that Berlin's clocks skipped that night; label and hint
  // must still show it.
  EXPECT_EQ(panel.DBChart1->BottomAxis().LabelText(panel.Series1->Data().At(90).key), "28.03.04\n02:30:00");
  EXPECT_EQ(PointHintText(100, ChartKeyToDateTime(panel.Series1->Data().At(90).key)).right(8), "02:30:00");
  if (oldTz) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

TEST_F(ChartView, TheChartCopiesIntoAnotherPainterAsItShows) {
  // A thick pure red line on a white page can be found again by its colour alone.
  settings.Graph[0].ColorGraph = 0x000000FF;
  settings.Graph[0].LineWidth = 3;
  panel.CheckTypeButton(0);
  LoadFile(FixtureRecording());
  QImage page(1000, 600, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    // The inner block ends the painter before the image's pixels are read.
    QPainter painter(&page);
    panel.DBChart1->RenderTo(painter, QRectF(100, 50, 800, 500));
  }
  int red = 0, outside = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QColor c = page.pixelColor(x, y);
      const bool isRed = c.red() > 200 && c.green() < 60 && c.blue() < 60;
      // Counts red pixels inside and outside the target rectangle; one outside would mean that the
      // chart paints beyond the space it was given.
      if (isRed) ++(QRect(100, 50, 800, 500).contains(x, y) ? red : outside);
    }
  EXPECT_GT(red, 500);
  EXPECT_EQ(outside, 0);
}

TEST_F(ChartView, AreaReachesDownToTheAxisMinimumWhereverZeroLies) {
  // With the axis starting at 100 the zero line lies below the plot, so an area filled towards
  // zero has to run to the plot's lower edge.
  for (auto &g : settings.Graph) g.LeftAxisMin = 100;
  settings.Graph[2].ColorGraph = 0x0000FFFF; // yellow
  panel.CheckTypeButton(2);
  LoadFile(FixtureRecording());
  const QImage image = panel.DBChart1->grab().toImage();
  const QRect plot = panel.DBChart1->axisRect()->rect();
  // The middle of the plot falls in the steady part near 250, so the area covers this column, and
  // two pixels up keeps clear of the axis line.
  const QColor nearBottom = image.pixelColor(plot.center().x(), plot.bottom() - 2);
  EXPECT_EQ(nearBottom, QColor(Qt::yellow));
}

} // namespace

namespace {

TEST(ChartPack, AnAxisRefusesAMaximumBelowItsMinimum) {
  TChart chart;
  TChartAxis &axis = chart.LeftAxis();
  ASSERT_TRUE(axis.SetMinMax(10, 20));
  EXPECT_FALSE(axis.SetMaximum(5));
  EXPECT_FALSE(axis.SetMinimum(25));
  EXPECT_FALSE(axis.SetMinMax(3, 2));
  EXPECT_FALSE(axis.SetMinimum(std::numeric_limits<double>::quiet_NaN()));
  // The refused calls have left both ends as they were, with no half-applied pair.
  EXPECT_EQ(axis.Minimum(), 10);
  EXPECT_EQ(axis.Maximum(), 20);
  // The order the view uses to move a range upwards.
  EXPECT_TRUE(axis.SetMaximum(1e32));
  // 25 lies above the old maximum of 20 and would be refused, so the maximum is moved out of the
  // way first and set to its real value last.
  EXPECT_TRUE(axis.SetMinimum(25));
  EXPECT_TRUE(axis.SetMaximum(30));
  EXPECT_EQ(chart.yAxis->range().lower, 25);
  EXPECT_EQ(chart.yAxis->range().upper, 30);
  // A range without span is kept; the drawing gets a little room either side.
  EXPECT_TRUE(axis.SetMinMax(7, 7));
  // The axis reports the value it was given; just the range used for drawing is widened.
  EXPECT_EQ(axis.Maximum(), 7);
  EXPECT_LT(chart.yAxis->range().lower, 7);
  EXPECT_GT(chart.yAxis->range().upper, 7);
}

TEST(ChartPack, UndoZoomRestoresTheViewBeforeTheFirstZoomAndAlwaysReportsIt) {
  TChart chart;
  chart.resize(600, 400);
  // Fixed ranges, so that the numbers set below are the ones the zoom starts from.
  chart.BottomAxis().SetAutomatic(false);
  chart.LeftAxis().SetAutomatic(false);
  chart.BottomAxis().SetMinMax(0, 100);
  chart.LeftAxis().SetMinMax(0, 10);
  int undone = 0;
  QObject::connect(&chart, &TChart::undoZoomed, [&] { ++undone; });
  chart.UndoZoom();
  // Nothing was zoomed yet, but the signal comes all the same, so a listener can rely on it after
  // each undo.
  EXPECT_EQ(undone, 1);
  chart.ZoomPercent(105);
  chart.ZoomPercent(105);
  // 105 percent takes 5 percent off either side: 100 becomes 90, and 90 becomes 81.
  EXPECT_NEAR(chart.BottomAxis().Maximum() - chart.BottomAxis().Minimum(), 81, 1e-9);
  chart.UndoZoom();
  EXPECT_EQ(undone, 2);
  EXPECT_FALSE(chart.IsZoomed());
  EXPECT_EQ(chart.BottomAxis().Minimum(), 0);
  // One undo goes back over both zooms to 0 to 100, not to the 90 in between.
  EXPECT_EQ(chart.BottomAxis().Maximum(), 100);
  EXPECT_EQ(chart.LeftAxis().Maximum(), 10);
}

} // namespace
