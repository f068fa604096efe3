// Tests mode in the window against devices in memory: switching it on and off, the
// test tabs in view and chosen in every way, the indicator, clock, RTC RAM, relay and
// LED tests, the reset, the test timer's silences on a clock the test sets, and the
// frames the device sends meanwhile.
#include "tests/devtest_ui/DevtestUiSupport.h"

#include "devicelink/core/Commands.h"
#include "devicelink/core/Link.h"
#include "devicelink/core/LinkSession.h"
#include "devtest/core/DevtestCommands.h"
#include "devtest/core/TestProtocol.h"
#include "devtest/core/TestRules.h"
#include "devtest/forms/TestShape.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/ValueLabel.h"
#include "tests/support/AssistiveTool.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>

namespace {
using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

class TestsMode : public DevtestWindowTest {
protected:
  // Connected to a device on COM3, the device clock display left alone.
  TFMain &Connected(SimDeviceState state) {
    sim = &AddDevice(3, std::move(state));
    TFMain &w = Start();
    ConnectThrough(3);
    EXPECT_TRUE(Link().DeviceConnected);
    w.Timer1->stop();
    sim->clearRequests();
    return w;
  }

  // The last request as it went over the wire.
  Bytes LastWireFrame() const {
    const std::vector<SimRequest> sent = sim->requests();
    if (sent.empty()) return {};
    Bytes payload = sent.back().payload;
    return WireFrame(payload);
  }

  QString Protocol(TFMain &w) const { return ProtocolText(Link().CurrentDevice, w.Session.Results(), "STAMP"); }

  InMemoryDevice *sim = nullptr;
};
} // namespace

TEST_F(TestsMode, OnWithAnIndicatorBlanksItAndCountsTheLinkFromThere) {
  TFMain &w = Connected(TestModeIndicator(1234));
  const int narrow = w.centralWidget()->width();
  w.BitBtnStartTestMode->click();

  EXPECT_TRUE(main->Session.ModeOn);
  EXPECT_EQ(LastWireFrame(), (Bytes{0xC0, 0x00, 0x33, 0xD2, 0x04, 0x00, 0x05, 0x00, 0, 0, 0, 0, 0, 0x40, 0xC0}));
  EXPECT_TRUE(w.PanelTest->isVisibleTo(&w));
  EXPECT_TRUE(w.PageControl2->isVisibleTo(&w));
  EXPECT_FALSE(w.PageControl1->isVisibleTo(&w));
  EXPECT_EQ(w.centralWidget()->width(), narrow + w.PanelTest->width());
  EXPECT_EQ(w.BitBtnStartTestMode->text(), "Тесты <<");
  EXPECT_EQ(w.MenuDeviceTestStart->text(), "Останов тестов");
  EXPECT_TRUE(w.MenuFileCreate->isEnabled());
  EXPECT_FALSE(w.ButtonWriteNumber->isEnabled());
  EXPECT_FALSE(w.ButtonWriteDate->isEnabled());
  EXPECT_TRUE(w.Timer2->isActive());
  EXPECT_EQ(w.Timer2->timerType(), Qt::PreciseTimer);
  // Zeroed after the command: a protocol now reports no section run, RS232 included.
  EXPECT_EQ(Link().CurrentDevice.BytesSent, 0);
  const QString protocol = Protocol(w);
  EXPECT_EQ(protocol.count("не проводился"), 8) << protocol.toStdString();

  w.MenuDeviceTestStart->trigger(); // F2: off again
  EXPECT_FALSE(main->Session.ModeOn);
  EXPECT_FALSE(w.PanelTest->isVisibleTo(&w));
  EXPECT_EQ(w.centralWidget()->width(), narrow);
  EXPECT_EQ(w.BitBtnStartTestMode->text(), "Тесты >>");
  EXPECT_FALSE(w.MenuFileCreate->isEnabled());
  EXPECT_TRUE(w.ButtonWriteNumber->isEnabled());
  EXPECT_FALSE(w.Timer2->isActive());
}

TEST_F(TestsMode, OnWithAUnitSwitchesItsLedsOff) {
  TFMain &w = Connected(Unit(77, {{3, 0x80}, {9, 0x00}}));
  sim->state().ledBits = 3;
  w.BitBtnStartTestMode->click();
  EXPECT_EQ(LastWireFrame(), (Bytes{0xC0, 0x00, 0x3B, 0x4D, 0x00, 0x00, 0x01, 0x00, 0x00, 0xA1, 0xC0}));
  EXPECT_EQ(sim->state().ledBits, 0);
  EXPECT_TRUE(w.PageControl1->isVisibleTo(&w));
  EXPECT_FALSE(w.PageControl2->isVisibleTo(&w));

  // The LED test: each press toggles its LED on the device; leaving the tab puts both out.
  w.PageControl1->setCurrentWidget(w.TabSheet9);
  w.ButtonLampPusk->click();
  EXPECT_EQ(main->Session.State, tsLeds);
  EXPECT_TRUE(TFMain::Started(w.TabSheet9));
  QTest::mouseClick(w.ShapeLampGreen, Qt::LeftButton);
  EXPECT_EQ(sim->state().ledBits, 2);
  EXPECT_TRUE(w.ShapeLampGreen->Lit());
  QTest::mouseClick(w.ShapeLampRed, Qt::RightButton);
  EXPECT_EQ(sim->state().ledBits, 3);
  EXPECT_EQ(w.ShapeLampRed->accessibleDescription(), "горит");
  w.PageControl1->setCurrentWidget(w.TabSheet1);
  EXPECT_EQ(sim->state().ledBits, 0);
  EXPECT_EQ(main->Session.State, tsNone);
  EXPECT_FALSE(w.ShapeLampGreen->Lit());
}

TEST_F(TestsMode, SegmentShapesSendTheBitsTheirTagsName) {
  TFMain &w = Connected(TestModeIndicator(1234));
  w.BitBtnStartTestMode->click();
  w.ButtonStartInd->click();
  EXPECT_EQ(main->Session.State, tsIndicator);
  EXPECT_TRUE(TFMain::Started(w.TabSheet2));
  EXPECT_TRUE(w.Panel2->isVisibleTo(w.TabSheet2));
  ASSERT_EQ(w.IndicatorShapes.size(), 34u);

  QTest::mouseClick(w.IndicatorShapes.at(43), Qt::LeftButton); // segment c of the leftmost digit
  EXPECT_EQ(sim->state().indication, (std::array<std::uint8_t, 5>{0, 0, 0, 0x04, 0}));
  QTest::mouseClick(w.IndicatorShapes.at(52), Qt::LeftButton); // the lower lamp
  QTest::mouseClick(w.IndicatorShapes.at(18), Qt::LeftButton); // the point of the rightmost digit
  EXPECT_EQ(sim->state().indication, (std::array<std::uint8_t, 5>{0x80, 0, 0, 0x04, 0x02}));
  EXPECT_TRUE(w.IndicatorShapes.at(43)->Lit());
  EXPECT_FALSE(w.IndicatorShapes.at(44)->Lit());
  QTest::mouseClick(w.IndicatorShapes.at(43), Qt::LeftButton); // again: out
  EXPECT_EQ(sim->state().indication, (std::array<std::uint8_t, 5>{0x80, 0, 0, 0, 0x02}));
  EXPECT_EQ(w.IndicatorShapes.at(43)->objectName(), "Shape43");
  EXPECT_EQ(w.IndicatorShapes.at(51)->objectName(), "Shape1");

  w.CheckBoxIndOk->setChecked(true);
  EXPECT_TRUE(Protocol(w).contains("2. Тест индикаторов.\r\nИндикация исправна.\r\n"));
}

namespace {
// What the window shows of the indicator and the LEDs, read off the shapes.
TIndication PaintedSegments(TFMain &w) {
  TIndication bytes{};
  for (const auto &[tag, shape] : w.IndicatorShapes)
    if (shape->Lit()) ToggleIndicatorBit(bytes, tag);
  return bytes;
}
std::uint8_t PaintedLeds(TFMain &w) {
  return std::uint8_t((w.ShapeLampGreen->Lit() ? 2 : 0) | (w.ShapeLampRed->Lit() ? 1 : 0));
}
} // namespace

// Two clicks 150 ms apart, the device answering each 0x33 after 600 ms: the second
// comes while the first waits for its answer. The window never shows a segment the
// device was not sent, and the device gets both once the wait is over.
TEST_F(TestsMode, SegmentClickedDuringAWaitIsShownAsTheDeviceHasIt) {
  TFMain &w = Connected(TestModeIndicator(1234));
  w.BitBtnStartTestMode->click();
  w.ButtonStartInd->click();
  sim->setReplyUntil(SimReply::Delayed(600ms), ports.clock.Now() + 60s, 0x33);
  TIndication paintedThen{0xFF}, deviceThen{};
  During(150ms, [&] {
    QTest::mouseClick(w.IndicatorShapes.at(43), Qt::LeftButton);
    paintedThen = PaintedSegments(w);
    deviceThen = sim->state().indication;
  });
  QTest::mouseClick(w.IndicatorShapes.at(11), Qt::LeftButton);
  EXPECT_EQ(paintedThen, deviceThen);
  EXPECT_EQ(deviceThen, (TIndication{0x01, 0, 0, 0, 0}));
  ASSERT_TRUE(WaitServing([&] { return !Link().RequestBusy && !w.Session.Deferred.Pending(); }, 5000));
  EXPECT_EQ(sim->state().indication, (TIndication{0x01, 0, 0, 0x04, 0}));
  EXPECT_EQ(PaintedSegments(w), sim->state().indication);
  EXPECT_TRUE(boxes.empty());
}

// The LEDs of a ТРМД the same way (0x3B answered after 300 ms, clicks 100 ms apart).
TEST_F(TestsMode, LedClickedDuringAWaitIsShownAsTheDeviceHasIt) {
  TFMain &w = Connected(Unit(77, {{3, 0x00}}));
  w.BitBtnStartTestMode->click();
  w.PageControl1->setCurrentWidget(w.TabSheet9);
  w.ButtonLampPusk->click();
  sim->setReplyUntil(SimReply::Delayed(300ms), ports.clock.Now() + 60s, 0x3B);
  std::uint8_t paintedThen = 0xFF, deviceThen = 0;
  During(100ms, [&] {
    QTest::mouseClick(w.ShapeLampRed, Qt::LeftButton);
    paintedThen = PaintedLeds(w);
    deviceThen = sim->state().ledBits;
  });
  QTest::mouseClick(w.ShapeLampGreen, Qt::LeftButton);
  EXPECT_EQ(paintedThen, deviceThen);
  EXPECT_EQ(deviceThen, 2);
  ASSERT_TRUE(WaitServing([&] { return !Link().RequestBusy && !w.Session.Deferred.Pending(); }, 5000));
  EXPECT_EQ(sim->state().ledBits, 3);
  EXPECT_EQ(PaintedLeds(w), sim->state().ledBits);
}

// A relay switch asked for while the clock test's poll waits goes out once the poll
// is over; so does a start of the RTC RAM test.
TEST_F(TestsMode, CommandsAskedForDuringAWaitFollowIt) {
  TFMain &w = Connected(TestModeIndicator(1234));
  w.BitBtnStartTestMode->click();
  w.ButtonReleStart->click();
  w.Timer2->stop();
  sim->queueReply(SimReply::Delayed(250ms));
  During(100ms, [&] {
    w.ButtonReleOn->click();
    w.ButtonRAMStart->click();
  });
  TDateTime other = 0;
  ASSERT_EQ(ReadDeviceClock(Link().CurrentDevice, other, false), lrOk);
  EXPECT_FALSE(sim->state().relayOn);
  EXPECT_FALSE(TFMain::Started(w.TabSheet8)); // nothing of it shown yet
  ASSERT_TRUE(WaitServing([&] { return !w.Session.Deferred.Pending() && !Link().RequestBusy; }, 5000));
  EXPECT_TRUE(sim->state().relayOn);
  EXPECT_TRUE(TFMain::Started(w.TabSheet8));
  EXPECT_EQ(w.StaticTextRAMResult->text(), "ОЗУ RTC исправно");
  const std::vector<SimRequest> sent = sim->requests();
  ASSERT_GE(sent.size(), 3u);
  EXPECT_EQ(sent[sent.size() - 3].command(), 0x01);
  EXPECT_EQ(sent[sent.size() - 2].command(), 0x34);
  EXPECT_EQ(sent[sent.size() - 1].command(), 0x38);
}

TEST_F(TestsMode, ClockTestJudgesTheDeviceClockBetweenPolls) {
  TFMain &w = Connected(TestModeIndicator(1234));
  w.BitBtnStartTestMode->click();
  w.Timer2->stop(); // the test ticks it itself
  const auto moveClock = [this](int seconds) {
    SetSimDeviceClock(sim->state(), SimDeviceClock(sim->state()) + seconds / 86400.0);
  };

  w.ButtonTimeStartClick();
  EXPECT_EQ(main->Session.State, tsClock);
  EXPECT_EQ(main->Session.DeviceClock.RunState, crsStarted);
  EXPECT_TRUE(w.Timer2->isActive()); // the command started it again
  w.Timer2->stop();
  EXPECT_EQ(sim->requests().back().payload, (Bytes{0x37, 0xD2, 0x04, 0, 0x01, 0, 0x01}));

  w.Timer2Timer(); // the first poll after a start gives no verdict
  EXPECT_FALSE(w.StaticTextTestTime->text().isEmpty());
  EXPECT_EQ(w.StaticTextTestTimeRes->text(), "");
  moveClock(1);
  w.Timer2Timer();
  EXPECT_EQ(w.StaticTextTestTimeRes->text(), "Часы исправны");
  EXPECT_EQ(SpokenText(w.StaticTextTestTimeRes), "Часы исправны");

  // A poll served while another request waits is refused: it judges nothing and the
  // display keeps its reading.
  const QString shownTime = w.StaticTextTestTime->text();
  sim->queueReply(SimReply::Delayed(200ms));
  QTimer::singleShot(0, [&] { w.Timer2Timer(); });
  TDateTime other = 0;
  ASSERT_EQ(ReadDeviceClock(Link().CurrentDevice, other, false), lrOk);
  w.Timer2->stop();
  EXPECT_EQ(w.StaticTextTestTime->text(), shownTime);
  EXPECT_EQ(w.StaticTextTestTimeRes->text(), "Часы исправны");
  moveClock(1);
  w.Timer2Timer();
  EXPECT_EQ(w.StaticTextTestTimeRes->text(), "Часы исправны");

  // The device's clock stops while the program thinks it runs.
  SetSimClockRunning(sim->state(), false);
  w.Timer2Timer();
  w.Timer2Timer();
  EXPECT_EQ(w.StaticTextTestTimeRes->text(), "Часы не исправны");

  // Stopped by the test: standing is right, and the first poll after the command judges nothing.
  w.ButtonTimeOff->click();
  w.Timer2->stop();
  EXPECT_EQ(main->Session.DeviceClock.RunState, crsStopped);
  EXPECT_TRUE(sim->state().clockStoppedAt.has_value());
  w.Timer2Timer();
  EXPECT_EQ(w.StaticTextTestTimeRes->text(), "Часы не исправны");
  w.Timer2Timer();
  EXPECT_EQ(w.StaticTextTestTimeRes->text(), "Часы исправны");
  EXPECT_TRUE(Protocol(w).contains("3. Тест часов RTC.\r\nЧасы исправны\r\n"));
}

TEST_F(TestsMode, RtcRamFailuresGoIntoTheProtocol) {
  TFMain &w = Connected(TestModeIndicator(1234));
  sim->state().rtcRamFaults = {false, true, false, true};
  w.BitBtnStartTestMode->click();
  const bool timerWasOn = w.Timer2->isActive();
  w.ButtonRAMStart->click();
  EXPECT_EQ(w.Timer2->isActive(), timerWasOn); // left as it was
  EXPECT_EQ(main->Session.State, tsNone);
  EXPECT_EQ(w.MemoRAMResult->toPlainText(), "Запись байта 55h - ОК\nЗапись байта AAh - Ошибка\n"
                                            "Запись байта 00h - ОК\nЗапись байта FFh - Ошибка");
  EXPECT_EQ(w.StaticTextRAMResult->text(), "ОЗУ RTC не исправно");
  EXPECT_TRUE(Protocol(w).contains("4. Тест ОЗУ RTC.\r\nЗапись байта AAh - Ошибка\r\nЗапись байта FFh - Ошибка\r\n"
                                   "ОЗУ RTC не исправно\r\n\r\n"))
      << Protocol(w).toStdString();

  // A failed run leaves the memo empty and the verdict as it was.
  sim->queueReply(SimReply::WrongChecksum(), 3);
  w.ButtonRAMStart->click();
  EXPECT_EQ(w.MemoRAMResult->toPlainText(), "");
  EXPECT_EQ(w.StaticTextRAMResult->text(), "ОЗУ RTC не исправно");
  EXPECT_EQ(BoxesSaying("Ошибка при передаче данных"), 1);
}

TEST_F(TestsMode, RelaySwitchesOnTheDevice) {
  TFMain &w = Connected(TestModeIndicator(1234));
  w.BitBtnStartTestMode->click();
  w.ButtonReleStart->click();
  EXPECT_EQ(main->Session.State, tsRelay);
  EXPECT_TRUE(w.ButtonReleOn->isVisibleTo(w.TabSheet4));
  w.ButtonReleOn->click();
  EXPECT_TRUE(sim->state().relayOn);
  w.ButtonReleOff->click();
  EXPECT_FALSE(sim->state().relayOn);
  w.CheckBoxReleOn->setChecked(true);
  EXPECT_TRUE(Protocol(w).contains("5. Тест реле.\r\nРеле включается.\r\nРеле не выключается.\r\n"));
}

TEST_F(TestsMode, ResetKeepsWhatItMustAndForgetsTheRest) {
  TFMain &w = Connected(TestModeIndicator(1234));
  w.BitBtnStartTestMode->click();
  w.ButtonStartInd->click();
  w.CheckBoxIndOk->setChecked(true);
  QTest::mouseClick(w.IndicatorShapes.at(11), Qt::LeftButton);
  w.ButtonTimeStartClick();
  w.Timer2Timer();
  SetSimDeviceClock(sim->state(), SimDeviceClock(sim->state()) + 1 / 86400.0);
  w.Timer2Timer();
  const QString clockShown = w.StaticTextTestTime->text();
  w.ButtonRAMStart->click();
  w.ButtonReleStart->click();
  w.CheckBoxReleOn->setChecked(true);

  w.ButtonClear->click();
  EXPECT_EQ(main->Session.State, tsNone);
  EXPECT_EQ(main->Session.DeviceClock.RunState, crsNone);
  EXPECT_FALSE(w.Timer2->isActive());
  for (QWidget *sheet : {w.TabSheet2, w.TabSheet3, w.TabSheet8, w.TabSheet4}) EXPECT_FALSE(TFMain::Started(sheet));
  EXPECT_FALSE(w.CheckBoxIndOk->isChecked());
  EXPECT_FALSE(w.CheckBoxReleOn->isChecked());
  EXPECT_FALSE(w.Panel2->isVisibleTo(w.TabSheet2));
  EXPECT_FALSE(w.ButtonTimeOn->isVisibleTo(w.TabSheet3));
  EXPECT_EQ(sim->state().indication, (std::array<std::uint8_t, 5>{}));
  // Kept: the clock test's texts, the RTC RAM verdict and its (emptied) memo.
  EXPECT_EQ(w.StaticTextTestTime->text(), clockShown);
  EXPECT_EQ(w.StaticTextTestTimeRes->text(), "Часы исправны");
  EXPECT_EQ(w.StaticTextRAMResult->text(), "ОЗУ RTC исправно");
  EXPECT_TRUE(w.MemoRAMResult->isVisibleTo(w.TabSheet8));
  EXPECT_EQ(w.MemoRAMResult->toPlainText(), "");
}

TEST_F(TestsMode, MemoryTestLocksTestsModeResetAndDisconnect) {
  TFMain &w = Connected(TestModeIndicator(1234));
  w.BitBtnStartTestMode->click();
  main->Session.State = tsMemory;
  boxes.clear();
  w.BitBtnStartTestMode->click();
  w.ButtonClear->click();
  w.ButtonDeconnect->click();
  EXPECT_EQ(BoxesSaying("Дождитесь окончания теста памяти"), 3);
  EXPECT_TRUE(main->Session.ModeOn);
  EXPECT_EQ(main->Session.State, tsMemory);
  EXPECT_TRUE(Link().DeviceConnected);
  main->Session.State = tsNone;
}

// Every test tab of either kind, and the tick of every test run, are in view at once in
// the window of 664 pixels.
TEST_F(TestsMode, EveryTabAndItsTickAreInView) {
  const struct {
    SimDeviceState device;
    TPageControl *TFMain::*pages;
    QStringList captions;
  } kinds[] = {
      {TestModeIndicator(1234), &TFMain::PageControl2,
       {"Тест индикаторов", "Тест часов RTC", "Тест ОЗУ RTC", "Тест реле", "Тест памяти", "Тест АЦП",
        "Тест микросхемы термометра"}},
      {Unit(77, {{3, 0x80}}), &TFMain::PageControl1, {"Тест памяти", "Тест светодиодов"}},
  };
  // The tick is drawn green; any clearly green pixel is part of it.
  const auto tickPixels = [](const QImage &image, const QRect &within) {
    int n = 0;
    for (int y = within.top(); y <= within.bottom(); ++y)
      for (int x = within.left(); x <= within.right(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.green() > 90 && c.green() > 2 * c.red() && c.green() > 2 * c.blue()) ++n;
      }
    return n;
  };
  for (const auto &kind : kinds) {
    SCOPED_TRACE(kind.captions.size());
    TFMain &w = Connected(kind.device);
    w.show();
    w.BitBtnStartTestMode->click();
    EXPECT_EQ(w.centralWidget()->width(), 664);
    TPageControl *pages = w.*kind.pages;
    TMultiLineTabBar *bar = pages->tabBar();
    ASSERT_EQ(pages->count(), kind.captions.size());
    const QRect panel = w.PanelTest->rect();

    const QImage before = w.PanelTest->grab().toImage();
    for (int i = 0; i < pages->count(); ++i) {
      TFMain::SetStarted(pages->widget(i), true);
      EXPECT_EQ(tickPixels(before, bar->tabRect(i).translated(bar->mapTo(w.PanelTest, QPoint()))), 0) << i;
    }
    const QImage ticked = w.PanelTest->grab().toImage();
    for (int i = 0; i < pages->count(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(pages->tabText(i), kind.captions[i]);
      const QRect tab = bar->tabRect(i).translated(bar->mapTo(w.PanelTest, QPoint()));
      const QRect tick = bar->tabMarkRect(i).translated(bar->mapTo(w.PanelTest, QPoint()));
      EXPECT_TRUE(bar->rect().contains(bar->tabRect(i)));
      EXPECT_TRUE(panel.contains(tab));
      EXPECT_TRUE(tab.contains(tick));
      EXPECT_GT(tickPixels(ticked, tick), 10);
      // The caption is not cut short.
      EXPECT_GE(bar->tabRect(i).width(), bar->fontMetrics().horizontalAdvance(kind.captions[i]) + tick.width());
      QAccessibleInterface *face = QAccessible::queryAccessibleInterface(bar)->child(i);
      EXPECT_EQ(face->text(QAccessible::Name), kind.captions[i]);
      EXPECT_EQ(face->text(QAccessible::Description), "тест выполнялся");
    }
    // Below the tabs, the pages keep room for what they show.
    EXPECT_GE(pages->pageSize().height(), 250);
    Stop();
  }
}

// A tab is chosen by a click, by the keyboard and by an assistive tool's Press, and
// leaving the converter's tab in any of these ways stops its frames.
TEST_F(TestsMode, ATabIsChosenByClickKeyboardAndAssistiveTool) {
  SimDeviceState device = TestModeIndicator(1234);
  device.testSecond = 20ms;
  TFMain &w = Connected(device);
  w.show();
  w.BitBtnStartTestMode->click();
  TMultiLineTabBar *bar = w.PageControl2->tabBar();
  QAccessibleInterface *tabs = QAccessible::queryAccessibleInterface(bar);
  const int converter = w.PageControl2->indexOf(w.TabSheet6);
  const std::function<void(int)> ways[] = {
      [&](int index) { QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center()); },
      [&](int index) {
        const Qt::Key key = index > w.PageControl2->currentIndex() ? Qt::Key_Right : Qt::Key_Left;
        while (w.PageControl2->currentIndex() != index && w.PageControl2->currentIndex() >= 0) {
          const int was = w.PageControl2->currentIndex();
          QTest::keyClick(bar, key);
          if (w.PageControl2->currentIndex() == was) break;
        }
      },
      [&](int index) { DoAccessibleAction(tabs->child(index), QAccessibleActionInterface::pressAction()); },
  };
  for (const auto &choose : ways) {
    choose(converter);
    ASSERT_EQ(w.PageControl2->currentWidget(), w.TabSheet6);
    EXPECT_TRUE(w.TabSheet6->isVisible());
    w.ButtonADCStart->click();
    ASSERT_EQ(main->Session.State, tsConverter);
    sim->clearRequests();
    choose(converter - 1);
    EXPECT_EQ(w.PageControl2->currentWidget(), w.TabSheet5);
    EXPECT_EQ(main->Session.State, tsNone);
    EXPECT_EQ(sim->requests().front().payload, (Bytes{0x39, 0xD2, 0x04, 0x00, 0x01, 0x00, 0x00}));
  }
}

// While a memory test runs no other tab can be chosen, in any way; its own stays.
TEST_F(TestsMode, NoOtherTabIsChosenWhileTheMemoryTestRuns) {
  SimDeviceState device = TestModeIndicator(1234);
  device.memoryTest.every = 1ms;
  device.memoryTest.stopAfterPage = 20; // then silent: the test runs until the end of this one
  TFMain &w = Connected(device);
  w.show();
  w.BitBtnStartTestMode->click();
  w.Session.Clock = [] { return 40000.5; }; // no silence ends it
  w.PageControl2->setCurrentWidget(w.TabSheet5);
  w.ButtonMemoryStart->click();
  ASSERT_EQ(main->Session.State, tsMemory);
  TMultiLineTabBar *bar = w.PageControl2->tabBar();
  const int memory = w.PageControl2->indexOf(w.TabSheet5);
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(0).center());
  for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End}) QTest::keyClick(bar, key);
  QTest::keyClick(w.MemoMemory, Qt::Key_Tab, Qt::ControlModifier);
  QAccessibleInterface *tabs = QAccessible::queryAccessibleInterface(bar);
  for (int i = 0; i < w.PageControl2->count(); ++i) {
    DoAccessibleAction(tabs->child(i), QAccessibleActionInterface::pressAction());
    EXPECT_EQ(tabs->child(i)->state().disabled, i != memory) << i;
  }
  EXPECT_EQ(w.PageControl2->currentIndex(), memory);
  EXPECT_EQ(main->Session.State, tsMemory);
  main->Session.State = tsNone;
}

// The test timer goes by the time the test sets: a silent streamed test ends after
// its limit, and not a millisecond before.
TEST_F(TestsMode, SilentStreamEndsAfterItsLimit) {
  TFMain &w = Connected(TestModeIndicator(1234));
  w.BitBtnStartTestMode->click();
  TDateTime now = 40000.5;
  w.Session.Clock = [&now] { return now; };
  main->Session.LastFrameTime = now;
  main->Session.State = tsMemory;
  Link().CurrentDevice.BadPackets = 0;
  boxes.clear();

  now += 5000 / 86400000.0;
  w.Timer2Timer();
  EXPECT_EQ(main->Session.State, tsMemory);
  EXPECT_TRUE(boxes.empty());
  now += 2 / 86400000.0;
  w.Timer2Timer();
  EXPECT_EQ(main->Session.State, tsNone);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Нет связи с прибором");
  EXPECT_EQ(boxes[0].caption, "Ошибка");
  EXPECT_EQ(Link().CurrentDevice.BadPackets, 1);
  EXPECT_TRUE(w.Timer2->isActive());
}

// Frames the device sends on its own while tests mode is on: one with the error bit
// counts a bad packet and marks a memory test failed; others not for the running test
// are dropped.
TEST_F(TestsMode, ErrorFrameCountsABadPacket) {
  TFMain &w = Connected(TestModeIndicator(1234));
  w.BitBtnStartTestMode->click();
  w.Timer2->stop();
  TDateTime now = 40000.5;
  w.Session.Clock = [&now] { return now; };
  Link().CurrentDevice.BadPackets = 0;
  main->Session.Memory.Failures = 0;
  sim->sendRaw(WireFrame({0x76, 0xD2, 0x04, 0x00, 0x04, 0x00, 0x01, 0x00, 0xFF, 0x00}), ports.clock.Now());
  sim->sendRaw(WireFrame({0x0C, 0xD2, 0x04, 0x00, 0x00, 0x00}), ports.clock.Now()); // a converter frame, no converter test
  ASSERT_TRUE(PassUntil([] { return Link().CurrentDevice.BadPackets == 1; }, 3s));
  EXPECT_EQ(main->Session.Memory.Failures, 2);
  EXPECT_EQ(main->Session.LastFrameTime, now);
  EXPECT_TRUE(PassUntil([&] { return Link().CurrentDevice.BytesReceived >= 2 * 12; }, 3s));
  EXPECT_EQ(Link().CurrentDevice.BadPackets, 1);
}

// The test timer itself polls a running clock at each tick, a device second apart.
TEST_F(TestsMode, TimerJudgesARunningClockOnItsOwn) {
  TFMain &w = Connected(TestModeIndicator(1234));
  w.BitBtnStartTestMode->click();
  w.PageControl2->setCurrentWidget(w.TabSheet3);
  w.ButtonTimeStart->click();
  for (int tick = 0; tick < 5 && w.StaticTextTestTimeRes->text().isEmpty(); ++tick) {
    SetSimDeviceClock(sim->state(), SimDeviceClock(sim->state()) + 1 / 86400.0);
    Tick(w.Timer2);
  }
  ASSERT_FALSE(w.StaticTextTestTimeRes->text().isEmpty());
  EXPECT_EQ(w.StaticTextTestTimeRes->text(), "Часы исправны");
  EXPECT_TRUE(w.StaticTextTestTime->isVisibleTo(w.TabSheet3));
}
