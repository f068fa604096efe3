// The memory test of both device kinds in the window against the stream of a device in
// memory: its lines, progress and verdict, the lock while it runs, the end that only
// the last page written with FFh brings, and the silence that interrupts it, on a
// clock the test sets.
#include "tests/devtest_ui/DevtestUiSupport.h"

#include "devicelink/core/LinkSession.h"
#include "devtest/core/TestProtocol.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/ValueLabel.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

using namespace std::chrono_literals;

namespace {
constexpr double MsPerDay = 86400000.0;

class MemoryTestWindow : public DevtestWindowTest {
protected:
  // Connected to the device on COM3 in tests mode, the test timer on the test's clock.
  TFMain &InTestsMode(SimDeviceState state) {
    state.memoryTest.every = 1ms;
    sim = &AddDevice(3, std::move(state));
    TFMain &w = Start();
    ConnectThrough(3);
    EXPECT_TRUE(Link().DeviceConnected);
    w.Timer1->stop();
    w.Session.Clock = [this] { return now; };
    w.BitBtnStartTestMode->click();
    return w;
  }

  // The memory tab's controls of the connected kind.
  struct Tab {
    QWidget *sheet;
    QPushButton *start;
    QPlainTextEdit *memo;
    TValueLabel *result;
    QProgressBar *progress;
    TPageControl *pages;
    int lastPage;
  };
  static Tab MemoryTabOf(TFMain &w, int kind) {
    if (kind == 2) return {w.TabSheet1, w.ButtonMemoryStart1, w.MemoMemory1, w.StaticTextMemoryRes1, w.ProgressBar2, w.PageControl1, 4092};
    return {w.TabSheet5, w.ButtonMemoryStart, w.MemoMemory, w.StaticTextMemoryRes, w.ProgressBar1, w.PageControl2, 1023};
  }
  Tab Started(TFMain &w, int kind) {
    const Tab tab = MemoryTabOf(w, kind);
    tab.pages->setCurrentWidget(tab.sheet);
    tab.start->click();
    return tab;
  }

  // Its page control is locked: no other tab can be chosen; its own page stays usable.
  static bool Locked(const Tab &tab) {
    bool othersOff = true, anyOff = false;
    for (int i = 0; i < tab.pages->count(); ++i) {
      const bool off = !tab.pages->isTabEnabled(i);
      anyOff = anyOff || off;
      if (i != tab.pages->indexOf(tab.sheet)) othersOff = othersOff && off;
    }
    EXPECT_TRUE(!anyOff || othersOff) << "only some tabs locked";
    EXPECT_TRUE(tab.memo->isEnabled());
    return anyOff;
  }

  static QStringList Lines(const Tab &tab) { return tab.memo->toPlainText().split('\n', Qt::SkipEmptyParts); }

  // The device's frames come in on the test clock until the test has ended.
  bool WaitForEnd(std::chrono::milliseconds within = 30s) {
    return PassUntil([this] { return main->Session.State == tsNone; }, within);
  }

  static std::vector<std::uint8_t> Step(int page, std::uint8_t written, std::uint8_t flag = 0) {
    return AnswerPayload({0x36, {std::uint8_t(page & 0xFF), std::uint8_t(page >> 8), written, flag}}, 1234);
  }

  QString Protocol(TFMain &w) const { return ProtocolText(Link().CurrentDevice, w.Session.Results(), "STAMP"); }

  InMemoryDevice *sim = nullptr;
  TDateTime now = 40000.5;
};

TEST_F(MemoryTestWindow, EveryPageOfEitherKindAndTheLockWhileItRuns) {
  struct Case {
    SimDeviceState device;
    int kind;
    const char *section; // the protocol's memory section
  } cases[] = {
      {TestModeIndicator(1234), 1, "6. Тест памяти.\r\nПамять исправна\r\n\r\n"},
      {Unit(1234, {{17, 0x00}}), 2, "2. Тест памяти.\r\nПамять исправна\r\n\r\n"},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.kind);
    TFMain &w = InTestsMode(c.device);
    sim->clearRequests();
    const Tab tab = Started(w, c.kind);
    ASSERT_GE(sim->requestCount(), 1u);
    EXPECT_EQ(sim->requests()[0].payload, (std::vector<std::uint8_t>{0x35, 0xD2, 0x04, 0x00, 0x00, 0x00}));
    EXPECT_EQ(main->Session.State, c.kind == 1 ? tsMemory : tsUnitMemory);
    EXPECT_TRUE(TFMain::Started(tab.sheet));
    EXPECT_FALSE(tab.start->isEnabled());
    EXPECT_TRUE(Locked(tab));
    EXPECT_TRUE(tab.progress->isVisibleTo(tab.sheet));
    EXPECT_EQ(tab.progress->maximum(), tab.lastPage);

    // Every action that would end it is refused while it runs.
    boxes.clear();
    w.BitBtnStartTestMode->click();
    w.ButtonClear->click();
    w.ButtonDeconnect->click();
    w.MenuDeviceConnectClick();
    EXPECT_FALSE(w.close());
    EXPECT_EQ(BoxesSaying("Дождитесь окончания теста памяти"), 5);
    EXPECT_EQ(boxes.size(), 5u);
    EXPECT_TRUE(main->Session.ModeOn);
    EXPECT_TRUE(Link().DeviceConnected);

    ASSERT_TRUE(WaitForEnd());
    const QStringList lines = Lines(tab);
    ASSERT_EQ(lines.size(), tab.lastPage + 1);
    EXPECT_EQ(lines.front(), "страница    0: запись байта FFh - OK");
    EXPECT_EQ(lines.back(), QStringLiteral("страница %1: запись байта FFh - OK").arg(tab.lastPage));
    EXPECT_EQ(tab.result->text(), "Память исправна");
    EXPECT_EQ(main->Session.Memory.Page, tab.lastPage);
    EXPECT_TRUE(tab.start->isEnabled());
    EXPECT_FALSE(Locked(tab));
    EXPECT_EQ(tab.progress->value(), 0);
    EXPECT_EQ(boxes.size(), 5u);
    EXPECT_TRUE(Protocol(w).contains(c.section));

    // Now tests mode goes off, and the reset hides the tab's results.
    w.BitBtnStartTestMode->click();
    EXPECT_FALSE(main->Session.ModeOn);
    EXPECT_FALSE(tab.memo->isVisibleTo(tab.sheet));
    EXPECT_FALSE(tab.progress->isVisibleTo(tab.sheet));
    EXPECT_EQ(tab.memo->toPlainText(), "");
    EXPECT_EQ(tab.result->text(), "");
    Stop();
  }
}

// One failing write, or one frame with the error bit while every line reads "OK":
// the memory is not sound.
TEST_F(MemoryTestWindow, APageErrorOrAnErrorFrameFailsIt) {
  struct Case {
    bool errorBit;
    QStringList errorLines;
    int lines;
  } cases[] = {
      {false, {"страница  700: запись байта FFh - Ошибка"}, 1024},
      {true, {}, 1023}, // the error frame stands in for page 700's line
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.errorBit);
    SimDeviceState device = TestModeIndicator(1234);
    (c.errorBit ? device.memoryTest.errorBitPages : device.memoryTest.failingPages) = {700};
    TFMain &w = InTestsMode(device);
    const Tab tab = Started(w, 1);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Lines(tab).size(), c.lines);
    EXPECT_EQ(Lines(tab).filter("Ошибка"), c.errorLines);
    EXPECT_EQ(tab.result->text(), "Память неисправна");
    EXPECT_EQ(Link().CurrentDevice.BadPackets, c.errorBit ? 1 : 0);
    const QString expected = "6. Тест памяти.\r\n" + (c.errorLines.isEmpty() ? QString() : c.errorLines[0] + "\r\n") +
                             "Память неисправна\r\n\r\n";
    EXPECT_TRUE(Protocol(w).contains(expected)) << Protocol(w).toStdString();
    Stop();
  }
}

// The first start answer is lost (the device started all the same) and the retry,
// which starts it anew, is answered: every page of the new run is shown once, the
// failing one too, while the request still waits out late answers.
TEST_F(MemoryTestWindow, AStartWhoseFirstAnswerIsLostShowsEveryPage) {
  SimDeviceState device = TestModeIndicator(1234);
  device.memoryTest.failingPages = {10};
  TFMain &w = InTestsMode(device);
  sim->queueReplyTo(0x35, SimReply::AppliedButLost());
  sim->clearRequests();
  const Tab tab = Started(w, 1);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(sim->requestCount(), 2u); // two tries of 0x35
  const QStringList lines = Lines(tab);
  ASSERT_EQ(lines.size(), 1024);
  EXPECT_EQ(lines.front(), "страница    0: запись байта FFh - OK");
  EXPECT_EQ(lines.filter("Ошибка"), QStringList{"страница   10: запись байта FFh - Ошибка"});
  EXPECT_EQ(tab.result->text(), "Память неисправна");
  EXPECT_TRUE(Protocol(w).contains("6. Тест памяти.\r\nстраница   10: запись байта FFh - Ошибка\r\n"
                                   "Память неисправна\r\n\r\n"))
      << Protocol(w).toStdString();
}

// A frame for the last page with a byte other than FFh is one more line; the next one
// for it with FFh ends the test.
TEST_F(MemoryTestWindow, OnlyTheLastPageWrittenWithFFhEndsIt) {
  SimDeviceState device = TestModeIndicator(1234);
  device.memoryTest.stopAfterPage = 0;
  TFMain &w = InTestsMode(device);
  const Tab tab = Started(w, 1);
  ASSERT_TRUE(PassUntil([&] { return Lines(tab).size() == 1; }, 3s));
  DeviceSends(*sim, Step(1023, 0xAA));
  ASSERT_TRUE(PassUntil([&] { return Lines(tab).size() == 2; }, 3s));
  EXPECT_EQ(Lines(tab).back(), "страница 1023: запись байта AAh - OK");
  EXPECT_EQ(main->Session.State, tsMemory);
  EXPECT_EQ(tab.result->text(), "");
  EXPECT_EQ(tab.progress->value(), 1023);
  EXPECT_FALSE(tab.start->isEnabled());
  DeviceSends(*sim, Step(1023, 0xFF));
  ASSERT_TRUE(WaitForEnd(3s));
  EXPECT_EQ(Lines(tab).size(), 3);
  EXPECT_EQ(tab.result->text(), "Память исправна");
  EXPECT_TRUE(tab.start->isEnabled());
}

// Frames one at a time, each followed by a pause: each is shown at once, though no
// further bytes come to prompt a look at the port.
TEST_F(MemoryTestWindow, EachFrameBeforeAPauseIsShownAtOnce) {
  SimDeviceState device = TestModeIndicator(1234);
  device.memoryTest.stopAfterPage = 0;
  TFMain &w = InTestsMode(device);
  const Tab tab = Started(w, 1);
  ASSERT_TRUE(PassUntil([&] { return Lines(tab).size() == 1; }, 3s));
  for (int page = 1; page <= 100; ++page) {
    sim->sendRaw(WireFrame(Step(page, 0xFF)), ports.clock.Now());
    ASSERT_TRUE(PassUntil([&] { return Lines(tab).size() == page + 1; }, 1s)) << "page " << page;
  }
  EXPECT_EQ(Lines(tab).back(), "страница  100: запись байта FFh - OK");
  EXPECT_EQ(main->Session.State, tsMemory);
}

// The device falls silent midway. Its last frame is shown at once; 5 s later (on the test's clock) the test is
// interrupted, with one link-error box.
TEST_F(MemoryTestWindow, SilenceMidwayInterruptsItAfterFiveSeconds) {
  struct Case {
    SimDeviceState device;
    int kind;
  } cases[] = {{TestModeIndicator(1234), 1}, {Unit(1234, {{17, 0x00}}), 2}};
  for (Case &c : cases) {
    SCOPED_TRACE(c.kind);
    c.device.memoryTest.stopAfterPage = 300;
    TFMain &w = InTestsMode(c.device);
    w.Timer2->stop();
    const Tab tab = Started(w, c.kind);
    w.Timer2->stop(); // ticked by hand below
    ASSERT_TRUE(PassUntil([&] { return Lines(tab).size() == 301; }, 5s));
    EXPECT_EQ(Lines(tab).back(), "страница  300: запись байта FFh - OK");
    EXPECT_EQ(tab.progress->value(), 300);
    const TDateTime lastFrame = main->Session.LastFrameTime;
    EXPECT_EQ(lastFrame, now);
    Link().CurrentDevice.BadPackets = 0;
    boxes.clear();

    now = lastFrame + 5000 / MsPerDay;
    w.Timer2Timer();
    EXPECT_EQ(tab.result->text(), "");
    EXPECT_FALSE(tab.start->isEnabled());
    EXPECT_TRUE(Locked(tab));
    now = lastFrame + 5001 / MsPerDay;
    w.Timer2Timer();
    w.Timer2Timer();
    EXPECT_EQ(main->Session.State, tsNone);
    EXPECT_EQ(tab.result->text(), "Тест прерван");
    EXPECT_EQ(BoxesSaying("Нет связи с прибором"), 1);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Link().CurrentDevice.BadPackets, 1);
    EXPECT_TRUE(tab.start->isEnabled());
    EXPECT_FALSE(Locked(tab));
    Stop();
  }
}

// A start that fails: the box, and the tab stays as it was.
TEST_F(MemoryTestWindow, AFailedStartLeavesTheTabAlone) {
  TFMain &w = InTestsMode(TestModeIndicator(1234));
  sim->setReplyUntil(SimReply::WrongChecksum(), ports.clock.Now() + 10s, 0x35);
  boxes.clear();
  const Tab tab = Started(w, 1);
  EXPECT_EQ(BoxesSaying("Ошибка при передаче данных"), 1);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(main->Session.State, tsNone);
  EXPECT_FALSE(TFMain::Started(tab.sheet));
  EXPECT_TRUE(tab.start->isEnabled());
  EXPECT_FALSE(Locked(tab));
  EXPECT_FALSE(tab.memo->isVisibleTo(tab.sheet));
  EXPECT_TRUE(w.Timer2->isActive());
}
} // namespace
