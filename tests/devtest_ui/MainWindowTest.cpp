// The test program's main window against devices in memory: connecting to either kind,
// the device clock and number, the refusals, debug mode, the INI file and the menus.
#include "tests/devtest_ui/DevtestUiSupport.h"

#include "devicelink/core/LinkSession.h"
#include "platform/widgets/ValueLabel.h"

#include "devicelink/core/Commands.h"
#include "devicelink/core/TraceRing.h"
#include "devicelink/forms/UHelp.h"
#include "devicelink/forms/USelConnect.h"
#include "platform/core/IniFile.h"
#include "platform/widgets/StatusBar.h"
#include "tests/support/AssistiveTool.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include "platform/widgets/SpinEdit.h"
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>

using namespace std::chrono_literals;

namespace {
using Bytes = std::vector<std::uint8_t>;

// Presses the controls of the main window and compares what it shows, the bytes the device
// received and the message boxes gathered in boxes. A test that talks to a device adds it first,
// then calls Start, then connects. Timer ticks come from the test, so the requests between two
// steps can be counted. Faults are queued on the device just before the press that is to meet
// them. Stop ends a window and writes the INI file, which the position test reads back.
class DevtestWindow : public DevtestWindowTest {
protected:
  std::vector<Bytes> Payloads(const InMemoryDevice &sim) const {
    std::vector<Bytes> payloads;
    for (const SimRequest &request : sim.requests()) payloads.push_back(request.payload);
    return payloads;
  }

  // What assistive tools read as the control's name.
  static QString SpokenName(QWidget *widget) {
    // Qt owns the interface, so it is not deleted here. A widget without one gives an empty name,
    // which fails the comparison with a shown text.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
  }

  // The controls that write to a ВСК-4М.
  std::vector<QWidget *> WriteControls() const {
    // The two date pickers are left out: they also depend on CheckBoxCurDate and stay disabled on
    // a connected indicator while it is ticked.
    return {main->CSpinEditNumber, main->ButtonWriteNumber, main->CheckBoxCurDate, main->ButtonWriteDate,
            main->StaticTextDateTime, main->LabelDate};
  }
};
} // namespace

TEST_F(DevtestWindow, StartsDisconnectedAndNarrow) {
  TFMain &w = Start();
  EXPECT_EQ(w.windowTitle(), "devtest");
  EXPECT_TRUE(w.ButtonConnect->isEnabled());
  EXPECT_FALSE(w.ButtonDeconnect->isEnabled());
  EXPECT_FALSE(w.BitBtnStartTestMode->isEnabled());
  EXPECT_FALSE(w.MenuDeviceTestStart->isEnabled());
  EXPECT_FALSE(w.MenuFileCreate->isEnabled());
  EXPECT_TRUE(w.MenuFilePreview->isEnabled());
  EXPECT_TRUE(w.MenuFilePrint->isEnabled());
  for (QWidget *control : {static_cast<QWidget *>(w.LabelNumber), static_cast<QWidget *>(w.StaticTextNumber),
                           static_cast<QWidget *>(w.CSpinEditNumber), static_cast<QWidget *>(w.ButtonWriteNumber),
                           static_cast<QWidget *>(w.LabelDate), static_cast<QWidget *>(w.StaticTextDateTime),
                           static_cast<QWidget *>(w.CheckBoxCurDate), static_cast<QWidget *>(w.DateTimePicker1),
                           static_cast<QWidget *>(w.DateTimePicker2), static_cast<QWidget *>(w.ButtonWriteDate)})
    EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
  EXPECT_TRUE(w.CheckBoxCurDate->isChecked());
  EXPECT_EQ(w.CSpinEditNumber->MinValue(), 1);
  EXPECT_EQ(w.CSpinEditNumber->MaxValue(), 65535);
  EXPECT_EQ(w.CSpinEditNumber->Value(), 1);
  // The hidden test panel takes no width.
  EXPECT_FALSE(w.PanelTest->isVisibleTo(&w));
  // With the test panel hidden, the window is just as wide as its left panel.
  EXPECT_EQ(w.centralWidget()->width(), w.Panel1->width());
  EXPECT_EQ(w.Panel1->width(), 265);
}

TEST_F(DevtestWindow, MenusCarryTheirShortcuts) {
  TFMain &w = Start();
  struct Item {
    QAction *item;
    const char *caption;
    const char *keys;
  } items[] = {
      {w.MenuFileCreate, "Создать протокол", "Ctrl+R"},
      {w.MenuFilePreview, "Просмотр протокола", "F3"},
      {w.MenuFilePrint, "Печать протокола", "Ctrl+P"},
      {w.MenuFileExit, "Выход из программы", "Alt+X"},
      {w.MenuDeviceConnect, "Установка связи с прибором", "Shift+F2"},
      {w.MenuDeviceTestStart, "Запуск тестов", "F2"},
      {w.MenuSetupCOM, "Настройка СОМ-порта...", ""},
      {w.MenuHelpHelp, "Справка", "F1"},
      {w.MenuHelpAbout, "О программе...", "Shift+F1"},
  };
  // An empty keys text makes an empty QKeySequence, so the COM port item is checked for having no
  // shortcut.
  for (const Item &i : items) {
    EXPECT_EQ(i.item->text(), i.caption);
    EXPECT_EQ(i.item->shortcut(), QKeySequence(i.keys)) << i.caption;
  }
  // The Latin letters look the same, so the three characters after the ten of "Настройка " are
  // compared by their codes.
  EXPECT_EQ(w.MenuSetupCOM->text().mid(10, 3), QString::fromUtf8("\u0421\u041E\u041C")); // Cyrillic С, О, М
}

TEST_F(DevtestWindow, ConnectsToAnIndicatorInTestMode) {
  struct Case {
    const char *version;
    // In the second row "Co sim" is cut from the version. The space before it stays and the
    // caption adds its own, hence two spaces at the end.
    const char *caption;
  } cases[] = {{"ver 1.0", " Прибор ВСК-4М ver 1.0 "}, {"ver 1.02 Co sim", " Прибор ВСК-4М ver 1.02  "}};
  int port = 3;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.version);
    AddDevice(port, TestModeIndicator(1234, c.version));
    TFMain &w = Start();
    // Each row takes the next port, since the device of the row before is still on its own.
    ConnectThrough(port++);
    ASSERT_TRUE(Link().DeviceConnected);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(w.GroupBox1->title(), c.caption);
    EXPECT_EQ(w.LabelNumber->text(), "Номер прибора");
    EXPECT_EQ(w.StaticTextNumber->text(), "1234");
    EXPECT_EQ(SpokenName(w.StaticTextNumber), "1234"); // read out as shown
    EXPECT_FALSE(w.ButtonConnect->isEnabled());
    EXPECT_TRUE(w.ButtonDeconnect->isEnabled());
    EXPECT_TRUE(w.BitBtnStartTestMode->isEnabled());
    EXPECT_TRUE(w.MenuDeviceTestStart->isEnabled());
    EXPECT_EQ(w.MenuDeviceConnect->text(), "Разрыв связи с прибором");
    for (QWidget *control : WriteControls()) EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_FALSE(w.DateTimePicker1->isEnabled()); // the PC's time is ticked
    EXPECT_TRUE(w.StatusBar1->PanelText(0).isEmpty());
    // Start builds the new window before the old one is let go, so without this two windows would
    // share one port for a moment.
    Stop();
  }
}

TEST_F(DevtestWindow, FollowsTheDeviceClockEverySecond) {
  InMemoryDevice &sim = AddDevice(3, TestModeIndicator(1234));
  TDateTime start = 0;
  ASSERT_TRUE(TryEncodeDateTime({2008, 12, 31, 23, 59, 50, 0}, start));
  SetSimDeviceClock(sim.state(), start);
  TFMain &w = Start();
  EXPECT_EQ(w.StaticTextDateTime->text(), "");
  ConnectThrough(3);
  ASSERT_TRUE(Link().DeviceConnected);
  // Moves the device's clock on by one second and then lets the window poll once, so each call
  // should change the shown time.
  const auto nextSecond = [&] {
    SetSimDeviceClock(sim.state(), SimDeviceClock(sim.state()) + 1 / 86400.0);
    Tick(w.Timer1);
  };

  nextSecond();
  const QString first = w.StaticTextDateTime->text();
  ASSERT_FALSE(first.isEmpty());
  // The clock was set to 23:59:50, and the prefix ends before the last digit of the minutes so
  // that the exact second does not matter.
  EXPECT_TRUE(first.startsWith("31.12.2008 23:5")) << first.toStdString();
  nextSecond();
  ASSERT_NE(w.StaticTextDateTime->text(), first);
  EXPECT_EQ(SpokenName(w.StaticTextDateTime), w.StaticTextDateTime->text());
  // One poll a second, with one try each.
  const std::size_t polls = sim.requestCount();
  nextSecond();
  ASSERT_EQ(sim.requestCount(), polls + 1);
  // Command 0x01, then the device number low byte first, 0xD2 + 0x04 * 256 = 1234, then a length
  // of 0: the poll carries no data.
  EXPECT_EQ(sim.requests().back().payload, (Bytes{0x01, 0xD2, 0x04, 0x00, 0x00, 0x00}));
}

TEST_F(DevtestWindow, WritesTheDeviceNumber) {
  InMemoryDevice &sim = AddDevice(3, TestModeIndicator(1234));
  TFMain &w = Start();
  ConnectThrough(3);
  ASSERT_TRUE(Link().DeviceConnected);
  sim.clearRequests();

  w.Timer1->stop(); // no clock poll between the write and the look at what was sent
  w.CSpinEditNumber->SetValue(1000);
  w.ButtonWriteNumber->click();
  // The write is addressed to number 0 and not to 1234. Its three data bytes hold the new number
  // low byte first: 0xE8 + 0x03 * 256 = 1000. The whole list is compared, so a second request
  // would fail the test.
  EXPECT_EQ(Payloads(sim), (std::vector<Bytes>{{0x3E, 0, 0, 0, 0x03, 0, 0xE8, 0x03, 0}}));
  EXPECT_EQ(w.StaticTextNumber->text(), "1000");
  EXPECT_EQ(Link().CurrentDevice.DeviceNumber, 1000);
  // The test stopped this timer itself, so finding it active shows that the write handler starts
  // the clock polls again.
  EXPECT_TRUE(w.Timer1->isActive());
  EXPECT_TRUE(boxes.empty());

  // Later requests carry the new number.
  TDateTime clock = 0;
  EXPECT_EQ(ReadDeviceClock(Link().CurrentDevice, clock, false), 0);
  EXPECT_EQ(sim.requests().back().number(), 1000u);
}

TEST_F(DevtestWindow, FailedNumberWriteShowsTheNumberTheDeviceHas) {
  struct Case {
    const char *what;
    SimReply fault;
    const char *box;
    const char *shown;
  } cases[] = {
      // The device took the number; all three answers came spoilt.
      {"spoilt answers", SimReply::WrongChecksum(), "Ошибка при передаче данных", "1000"},
      // The device never heard it.
      {"no answers", SimReply::NoAnswer(), "Нет связи с прибором", "1234"},
  };
  int port = 3;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    InMemoryDevice &sim = AddDevice(port, TestModeIndicator(1234));
    TFMain &w = Start();
    ConnectThrough(port++);
    ASSERT_TRUE(Link().DeviceConnected);
    boxes.clear();
    // Cleared so that the count below holds the failures of this write alone.
    Link().CurrentDevice.BadPackets = 0;

    w.Timer1->stop();
    // A request is tried three times, so three faults are needed to make it fail; with two, the
    // last try would succeed. They are then used up, and the window can still ask the device which
    // number it has.
    sim.queueReply(c.fault, 3);
    w.CSpinEditNumber->SetValue(1000);
    w.ButtonWriteNumber->click();
    // A failed write does not tell whether the device took the number. The text must therefore
    // follow the device: 1000 where the answers alone were spoilt, 1234 where the request was
    // lost.
    EXPECT_EQ(w.StaticTextNumber->text(), c.shown);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.box);
    EXPECT_EQ(boxes[0].caption, "Ошибка");
    EXPECT_EQ(Link().CurrentDevice.BadPackets, 3 + 1); // three failed tries and the box
    Stop();
  }
}

TEST_F(DevtestWindow, WritesTheClockFromThePickers) {
  InMemoryDevice &sim = AddDevice(3, TestModeIndicator(1234));
  TFMain &w = Start();
  ConnectThrough(3);
  ASSERT_TRUE(Link().DeviceConnected);

  // A click and not setChecked, so that the box's click handler runs and enables the pickers.
  w.CheckBoxCurDate->click();
  EXPECT_TRUE(w.DateTimePicker1->isEnabled());
  EXPECT_TRUE(w.DateTimePicker2->isEnabled());
  // The date is taken from the first picker and the time from the second. Each also holds a half
  // that must not be used, 22:00:00 here and 1 January 2020 below, so a mix-up would show in the
  // bytes.
  w.DateTimePicker1->setDateTime(QDateTime(QDate(2009, 3, 5), QTime(22, 0, 0), Qt::UTC));
  w.DateTimePicker2->setDateTime(QDateTime(QDate(2020, 1, 1), QTime(7, 8, 9), Qt::UTC));
  sim.clearRequests();
  w.ButtonWriteDate->click();

  std::vector<Bytes> sent = Payloads(sim);
  ASSERT_FALSE(sent.empty());
  // After the number 1234 and the length 6 come the year without its century, month, day, hour,
  // minute and second.
  EXPECT_EQ(sent.front(), (Bytes{0x02, 0xD2, 0x04, 0x00, 0x06, 0x00, 0x09, 0x03, 0x05, 0x07, 0x08, 0x09}));
  TDateTime written = 0;
  ASSERT_TRUE(TryEncodeDateTime({2009, 3, 5, 7, 8, 9, 0}, written));
  // The device's clock runs on after the write, so it may be ahead of the written time by up to 5
  // s but not behind it. Whole milliseconds avoid comparing fractions of a day.
  const std::int64_t drift = DateTimeToLinearMSecs(SimDeviceClock(sim.state())) - DateTimeToLinearMSecs(written);
  EXPECT_GE(drift, 0);
  EXPECT_LT(drift, 5000);
  EXPECT_TRUE(boxes.empty());

  // Ticked again: the PC's time goes out.
  w.CheckBoxCurDate->click();
  EXPECT_FALSE(w.DateTimePicker1->isEnabled());
  w.ButtonWriteDate->click();
  // The device keeps its clock as an offset in milliseconds, which must come back near 0 once the
  // PC's time is written. The limit of 5 s leaves room for a slow run.
  const std::int64_t offset = sim.state().clockOffsetMs;
  EXPECT_LT(std::abs(offset), 5000);
}

// An assistive tool's Toggle of "Текущие дата и время" enables and disables the
// pickers as a click does.
TEST_F(DevtestWindow, TheCurrentTimeBoxFollowsAnAssistiveToolsToggle) {
  AddDevice(3, TestModeIndicator(1234));
  TFMain &w = Start();
  ConnectThrough(3);
  ASSERT_TRUE(Link().DeviceConnected);
  w.Timer1->stop();
  // The box starts ticked, so the first toggle clears it and the second ticks it again; both
  // directions are covered.
  for (const bool ticked : {false, true}) {
    ASSERT_TRUE(ToggleAsAssistiveTool(w.CheckBoxCurDate));
    EXPECT_EQ(w.CheckBoxCurDate->isChecked(), ticked);
    EXPECT_EQ(w.DateTimePicker1->isEnabled(), !ticked);
    EXPECT_EQ(w.DateTimePicker2->isEnabled(), !ticked);
  }
}

TEST_F(DevtestWindow, ClockWriteFailureShowsTheLinkError) {
  InMemoryDevice &sim = AddDevice(3, TestModeIndicator(1234));
  TFMain &w = Start();
  ConnectThrough(3);
  ASSERT_TRUE(Link().DeviceConnected);
  w.Timer1->stop();
  // Three spoilt answers use up the three tries of the write, and the person still sees one box.
  // Its caption names the action, unlike the number write, whose caption is "Ошибка".
  sim.queueReply(SimReply::WrongChecksum(), 3);
  w.ButtonWriteDate->click();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Ошибка при передаче данных");
  EXPECT_EQ(boxes[0].caption, "Запись даты и времени");
  EXPECT_EQ(boxes[0].flags, MB_ICONWARNING);
}

TEST_F(DevtestWindow, IndicatorNotInTestModeStaysDisconnected) {
  SimDeviceState state = TestModeIndicator(1234);
  state.testMode = false;
  InMemoryDevice &sim = AddDevice(3, state);
  TFMain &w = Start();
  ConnectThrough(3);
  EXPECT_FALSE(Link().DeviceConnected);
  EXPECT_EQ(BoxesSaying("Прибор должен быть переведен в режим тестов"), 1);
  EXPECT_TRUE(w.ButtonConnect->isEnabled());
  EXPECT_FALSE(w.ButtonDeconnect->isEnabled());
  EXPECT_EQ(w.GroupBox1->title(), "");

  // A second press runs the whole connect again.
  sim.clearRequests();
  sim.state().testMode = true;
  // The port number is still set from the first attempt, so the button alone is enough.
  w.ButtonConnect->click();
  EXPECT_TRUE(Link().DeviceConnected);
  ASSERT_GE(sim.requestCount(), 2u);
  // The second press must begin with command 0x00 again and not go on from 0x32. The size check
  // above keeps both indexes within the list.
  EXPECT_EQ(sim.requests()[0].command(), 0x00);
  EXPECT_EQ(sim.requests()[1].command(), 0x32);
}

TEST_F(DevtestWindow, ConnectsToAUnitFoundByTheSearch) {
  InMemoryDevice &unit = AddDevice(4, Unit(77, {{3, 0x80}, {9, 0x00}}));
  TFMain &w = Start();
  int dialogs = 0;
  // The handler runs in place of the dialog's own loop and acts for the person. No port was fixed,
  // so the connect goes through the search dialog.
  SetModalHandler([&](QDialog *dialog) {
    ++dialogs;
    auto *select = qobject_cast<TFSelConnect *>(dialog);
    EXPECT_NE(select, nullptr);
    // ASSERT cannot be used in a lambda that returns a value, so the null case is reported above
    // and then stepped round.
    if (select) {
      EXPECT_TRUE(select->ButtonHelp->isVisibleTo(select)); // the test program's copy
      select->StringGrid1->selectRow(1);
      select->ButtonExit->click();
    }
    // The connection is made although the result is mrCancel, so it does not hang on what the
    // dialog returns.
    return mrCancel;
  });
  w.MenuDeviceConnect->trigger();
  EXPECT_EQ(dialogs, 1);
  ASSERT_TRUE(Link().DeviceConnected);
  EXPECT_EQ(w.GroupBox1->title(), " Прибор ТРМД ver 2.0 ");
  EXPECT_EQ(w.LabelNumber->text(), "Номера приборов");
  EXPECT_EQ(w.StaticTextNumber->text(), "3 9 ");
  EXPECT_TRUE(w.StaticTextNumber->isEnabled());
  EXPECT_TRUE(w.LabelNumber->isEnabled());
  for (QWidget *control : WriteControls()) EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();

  // Its clock is not asked for.
  const std::size_t before = unit.requestCount();
  // The handler is called directly, so the result does not depend on whether Timer1 is running:
  // for a unit it must send nothing.
  w.Timer1Timer();
  EXPECT_EQ(w.StaticTextDateTime->text(), "");
  EXPECT_EQ(unit.requestCount(), before);
}

TEST_F(DevtestWindow, DisconnectForgetsTheDevice) {
  AddDevice(3, TestModeIndicator(1234));
  TFMain &w = Start();
  ConnectThrough(3);
  ASSERT_TRUE(Link().DeviceConnected);
  Link().DebugMode = true;
  std::string trace;
  Link().Trace.Take(trace);

  // The same menu item connects and disconnects; its caption, checked below, tells which comes
  // next.
  w.MenuDeviceConnect->trigger();
  EXPECT_FALSE(Link().DeviceConnected);
  EXPECT_FALSE(w.ComPort1->Open());
  EXPECT_EQ(Link().CurrentDevice.DeviceKind, 0);
  EXPECT_EQ(w.MenuDeviceConnect->text(), "Установка связи с прибором");
  EXPECT_TRUE(w.ButtonConnect->isEnabled());
  EXPECT_FALSE(w.ButtonDeconnect->isEnabled());
  EXPECT_EQ(w.GroupBox1->title(), "");
  EXPECT_EQ(w.StaticTextNumber->text(), "");
  EXPECT_FALSE(w.BitBtnStartTestMode->isEnabled());
  for (QWidget *control : WriteControls()) EXPECT_FALSE(control->isEnabled());
  EXPECT_EQ(w.centralWidget()->width(), w.Panel1->width());
  Link().Trace.Take(trace);
  // The trace is in Windows-1251, where these three bytes are the port's letters. The literal is
  // split before the 3, because a hex escape would take that digit in as part of its number.
  EXPECT_NE(trace.find("Close \xD1\xCE\xCC" "3\r\n"), std::string::npos); // Cyrillic СОМ
}

TEST_F(DevtestWindow, MemoryTestKeepsTheWindowOpenAndConnected) {
  AddDevice(3, TestModeIndicator(1234));
  TFMain &w = Start();
  ConnectThrough(3);
  ASSERT_TRUE(Link().DeviceConnected);
  for (int state : {tsMemory, tsUnitMemory}) {
    SCOPED_TRACE(state);
    boxes.clear();
    // The state is set by hand and no memory test runs, since the refusal depends on the state
    // alone.
    main->Session.State = state;
    w.ButtonDeconnect->click();
    EXPECT_TRUE(Link().DeviceConnected);
    QCloseEvent close;
    QApplication::sendEvent(&w, &close);
    // A QCloseEvent starts out accepted, so false here means that the window refused it.
    EXPECT_FALSE(close.isAccepted());
    EXPECT_TRUE(Link().DeviceConnected);
    // One box from the disconnect button and one from the attempt to close.
    ASSERT_EQ(boxes.size(), 2u);
    for (const ShownBox &box : boxes) {
      EXPECT_EQ(box.text, "Дождитесь окончания теста памяти");
      EXPECT_EQ(box.caption, "");
      EXPECT_EQ(box.flags, 0);
    }
  }

  main->Session.State = tsNone;
  QCloseEvent close;
  QApplication::sendEvent(&w, &close);
  EXPECT_TRUE(close.isAccepted());
  EXPECT_FALSE(Link().DeviceConnected); // closing disconnects
}

TEST_F(DevtestWindow, DebugModeLogsIntoDevtestLog) {
  AddDevice(3, TestModeIndicator(1234));
  // The command line must be in place before Start, because the title already shows debug mode
  // when the window has been built.
  SetCommandLineForTesting({"devtest", "\\DEBUG"});
  TFMain &w = Start();
  EXPECT_EQ(w.windowTitle(), "devtest(debug)");
  ConnectThrough(3);
  ASSERT_TRUE(Link().DeviceConnected);
  Stop(); // the log writer writes what is queued before it ends
  QFile log(folder.file("devtest.log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QByteArray text = log.readAll();
  // The log must open with the port and the first request of the connect, so nothing may be
  // written before them. Here too the literal is split to keep the 3 out of the hex escape.
  EXPECT_TRUE(text.startsWith("Open \xD1\xCE\xCC" "3\r\nWrite C0 00 00 00 00 00 00 00 15 C0 \r\n")) << text.left(80).data();
}

// Without an INI file the window as designed, 664 wide inside with its test panel and
// its frame around it, stands in the middle of the screen (halves rounded down).
TEST_F(DevtestWindow, FirstStartCentresTheWindowWithItsFrame) {
  TFMain &w = Start();
  w.show(); // framed, as a person sees it
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  // frameGeometry counts the frame and size does not, so the difference is what the frame adds on
  // both axes.
  const QSize frame = w.frameGeometry().size() - w.size();
  ASSERT_FALSE(frame.isNull()) << "a window with a frame shows the difference";
  // The width is the designed 664 and not the present one, which is narrower while the test panel
  // is hidden. Centring by the present width would put the window further right.
  const QSize designed(664 + frame.width(), w.frameGeometry().height());
  // The halves are rounded one by one: a screen of 1920 and a window of 681 give 960 - 340 = 620,
  // while (1920 - 681) / 2 would give 619.
  EXPECT_EQ(w.pos(), QPoint(screen.width() / 2 - designed.width() / 2, screen.height() / 2 - designed.height() / 2));
}

TEST_F(DevtestWindow, PositionGoesBackToTheIniFile) {
  TFMain &w = Start();
  w.move(123, 45);
  Link().SerialComNumber = 6;
  Stop();
  TIniFile ini(ProgramIniPath());
  // The default of -1 tells a missing key from a stored value.
  EXPECT_EQ(ini.ReadInteger("Form", "Top", -1), 45);
  EXPECT_EQ(ini.ReadInteger("Form", "Left", -1), 123);
  EXPECT_EQ(ini.ReadInteger("SERIALCOM", "Number", -1), 6);

  // Cleared so that the 6 found below can come only from the INI file.
  Link().SerialComNumber = 0;
  TFMain &again = Start();
  EXPECT_EQ(again.pos(), QPoint(123, 45));
  EXPECT_EQ(Link().SerialComNumber, 6);
}

TEST_F(DevtestWindow, HelpShowsItsElevenParagraphsReadOnlyCentredOnTheDesktop) {
  TFMain &w = Start();
  // Opened twice, so that text added again or a place kept from the first opening would show.
  for (int opening = 0; opening < 2; ++opening) {
    int shown = 0;
    SetModalHandler([&](QDialog *dialog) {
      auto *help = qobject_cast<TFHelp *>(dialog);
      EXPECT_NE(help, nullptr);
      if (help) {
        ++shown;
        EXPECT_EQ(help->windowTitle(), "Справка");
        // 624 × 533 with its frame, in the middle of the desktop.
        EXPECT_EQ(help->frameGeometry().size(), QSize(624, 533));
        const QPoint desktop = QGuiApplication::primaryScreen()->availableGeometry().center();
        // Centres are whole pixels, so an even size can put them one pixel apart.
        EXPECT_LE((help->frameGeometry().center() - desktop).manhattanLength(), 1);
        EXPECT_TRUE(help->RichEdit1->isReadOnly());
        // Empty paragraphs count as blocks too, such as the one before item 1 that shows below as
        // two line breaks.
        EXPECT_EQ(help->RichEdit1->document()->blockCount(), 11);
        const QString text = help->RichEdit1->toPlainText();
        EXPECT_TRUE(text.startsWith("Подключите прибор к компьютеру")) << text.left(40).toStdString();
        EXPECT_TRUE(text.contains("\n\n1. Запись даты и времени. \n"));
        EXPECT_TRUE(text.endsWith("Кнопка 'Сброс' предназначена для сброса результатов тестов."));
      }
      return mrCancel;
    });
    w.MenuHelpHelp->trigger();
    // The count rises only for a TFHelp, so this fails when no dialog opens or another one does.
    EXPECT_EQ(shown, 1);
  }
}

TEST_F(DevtestWindow, AboutSaysWhatTheProgramIs) {
  TFMain &w = Start();
  QString text;
  SetModalHandler([&](QDialog *dialog) {
    // The text is copied while the dialog is open. Without a Memo1 it stays empty and the
    // comparison below fails.
    if (auto *memo = dialog->findChild<QTextEdit *>("Memo1")) text = memo->toPlainText();
    return mrOk;
  });
  w.MenuHelpAbout->trigger();
  // The same whatever the program file's version strings say (this test program has its own).
  EXPECT_EQ(text, "Программа тестирования ВСК-4М и ТРМД\n\n\n");
}
