// The report's preview window, and printing with no printer on the system.
#include "tests/viewer_ui/ReportUiSupport.h"

#include "tests/support/AssistiveTool.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/Screenshots.h"
#include "viewer/forms/ProgramWindows.h"

#include <QToolBar>
#include <QToolButton>
#include <map>

namespace {
// Before anything in this program asks for a printer: the system has none.
[[maybe_unused]] const bool kNoServer = (UseNoPrintServer(), true);
} // namespace

using ReportPreviewWindow = ReportWindowTest;

// Zoom values are not written out as numbers, since they depend on the size of the screen; the
// test reads the zoom once and holds the status panel and a second fit to it.
TEST_F(ReportPreviewWindow, OpensMaximisedBesideTheMainWindowFittedToTheWholePage) {
  TFMain &w = StartShowing(TenMinutesFile);
  TFPreview &p = Preview();
  EXPECT_EQ(p.windowTitle(), "Просмотр");
  EXPECT_TRUE(p.isVisible());
  EXPECT_TRUE(p.isWindow());
  EXPECT_TRUE(p.windowState() & Qt::WindowMaximized);
  EXPECT_EQ(p.windowModality(), Qt::NonModal);
  EXPECT_TRUE(w.isEnabled());

  // The report's one page, landscape by default.
  ASSERT_EQ(p.Report().Pages.size(), 1);
  EXPECT_TRUE(p.Report().Layout.Landscape);
  EXPECT_EQ(p.StatusBar1->PanelText(1), "Страница 1 из 1");
  // The page fits the maximised window, and the status says by how much.
  EXPECT_TRUE(WaitServing([&] { return p.QRPreview1->width() > 600; }));
  // The width shows only that the window has grown; events still queued are served before the zoom
  // is read, so that it belongs to the final size.
  ProcessMessages();
  const int fitted = p.QRPreview1->Zoom();
  EXPECT_EQ(p.StatusBar1->PanelText(0), QString::number(fitted) + "%");
  // A second fit must change nothing, which shows that the preview opened at the whole-page zoom.
  p.QRPreview1->ZoomToFit();
  ProcessMessages();
  EXPECT_EQ(p.QRPreview1->Zoom(), fitted);

  // The tool bar in its order, separators after print, zoom-out and last page.
  QStringList bar;
  // The walk goes over actions because a separator has no tool button; it becomes "|", so one list
  // comparison covers the order and the grouping together.
  for (QAction *item : p.ToolBar1->actions()) {
    if (item->isSeparator()) {
      bar << "|";
      continue;
    }
    auto *button = qobject_cast<QToolButton *>(p.ToolBar1->widgetForAction(item));
    ASSERT_NE(button, nullptr);
    bar << button->toolTip();
    // A button with a caption is announced by it, one with only a picture by its tool tip.
    EXPECT_EQ(button->accessibleName(), button->text().isEmpty() ? button->toolTip() : button->text());
  }
  EXPECT_EQ(bar, QStringList({"Вывод на печать", "|", "Страница целиком", "По ширине страницы", "100%", "Увеличить",
                              "Уменьшить", "|", "На первую страницу", "Предыдущая страница", "Следующая страница",
                              "На последнюю страницу", "|", "Выход"}));
  EXPECT_EQ(p.ButtonClose->text(), "Закрыть");
  EXPECT_EQ(p.ButtonClose->width(), 70);
  EXPECT_TRUE(p.ToolButtonZoomWidth->isCheckable());
  EXPECT_TRUE(p.ToolButtonZoom100->isCheckable());
  EXPECT_EQ(p.StatusBar1->Panel(0)->accessibleName(), p.StatusBar1->PanelText(0));
}

TEST_F(ReportPreviewWindow, ZoomButtonsStepByTenWithinTheControlsLimitsAndPagesStayWithinTheReport) {
  StartShowing(TenMinutesFile);
  TFPreview &p = Preview();
  // The button is a pointer to member, so the table names it without a window and p.*c.button
  // finds it later.
  struct Case {
    int zoom;
    QToolButton *TFPreview::*button;
    int shown;
  };
  // A step up from 495 gives 505, while 500 stays put: the upper limit does not cut short a step
  // begun below it. Downwards 15 gives 5, but 10 and 5 stay, as the step would reach 0 or -5.
  const std::vector<Case> cases = {
      {500, &TFPreview::ToolButtonZoomIn, 500}, {495, &TFPreview::ToolButtonZoomIn, 505},
      {490, &TFPreview::ToolButtonZoomIn, 500}, {10, &TFPreview::ToolButtonZoomOut, 10}, // 0 is refused
      {20, &TFPreview::ToolButtonZoomOut, 10},  {15, &TFPreview::ToolButtonZoomOut, 5},
      {5, &TFPreview::ToolButtonZoomOut, 5},    {300, &TFPreview::ToolButtonZoom100, 100},
  };
  for (const Case &c : cases) {
    // Setting the zoom on the control makes each case independent of the one before.
    p.QRPreview1->SetZoom(c.zoom);
    (p.*c.button)->click();
    EXPECT_EQ(p.QRPreview1->Zoom(), c.shown) << c.zoom << " " << (p.*c.button)->toolTip().toStdString();
    EXPECT_EQ(p.StatusBar1->PanelText(0), QString::number(c.shown) + "%");
  }
  p.ToolButtonZoomFit->click();
  const int fitted = p.QRPreview1->Zoom();
  EXPECT_EQ(p.StatusBar1->PanelText(0), QString::number(fitted) + "%");
  p.ToolButtonZoomWidth->click(); // a landscape page in a landscape window: the width is the limit
  // Fitting the whole page has to satisfy the height as well as the width, so fitting the width
  // alone can never give a smaller zoom.
  EXPECT_GE(p.QRPreview1->Zoom(), fitted);

  for (QToolButton *b : {p.ToolButtonForward, p.ToolButtonLast, p.ToolButtonBack, p.ToolButtonFirst}) {
    // With a single page the number cannot change, so the panel is emptied first; the text seen
    // after the click must have been written by that click.
    p.StatusBar1->SetPanelText(1, QString());
    b->click();
    EXPECT_EQ(p.QRPreview1->PageNumber(), 1) << b->toolTip().toStdString();
    EXPECT_EQ(p.StatusBar1->PanelText(1), "Страница 1 из 1") << b->toolTip().toStdString();
  }
}

// An assistive tool's Toggle flips a check-style zoom button without clicking it: the
// zoom follows all the same, pressed and released, as it follows a click.
TEST_F(ReportPreviewWindow, TheCheckStyleZoomButtonsFollowAnAssistiveToolsToggle) {
  StartShowing(TenMinutesFile);
  TFPreview &p = Preview();
  p.QRPreview1->ZoomToWidth();
  const int width = p.QRPreview1->Zoom();
  // The width zoom depends on the window and is measured here. If it happened to be 100, the two
  // buttons could not be told apart.
  ASSERT_NE(width, 100);
  const struct {
    QToolButton *TFPreview::*button;
    int shown;
  } buttons[] = {{&TFPreview::ToolButtonZoom100, 100}, {&TFPreview::ToolButtonZoomWidth, width}};
  for (const auto &b : buttons) {
    QToolButton *button = p.*b.button;
    SCOPED_TRACE(button->toolTip().toStdString());
    // The first toggle must leave the button checked and the second unchecked, so each button has
    // to start unchecked. The zoom goes back to 300 before each toggle, so that an ignored one
    // shows.
    for (const bool pressed : {true, false}) {
      p.QRPreview1->SetZoom(300);
      ASSERT_TRUE(ToggleAsAssistiveTool(button));
      EXPECT_EQ(button->isChecked(), pressed);
      EXPECT_EQ(p.QRPreview1->Zoom(), b.shown) << pressed;
      EXPECT_EQ(p.StatusBar1->PanelText(0), QString::number(b.shown) + "%") << pressed;
    }
    // An ordinary click after the two toggles must still lead to the same zoom.
    p.QRPreview1->SetZoom(300);
    button->click();
    EXPECT_EQ(p.QRPreview1->Zoom(), b.shown);
  }
}

TEST_F(ReportPreviewWindow, ClosedPreviewsFreeThemselvesAndTheProgramsEndFreesEveryWindowOnce) {
  MakeDataFolder();
  CreateProgramWindows();
  std::map<QObject *, int> freed;
  // Guarded pointers turn null when their window is deleted, so they can be asked about windows
  // that are gone.
  std::vector<QPointer<TFPreview>> made;
  // Call this straight after a preview is made, while FPreview still points to it. The handler
  // writes to the local map, so the windows must be destroyed before the test returns.
  const auto track = [&] {
    made.emplace_back(FPreview.data());
    QObject::connect(FPreview.data(), &QObject::destroyed, [&freed](QObject *o) { ++freed[o]; });
  };
  track(); // the one made at start

  FMain->MenuFilePreviewClick();
  track();
  made.back()->ButtonClose->click();
  // The event loop is served until the window has been deleted, as close alone need not delete it
  // on the spot.
  ASSERT_TRUE(WaitServing([&] { return made.back().isNull(); }));
  EXPECT_TRUE(FPreview.isNull());

  FMain->MenuFilePreviewClick();
  track();
  made.back()->close(); // the window's close box
  ASSERT_TRUE(WaitServing([&] { return made.back().isNull(); }));

  FMain->MenuFilePreviewClick(); // left open behind the next one
  track();
  FMain->MenuFilePreviewClick(); // left open as the last one made
  track();
  // FPreview knows only the newest preview, so the open one behind it must be freed at the end
  // without its help.
  EXPECT_EQ(FPreview.data(), made.back().data());

  DestroyProgramWindows();
  EXPECT_EQ(FMain, nullptr);
  EXPECT_EQ(FRep, nullptr);
  // Five windows were tracked: the one from the start, two closed by hand and two left open. Each
  // must have reported its destruction exactly once.
  EXPECT_EQ(freed.size(), made.size());
  for (const auto &[window, count] : freed) EXPECT_EQ(count, 1);
  for (const QPointer<TFPreview> &p : made) EXPECT_TRUE(p.isNull());
}

TEST_F(ReportPreviewWindow, WithNoPrinterPrintingSaysSoAndNothingCountsAsPrinted) {
  TFMain &w = StartShowing(TenMinutesFile);
  w.MenuFilePrint->trigger();
  // An assertion, because the next lines index the list and must not run on an empty one. The list
  // keeps growing through the test, hence 2 after the second attempt.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Принтер по умолчанию не найден. Отчет не напечатан.");
  EXPECT_EQ(boxes[0].caption, "Печать");
  EXPECT_EQ(boxes[0].flags, MB_OK | MB_ICONWARNING);

  TFPreview &p = Preview();
  // A zoom other than 100, so that the 100 found below can only come from the print button. It
  // stays even though nothing was printed.
  p.QRPreview1->SetZoom(40);
  p.ToolButtonPrint->click();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, boxes[0].text);
  EXPECT_EQ(p.QRPreview1->Zoom(), 100); // set before printing
  EXPECT_TRUE(p.isVisible());
}

TEST_F(ReportPreviewWindow, Screenshots) {
  if (ShotFolder().isEmpty()) GTEST_SKIP() << "set KALVERO_SCREENSHOT_DIR to write the pictures";
  QDir().mkpath(ShotFolder());
  StartShowing(TenMinutesFile);
  for (const auto &[orientation, name] : {std::pair{0, "preview-portrait"}, std::pair{1, "preview-landscape"}}) {
    // Set before the preview opens, so that its report is made with this orientation: 0 is
    // portrait, 1 landscape.
    ProgramSettings.Orientation = orientation;
    TFPreview &p = Preview();
    // The preview opens maximised; a normal window of fixed size keeps the pictures independent of
    // the screen. The fit comes after the resize, so that it is worked out for the new size.
    p.showNormal();
    p.resize(1000, 720);
    p.ToolButtonZoomFit->click();
    SaveShot(&p, name);
    p.close();
  }
}
