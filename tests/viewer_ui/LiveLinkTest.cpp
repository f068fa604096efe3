// The main window against simulated devices on ports in memory, the link's clock in
// the test's hands: connecting by search and through a fixed port, live readings into
// the indicator, "cur.dat" and the chart, the watchdog, the live-data command, and
// ports that vanish or are held elsewhere. Time passes only as the test moves it on.
#include "tests/viewer_ui/ViewerUiSupport.h"

#include "devicelink/core/DeviceText.h"
#include "devicelink/core/LinkSession.h"
#include "devicelink/core/TraceRing.h"
#include "devicelink/forms/UInfo.h"
#include "devicelink/forms/UParam.h"
#include "devicelink/forms/USelConnect.h"
#include "devicelink/forms/USetupCOM.h"
#include "devicelink/frame/Frame.h"
#include "platform/core/DataSetModel.h"
#include "platform/core/IniFile.h"
#include "platform/core/LocaleFormat.h"
#include "platform/widgets/Color.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/StatusBar.h"
#include "tests/support/SimulatedPorts.h"
#include "viewer/chart/ChartView.h"
#include "viewer/forms/UPreview.h"
#include "viewer/forms/UReadMemory.h"

#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>

using namespace viewer;

using namespace std::chrono_literals;

namespace {
using Bytes = std::vector<std::uint8_t>;

const Bytes March5 = {0x08, 0x03, 0x05, 0x14, 0x07, 0x09}; // 05.03.2008 14:07:09

SimDeviceState Indicator(std::uint32_t number) {
  SimDeviceState state;
  state.kind = 1;
  state.number = number;
  return state;
}

SimDeviceState Unit(std::uint32_t number, std::vector<SimSubDevice> subs) {
  SimDeviceState state;
  state.kind = 2;
  state.number = number;
  state.subDevices = std::move(subs);
  return state;
}

class LiveLink : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    windowPort = &port1;
  }

  void TearDown() override {
    MainWindowTest::TearDown(); // the window closes its port before the devices go
    ParamRead = true;
  }

  // A device on COMn whose answers take their time on the line, as at 115200 baud, so
  // that a request serves the windows while it waits, and which sends live readings
  // between 0x04 and 0x03.
  InMemoryDevice &AddDevice(int port, SimDeviceState state) {
    InMemoryDevice &device = ports.add(port, std::move(state));
    device.setBaud(115200);
    device.sendLiveReadings();
    return device;
  }

  // Lets the link's time pass in steps of a millisecond, serving the windows, until
  // done() holds or within has passed.
  bool Pass(const std::function<bool()> &done, std::chrono::milliseconds within) {
    return port1.passUntil(done, within);
  }

  // The device stops sending on its own; what was on its way is taken.
  void Quieten(InMemoryDevice &device) {
    device.setStream(0ms, {}, ports.clock.Now());
    port1.pass(1s);
    ASSERT_EQ(port1.InBuffUsed(), 0u);
  }

  // Connects through a fixed port, as the menu command does.
  void ConnectThrough(TFMain &w, int port) {
    Link().SerialComNumber = port;
    w.MenuManagerConnectClick();
    ASSERT_TRUE(Link().DeviceConnected);
  }

  // The size of "cur.dat" in records.
  qint64 StoredRecords() const { return (QFile(main->CurDataPath).size() - 53) / 18; }
  int Points() const { return main->PanelGraph->Series1->Count(); }

  // Sends the wire bytes on the device's own and lets the time pass until the window
  // took them all.
  void Deliver(InMemoryDevice &sim, const Bytes &wire) {
    const double before = Link().CurrentDevice.BytesReceived;
    sim.sendRaw(wire, ports.clock.Now());
    ASSERT_TRUE(Pass([&] { return Link().CurrentDevice.BytesReceived >= before + double(wire.size()); }, 5s))
        << Link().CurrentDevice.BytesReceived << " " << before << " " << wire.size();
  }

  void DeliverReading(InMemoryDevice &sim, std::uint8_t command, const Bytes &bcd, std::int16_t load) {
    Deliver(sim, WireFrame(LiveReadingPayload(sim.state().number, {bcd[0], bcd[1], bcd[2], bcd[3], bcd[4], bcd[5]},
                                              load, command)));
  }

  // A device whose live-data command is answered but starts no readings: the test
  // sends every frame itself.
  InMemoryDevice &QuietIndicator(int port, std::uint32_t number) {
    InMemoryDevice &sim = AddDevice(port, Indicator(number));
    sim.setEcho(0x04, {});
    return sim;
  }

  int BoxesSaying(const QString &text) const {
    return int(std::count_if(boxes.begin(), boxes.end(), [&](const ShownBox &b) { return b.text == text; }));
  }

  // The picture of ImageList2 that status panel 1 shows, found by drawing each on the
  // bar's brush where the window puts it; nothing when none matches.
  std::optional<int> ShownLinkPicture() {
    QWidget *panel = main->StatusBar1->Panel(1);
    panel->repaint();
    const QImage shown = panel->grab().toImage();
    const QRect r = main->LinkIconRect;
    for (int i = 0; i < main->ImageList2.size(); ++i) {
      const QPixmap &picture = main->ImageList2[i];
      const QRect area(r.left() + r.width() / 2 - picture.width() / 2, r.top(), picture.width(), picture.height());
      QImage expected(area.size(), shown.format());
      QPainter p(&expected);
      p.fillRect(expected.rect(), main->StatusBar1->palette().window());
      p.drawPixmap(0, 0, picture);
      p.end();
      if (shown.copy(area) == expected) return i;
    }
    return std::nullopt;
  }

  SimulatedPorts ports;
  SimulatedPort port1{ports}; // the window's
};
} // namespace

TEST_F(LiveLink, SearchOffersTheFoundDevicesAndConnectsToTheChosenOne) {
  AddDevice(3, Indicator(1234));
  InMemoryDevice &unit = AddDevice(4, Unit(77, {{17, 0x80}, {25, 0x00}}));
  TFMain &w = Start();

  // Cancelled: not connected.
  int offered = 0;
  SetModalHandler([&](QDialog *dialog) {
    EXPECT_NE(qobject_cast<TFSelConnect *>(dialog), nullptr);
    ++offered;
    return int(mrCancel);
  });
  w.MenuManagerConnectClick();
  EXPECT_EQ(offered, 1);
  EXPECT_FALSE(Link().DeviceConnected);
  EXPECT_EQ(w.MenuManagerConnect->text(), "Установка связи с прибором\tShift+F2");

  // The second row chosen.
  QString statusWhileChoosing;
  QStringList ports;
  SetModalHandler([&](QDialog *dialog) {
    auto *select = qobject_cast<TFSelConnect *>(dialog);
    if (!select) return int(mrCancel);
    statusWhileChoosing = w.StatusBar1->PanelText(0);
    for (int row = 0; row < select->StringGrid1->rowCount(); ++row) ports << select->StringGrid1->item(row, 0)->text();
    select->StringGrid1->setCurrentCell(1, 0);
    select->ButtonExit->click();
    return int(TFSelConnect::mrChosen);
  });
  w.MenuManagerConnectClick();
  EXPECT_EQ(ports, QStringList({"COM3", "COM4"}));
  EXPECT_EQ(statusWhileChoosing, "Поиск оборудования...");

  ASSERT_TRUE(Link().DeviceConnected);
  EXPECT_EQ(PortNameOf(Link().CurrentDevice), "COM4");
  EXPECT_EQ(Link().CurrentDevice.DeviceKind, 2);
  EXPECT_EQ(Link().CurrentDevice.DeviceNumber, 77);
  EXPECT_EQ(Link().CurrentDevice.SubNumbers[0], 17);
  EXPECT_EQ(Link().CurrentDevice.SubNumbers[1], 25);
  EXPECT_EQ(Link().CurrentDevice.SubNumbers[2], -1);
  EXPECT_EQ(Link().CurrentDevice.LinkState, 1);
  EXPECT_EQ(w.ComPort1->ComNumber(), 4);
  EXPECT_TRUE(w.ComPort1->Open());

  // The connected state; a ТРМД has no parameter window and gets no live-data command.
  EXPECT_EQ(w.MenuManagerConnect->text(), "Разрыв связи с прибором\tShift+F2");
  EXPECT_EQ(w.ToolButton5->toolTip(), "Разрыв связи с прибором");
  EXPECT_EQ(w.ToolButton5->icon().pixmap(24).toImage(), QIcon(w.ImageList1[9]).pixmap(24).toImage());
  for (QAction *item : {w.MenuManagerCurrent, w.MenuManagerReadMemory}) EXPECT_TRUE(item->isEnabled());
  for (QAction *item : {w.MenuManagerInit, w.PopupMenuInit}) EXPECT_FALSE(item->isEnabled());
  EXPECT_TRUE(w.ToolButton7->isEnabled());
  EXPECT_TRUE(w.StaticTextCurData->isEnabled());
  EXPECT_EQ(w.StatusBar1->PanelText(0), "");
  for (const SimRequest &request : unit.requests()) EXPECT_NE(request.command(), 0x04);
  EXPECT_TRUE(boxes.empty());

  // Disconnecting closes the port and brings the first state back.
  w.MenuManagerConnectClick();
  EXPECT_FALSE(Link().DeviceConnected);
  EXPECT_FALSE(w.ComPort1->Open());
  EXPECT_EQ(w.MenuManagerConnect->text(), "Установка связи с прибором\tShift+F2");
  EXPECT_EQ(w.ToolButton5->toolTip(), "Установка связи с прибором");
  EXPECT_EQ(w.ToolButton5->icon().pixmap(24).toImage(), QIcon(w.ImageList1[8]).pixmap(24).toImage());
  for (QAction *item : {w.MenuManagerCurrent, w.MenuManagerReadMemory, w.MenuManagerInit, w.PopupMenuInit})
    EXPECT_FALSE(item->isEnabled());
  EXPECT_FALSE(w.ToolButton7->isEnabled());
  EXPECT_FALSE(w.StaticTextCurData->isEnabled());
}

TEST_F(LiveLink, FixedPortConnectsWithoutOfferingTheFoundDevices) {
  AddDevice(3, Indicator(1234));
  InMemoryDevice &fixed = AddDevice(4, Indicator(4321));
  TFMain &w = Start();
  auto earlier = std::make_unique<TDeviceInfo>();
  std::memset(earlier.get(), 0, sizeof(TDeviceInfo));
  std::strcpy(earlier->PortName, "COM3");
  Link().FoundDevices.push_back(std::move(earlier));
  SetModalHandler([](QDialog *) {
    ADD_FAILURE() << "no dialog is offered for a fixed port";
    return int(mrCancel);
  });

  // A second click while the port settles is not taken.
  QTimer::singleShot(0, &w, [&w] { w.MenuManagerConnectClick(); });
  ConnectThrough(w, 4);
  EXPECT_EQ(PortNameOf(Link().CurrentDevice), "COM4");
  EXPECT_EQ(Link().CurrentDevice.DeviceNumber, 4321);
  ASSERT_EQ(Link().FoundDevices.size(), 2u);
  EXPECT_EQ(PortNameOf(*Link().FoundDevices.back()), "COM4");
  EXPECT_EQ(Link().FoundDevices.back()->PortBaud, 115200);
  EXPECT_EQ(Link().FoundDevices.back()->DeviceKind, 0); // the record as made, before identification
  // A ВСК-4М with live data on: the live-data command, and the parameter window offered.
  ASSERT_EQ(fixed.requestCount(), 2u);
  EXPECT_EQ(fixed.requests()[0].command(), 0x00);
  EXPECT_EQ(fixed.requests()[1].command(), 0x04);
  EXPECT_TRUE(w.MenuManagerInit->isEnabled());
  EXPECT_TRUE(w.PopupMenuInit->isEnabled());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(LiveLink, ReadingsAreShownStoredAndPlotted) {
  SimDeviceState state = Indicator(1234);
  state.liveEvery = 150ms;
  state.load = 123;
  state.loadStep = 1;
  InMemoryDevice &sim = AddDevice(3, state);
  TFMain &w = Start();
  ConnectThrough(w, 3);
  ASSERT_EQ(sim.requestCount(), 2u);
  EXPECT_EQ(sim.requests()[1].command(), 0x04);

  ASSERT_TRUE(Pass([&] { return w.ClientDataSetCurData.RecordCount() >= 3; }, 10s));
  Quieten(sim);

  const int count = w.ClientDataSetCurData.RecordCount();
  EXPECT_EQ(StoredRecords(), count);
  EXPECT_EQ(QFile(w.CurDataPath).size(), 53 + 18 * count);
  EXPECT_EQ(Points(), count);
  EXPECT_EQ(w.DBGrid1->model()->rowCount(), count);
  const QRegularExpression shown(R"(^\d\d\.\d\d\.\d{4}  \d\d:\d\d:\d\d    \d+,\d kH$)");
  EXPECT_TRUE(shown.match(w.StaticTextCurData->text()).hasMatch()) << w.StaticTextCurData->text().toStdString();
  EXPECT_TRUE(w.StaticTextCurData->text().endsWith(FormatFixed(w.ClientDataSetCurData.PressAt(count - 1), 1) + " kH"));
  EXPECT_DOUBLE_EQ(w.ClientDataSetCurData.PressAt(0), 12.3);
  EXPECT_EQ(w.LabelData->text(), "Текущие данные");
  EXPECT_EQ(w.LabelData1->text(), "№1234");
  EXPECT_EQ(w.ShownDeviceNumber, 1234);
  EXPECT_EQ(Link().CurrentDevice.LinkState, 1);
  EXPECT_EQ(Link().CurrentDevice.BadPackets, 0);

  // One more reading: exactly 18 bytes, one point, its text.
  DeliverReading(sim, 0x0A, March5, 123);
  EXPECT_EQ(QFile(w.CurDataPath).size(), 53 + 18 * (count + 1));
  EXPECT_EQ(Points(), count + 1);
  EXPECT_EQ(w.StaticTextCurData->text(), "05.03.2008  14:07:09    12,3 kH");
  const QAccessibleInterface *indicator = QAccessible::queryAccessibleInterface(w.StaticTextCurData);
  EXPECT_EQ(indicator->text(QAccessible::Name), "05.03.2008  14:07:09    12,3 kH") << "read as shown";
  EXPECT_EQ(indicator->text(QAccessible::Description), "Текущие значения");
  EXPECT_EQ(w.ClientDataSetCurData.RecordCount(), count + 1);
  // It is the oldest now: first in the table, which is in Date order.
  EXPECT_EQ(w.ClientDataSetCurData.MSecsAt(0), std::llround(PacketTimeStamp(2008, 3, 5, 14, 7, 9, 0)) - PacketEpochMSecs);
  EXPECT_DOUBLE_EQ(w.ClientDataSetCurData.PressAt(0), 12.3);
}

TEST_F(LiveLink, ReadingsThatComeWhileARetriedRequestWaitsOutLateAnswersAreStored) {
  // The answer to the live-data command is lost on its way: the device has switched
  // its readings on, the retry is answered, and the request then waits a span for late
  // answers. The readings that come from the retry's answer on are the device's own:
  // every one is stored, in the order it came.
  for (const auto every : {100ms, 200ms}) {
    SCOPED_TRACE(every.count());
    SimDeviceState state = Indicator(1234);
    state.liveEvery = every;
    state.load = 100;
    state.loadStep = 1;
    const int port = every == 100ms ? 3 : 4;
    InMemoryDevice &sim = AddDevice(port, state);
    sim.queueReplyTo(0x04, SimReply::AppliedButLost());
    std::int64_t sentBeforeRetry = -1;
    sim.setRequestObserver([&](const SimRequest &request) {
      if (request.command() == 0x04 && sentBeforeRetry < 0 && sim.requestCount() == 3)
        sentBeforeRetry = std::int64_t(sim.state().liveSent);
    });
    TFMain &w = Start();
    ConnectThrough(w, port);
    ASSERT_EQ(sim.requestCount(), 3u); // identify, the lost live-data command, its retry
    ASSERT_GE(sentBeforeRetry, 0);

    ASSERT_TRUE(Pass([&] { return StoredRecords() >= 6; }, 10s));
    Quieten(sim);
    DeliverReading(sim, 0x0A, March5, 999); // once it is taken, every reading before it is

    QFile file(w.CurDataPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    std::vector<int> loads; // in tenths, in the order the readings were stored
    for (qsizetype at = 53; at + 18 <= bytes.size(); at += 18) {
      double press = 0;
      std::memcpy(&press, bytes.constData() + at + 10, sizeof press);
      loads.push_back(int(std::lround(press * 10)));
    }
    ASSERT_GE(loads.size(), 2u);
    EXPECT_EQ(loads.back(), 999);
    loads.pop_back();
    // The first reading after the retry's answer (one more may have been under way).
    EXPECT_LE(loads.front(), 100 + int(sentBeforeRetry) + 1);
    for (std::size_t i = 1; i < loads.size(); ++i) EXPECT_EQ(loads[i], loads[i - 1] + 1) << "after " << loads[i - 1];
    Stop();
    sim.setRequestObserver({});
  }
}

TEST_F(LiveLink, CommandBitsDecideWhatAFrameIs) {
  InMemoryDevice &sim = QuietIndicator(3, 1234);
  TFMain &w = Start();
  ConnectThrough(w, 3);

  struct Case {
    std::uint8_t command;
    Bytes bcd;
    std::int16_t load;
    bool stored;
    const char *text; // nullptr: the indicator keeps its text
    int badPackets;   // added
    bool alarm;
  } cases[] = {
      {0x0A, March5, 123, true, "05.03.2008  14:07:09    12,3 kH", 0, false},
      {0x0B, March5, 200, false, nullptr, 0, false},
      {0x02, March5, 200, false, nullptr, 0, false},
      {0x08, March5, 200, false, nullptr, 0, false},
      {0x4A, March5, 200, false, nullptr, 1, false},
      {0x8A, March5, -200, true, "05.03.2008  14:07:09    -20,0 kH", 0, true},
      {0x0E, {0x08, 0x03, 0x05, 0x14, 0x07, 0x10}, 5, true, "05.03.2008  14:07:10    0,5 kH", 0, false},
      {0x0A, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, 7, false, "01.01.2000  00:00:00    0,7 kH", 0, false},
      {0x0A, {0x08, 0x03, 0x05, 0x24, 0x00, 0x00}, 8, false, "05.03.2008  24:00:00    0,8 kH", 0, false},
  };
  QString text;
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.command) << " " << c.load);
    const qint64 records = StoredRecords();
    const int points = Points();
    const int bad = Link().CurrentDevice.BadPackets;
    DeliverReading(sim, c.command, c.bcd, c.load);
    EXPECT_EQ(StoredRecords(), records + (c.stored ? 1 : 0));
    EXPECT_EQ(Points(), points + (c.stored ? 1 : 0));
    EXPECT_EQ(Link().CurrentDevice.BadPackets, bad + c.badPackets);
    if (c.text) text = QString::fromUtf8(c.text);
    EXPECT_EQ(w.StaticTextCurData->text(), text);
    const QPalette colours = w.StaticTextCurData->palette();
    if (c.text) {
      EXPECT_EQ(colours.color(QPalette::WindowText), c.alarm ? QColor(Qt::white) : TColorToQColor(clWindowText));
      EXPECT_EQ(colours.color(QPalette::Window), c.alarm ? QColor(Qt::red) : TColorToQColor(clBtnFace));
    }
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(LiveLink, FrameSplitOverTwoReceiveEventsIsAssembled) {
  InMemoryDevice &sim = QuietIndicator(3, 1234);
  TFMain &w = Start();
  ConnectThrough(w, 3);

  const Bytes frame = WireFrame(LiveReadingPayload(1234, {0x08, 0x03, 0x05, 0x14, 0x07, 0x09}, 123));
  const Bytes first(frame.begin(), frame.begin() + 7), second(frame.begin() + 7, frame.end());
  Deliver(sim, first);
  EXPECT_EQ(w.LiveFrames.LiveFrame.Length, 7);
  EXPECT_EQ(StoredRecords(), 0);
  Deliver(sim, second);
  EXPECT_EQ(w.LiveFrames.LiveFrame.Length, 0);
  EXPECT_EQ(StoredRecords(), 1);
  EXPECT_EQ(w.StaticTextCurData->text(), "05.03.2008  14:07:09    12,3 kH");

  // The device's own stream in halves a while apart.
  sim.state().liveSplitGap = 120ms;
  sim.setStream(300ms, {}, ports.clock.Now());
  ASSERT_TRUE(Pass([&] { return StoredRecords() >= 3; }, 10s));
  EXPECT_EQ(Link().CurrentDevice.BadPackets, 0);
  EXPECT_EQ(Points(), int(StoredRecords()));
}

TEST_F(LiveLink, DamagedReadingIsNeitherStoredNorShown) {
  InMemoryDevice &sim = QuietIndicator(3, 1234);
  TFMain &w = Start();
  ConnectThrough(w, 3);
  DeliverReading(sim, 0x0A, March5, 123);
  ASSERT_EQ(StoredRecords(), 1);

  Deliver(sim, WithWrongChecksum(WireFrame(LiveReadingPayload(1234, {0x08, 0x03, 0x05, 0x15, 0x00, 0x00}, 999))));
  Bytes shortReading = LiveReadingPayload(1234, {0x08, 0x03, 0x05, 0x15, 0x00, 0x00}, 999);
  shortReading.pop_back();
  Deliver(sim, WireFrame(shortReading));

  EXPECT_EQ(StoredRecords(), 1);
  EXPECT_EQ(Points(), 1);
  EXPECT_EQ(w.StaticTextCurData->text(), "05.03.2008  14:07:09    12,3 kH");
  EXPECT_EQ(Link().CurrentDevice.BadPackets, 2);
}

// The watchdog as the window applies it, on its own timer, whose ticks the test gives:
// the silence of more than 15 s is made by putting the last frame's time back rather
// than waited for (the rule itself is tested in ReceivedFramesTest).
TEST_F(LiveLink, SilenceOfSixteenSecondsBlanksTheIndicatorAndIdlesTheIcon) {
  SimDeviceState state = Indicator(1234);
  state.liveEvery = 200ms;
  InMemoryDevice &sim = AddDevice(3, state);
  TFMain &w = Start();
  w.show();
  ConnectThrough(w, 3);
  ASSERT_TRUE(Pass([&] { return StoredRecords() >= 2; }, 10s));

  // While readings come, the icon runs through pictures 1 to 5, a picture a tick.
  std::set<int> animation;
  for (int tick = 0; tick < 10 && animation.size() < 3; ++tick) {
    port1.pass(1s);
    w.Timer1Timer();
    animation.insert(w.LinkIconIndex);
  }
  ASSERT_GE(animation.size(), 3u);
  EXPECT_EQ(animation.count(0), 0u);
  const std::optional<int> running = ShownLinkPicture();
  ASSERT_TRUE(running.has_value());
  EXPECT_GE(*running, 1);

  Quieten(sim);
  ASSERT_FALSE(w.StaticTextCurData->text().isEmpty());
  const auto silence = [&](std::int64_t ms) {
    w.LiveFrames.LastLiveFrameTime = LinearMSecsToDateTime(DateTimeToLinearMSecs(Now()) - ms);
  };

  // 15 s are not yet too long.
  silence(14'900);
  w.Timer1Timer();
  EXPECT_FALSE(w.StaticTextCurData->text().isEmpty());

  // During a memory read the silence blanks the indicator but the icon runs on.
  w.MemoryRead->MemoryReading = true;
  silence(16'000);
  w.Timer1Timer();
  ASSERT_TRUE(w.StaticTextCurData->text().isEmpty());
  const int picture = w.LinkIconIndex;
  w.Timer1Timer();
  EXPECT_NE(w.LinkIconIndex, 0);
  EXPECT_NE(w.LinkIconIndex, picture);
  EXPECT_EQ(Link().CurrentDevice.LinkState, 1);

  // Once the read is over, the next tick idles the link.
  w.MemoryRead->MemoryReading = false;
  w.Timer1Timer();
  EXPECT_EQ(w.LinkIconIndex, 0);
  EXPECT_EQ(Link().CurrentDevice.LinkState, 0);
  EXPECT_EQ(ShownLinkPicture(), std::optional<int>(0));
  EXPECT_TRUE(Link().DeviceConnected);
}

TEST_F(LiveLink, ShiftF4SwitchesLiveDataAndTheIniKeepsIt) {
  InMemoryDevice &sim = AddDevice(3, Indicator(1234));
  TFMain &w = Start();
  Activate(w);
  ConnectThrough(w, 3);
  ASSERT_EQ(sim.requestCount(), 2u);
  EXPECT_EQ(sim.requests().back().command(), 0x04);

  QTest::keyClick(w.DBGrid1, Qt::Key_F4, Qt::ShiftModifier);
  ASSERT_EQ(sim.requestCount(), 3u);
  EXPECT_EQ(sim.requests().back().command(), 0x03);
  EXPECT_FALSE(ParamRead);
  EXPECT_FALSE(w.MenuManagerCurrent->isChecked());
  EXPECT_FALSE(w.PopupMenuCurrent->isChecked());
  EXPECT_TRUE(w.StaticTextCurData->text().isEmpty());

  // A failed command keeps the state and shows the link error.
  sim.setReplyUntil(SimReply::NoAnswer(), ports.clock.Now() + 1h);
  QTest::keyClick(w.DBGrid1, Qt::Key_F4, Qt::ShiftModifier);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Нет связи с прибором");
  EXPECT_EQ(boxes[0].caption, "Ошибка связи");
  EXPECT_EQ(boxes[0].flags, 0x30);
  EXPECT_FALSE(ParamRead);
  EXPECT_FALSE(w.MenuManagerCurrent->isChecked());
  sim.clearReplies();

  Stop();
  EXPECT_FALSE(TIniFile(IniPath()).ReadBool("Form", "ParamRead", true));
  TFMain &again = Start();
  EXPECT_FALSE(ParamRead);
  EXPECT_FALSE(again.MenuManagerCurrent->isChecked());
  EXPECT_FALSE(again.PopupMenuCurrent->isChecked());

  // Live data off: a new connection sends no live-data command.
  const std::size_t before = sim.requestCount();
  ConnectThrough(again, 3);
  ASSERT_GE(sim.requestCount(), before + 1);
  for (std::size_t i = before; i < sim.requestCount(); ++i) EXPECT_NE(sim.requests()[i].command(), 0x04);
}

TEST_F(LiveLink, VanishedPortRaisesNoFloodAndTheNextConnectWorksOnceItIsBack) {
  SimDeviceState state = Indicator(1234);
  state.liveEvery = 100ms;
  InMemoryDevice &sim = AddDevice(3, state);
  TFMain &w = Start();
  ConnectThrough(w, 3);
  int events = 0;
  w.ComPort1->OnRxDSignal = [&](TObject *) {
    ++events;
    w.ComPort1RxDSignal();
  };
  w.ComPort1->OnDataReceived = [&](TObject *, DWORD) {
    ++events;
    w.ComPort1DataReceived();
  };
  ASSERT_TRUE(Pass([&] { return StoredRecords() >= 2; }, 10s));

  // The adapter is pulled: the line goes quiet and the port's entry goes.
  Quieten(sim);
  ports.unplug(3);
  const int eventsAtHangUp = events;
  EXPECT_FALSE(Pass([&] { return !boxes.empty() || events > eventsAtHangUp + 2; }, 2s));
  EXPECT_TRUE(boxes.empty());
  EXPECT_LE(events, eventsAtHangUp + 2);

  // The next request tells.
  w.MenuManagerCurrentClick();
  EXPECT_EQ(BoxesSaying("Отсутствует COM3"), 1);
  EXPECT_EQ(boxes.size(), 1u); // result 33 has no link-error text
  EXPECT_TRUE(ParamRead);

  // So does the disconnect, which leaves the port alone.
  w.MenuManagerConnectClick();
  EXPECT_FALSE(Link().DeviceConnected);
  EXPECT_EQ(BoxesSaying("Отсутствует COM3"), 2);
  EXPECT_EQ(boxes.size(), 2u);

  // Plugged in again: the next connection opens it and identifies the device.
  ports.plug(3);
  const std::size_t requests = sim.requestCount();
  ConnectThrough(w, 3);
  EXPECT_TRUE(w.ComPort1->Open());
  EXPECT_EQ(Link().CurrentDevice.DeviceNumber, 1234);
  EXPECT_GT(sim.requestCount(), requests);
  ASSERT_TRUE(Pass([&] { return StoredRecords() >= 1; }, 10s));
  EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(LiveLink, PortLeavingTheListShowsOneBoxAtATime) {
  SimDeviceState state = Indicator(1234);
  state.liveEvery = 50ms;
  AddDevice(3, state);
  TFMain &w = Start();
  ConnectThrough(w, 3);
  ASSERT_TRUE(Pass([&] { return StoredRecords() >= 1; }, 10s));

  // A box that stays up for 400 ms while readings keep arriving, as a person reads it.
  int open = 0, mostOpen = 0, shown = 0;
  SetMessageBoxHandler([&](const QString &text, const QString &, int) {
    EXPECT_EQ(text, "Отсутствует COM3");
    ++shown;
    mostOpen = std::max(mostOpen, ++open);
    port1.pass(400ms);
    --open;
    return IDOK;
  });
  ports.unplug(3); // the line stays
  ASSERT_TRUE(Pass([&] { return shown >= 2; }, 10s));
  EXPECT_EQ(mostOpen, 1);

  // Back in the list: the readings go on where they were.
  ports.plug(3);
  Pass([&] { return open == 0; }, 5s);
  const int shownWhenBack = shown;
  const qint64 stored = StoredRecords();
  ASSERT_TRUE(Pass([&] { return StoredRecords() >= stored + 3; }, 10s));
  EXPECT_EQ(shown, shownWhenBack);
}

TEST_F(LiveLink, PortHeldByAnotherOpenerCannotBeOpened) {
  InMemoryDevice &sim = AddDevice(3, Indicator(1234));
  TFMain &w = Start();
  ports.hold(3); // another program has it open

  Link().SerialComNumber = 3;
  w.MenuManagerConnectClick();
  EXPECT_FALSE(Link().DeviceConnected);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Нет доступа к порту COM3. Возможно порт занят другим приложением или отсутствует.");
  EXPECT_EQ(boxes[0].caption, "Ошибка");
  EXPECT_EQ(boxes[0].flags, 0x10);
  EXPECT_EQ(sim.requestCount(), 0u);
  EXPECT_EQ(w.MenuManagerConnect->text(), "Установка связи с прибором\tShift+F2");
  EXPECT_FALSE(w.MenuManagerCurrent->isEnabled());
}

TEST_F(LiveLink, DeviceMenuOpensItsWindows) {
  InMemoryDevice &sim = QuietIndicator(3, 1234);
  TFMain &w = Start();
  ConnectThrough(w, 3);

  // The parameters window: the receive handler leaves the port alone while it is open.
  bool paramOpen = false;
  qint64 storedWhileOpen = -1;
  SetModalHandler([&](QDialog *dialog) {
    EXPECT_NE(qobject_cast<TFParam *>(dialog), nullptr);
    paramOpen = w.ParamWindowOpen;
    sim.sendRaw(WireFrame(LiveReadingPayload(1234, {0x08, 0x03, 0x05, 0x14, 0x07, 0x09}, 123)), ports.clock.Now());
    port1.pass(300ms);
    storedWhileOpen = StoredRecords();
    return int(mrCancel);
  });
  w.MenuManagerInitClick();
  EXPECT_TRUE(paramOpen);
  EXPECT_EQ(storedWhileOpen, 0);
  EXPECT_FALSE(w.ParamWindowOpen);

  // The memory-reading and COM-port dialogs.
  QStringList opened;
  SetModalHandler([&](QDialog *dialog) {
    if (qobject_cast<TFReadMemory *>(dialog)) opened << "memory";
    if (auto *setup = qobject_cast<TFSetupCOM *>(dialog)) {
      opened << "port";
      setup->CheckBox1->setChecked(true);
      setup->ButtonOK->click();
    }
    return int(mrCancel);
  });
  w.MemoryRead->SelectedSubDevice = 3;
  w.MenuManagerReadMemoryClick();
  EXPECT_EQ(w.MemoryRead->SelectedSubDevice, 0);
  w.MenuSetupCOMClick();
  EXPECT_EQ(opened, QStringList({"memory", "port"}));
  EXPECT_EQ(Link().SerialComNumber, 0);
  EXPECT_TRUE(Link().DeviceConnected); // a new port setting waits for the next connection

  // The information window is shown, and restored when minimised.
  TFInfo info;
  FInfo = &info;
  w.MenuManagerInfoClick();
  EXPECT_TRUE(info.isVisible());
  info.showMinimized();
  w.MenuManagerInfoClick();
  EXPECT_FALSE(info.isMinimized());
  EXPECT_TRUE(info.isVisible());
  FInfo = nullptr;
}

TEST_F(LiveLink, IdentificationDecidesTheConnection) {
  SimDeviceState foreign = Indicator(1234);
  foreign.signature = {'A', 'B', 'C', 'D'};
  InMemoryDevice &silent = AddDevice(3, Indicator(1111));
  InMemoryDevice &other = AddDevice(4, foreign);
  silent.setReplyUntil(SimReply::NoAnswer(), ports.clock.Now() + 1h);
  TFMain &w = Start();
  std::string unread;
  Link().Trace.Take(unread);
  Link().DebugMode = true; // the trace only: no log writer runs

  // No answer: not connected, no message, and the port stays open.
  Link().SerialComNumber = 3;
  w.MenuManagerConnectClick();
  EXPECT_FALSE(Link().DeviceConnected);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(w.ComPort1->Open());
  EXPECT_EQ(w.MenuManagerConnect->text(), "Установка связи с прибором\tShift+F2");

  // An answer without the signature: connected all the same, but the link is not
  // marked and no attached devices are read. "cur.dat" begins anew.
  ASSERT_TRUE(AppendDataRecord(w.CurDataPath, Stamp(8, 0, 0), 1.5));
  w.ClientDataSetCurData.Reload();
  ASSERT_EQ(w.DBGrid1->model()->rowCount(), 1);
  ConnectThrough(w, 4);
  EXPECT_EQ(Link().CurrentDevice.LinkState, 0);
  EXPECT_EQ(Link().CurrentDevice.DeviceNumber, 1234);
  EXPECT_EQ(Link().CurrentDevice.SubNumbers[0], 0);
  EXPECT_EQ(QFile(w.CurDataPath).size(), 53);
  EXPECT_EQ(w.DBGrid1->model()->rowCount(), 0);
  EXPECT_TRUE(w.MenuManagerInit->isEnabled());
  DeliverReading(other, 0x0A, March5, 123);
  EXPECT_EQ(Link().CurrentDevice.LinkState, 1); // a frame marks it

  w.MenuManagerConnectClick();
  EXPECT_FALSE(Link().DeviceConnected);
  Link().DebugMode = false;
  std::string trace;
  Link().Trace.Take(trace);
  EXPECT_NE(trace.find("Write C0 00 00 00 00 00 00 00 15 C0 \r\n"), std::string::npos);
  const Bytes frame = WireFrame(LiveReadingPayload(1234, {0x08, 0x03, 0x05, 0x14, 0x07, 0x09}, 123));
  std::string dump = "Read  ";
  for (std::uint8_t b : frame) dump += QStringLiteral("%1 ").arg(b, 2, 16, QChar('0')).toUpper().toStdString();
  EXPECT_NE(trace.find(dump + "\r\n"), std::string::npos) << trace;
  EXPECT_TRUE(trace.size() >= 12 && trace.compare(trace.size() - 12, 12, "Close COM4\r\n") == 0) << trace;
}

// A link command's waits serve the windows. Meanwhile no other link command is taken:
// its items are disabled, and neither its handler nor its key runs it.
TEST_F(LiveLink, NoLinkCommandIsTakenWhileOneWaits) {
  InMemoryDevice &sim = QuietIndicator(3, 1234);
  TFMain &w = Start();
  Activate(w);
  Link().SerialComNumber = 3;
  QStringList opened;
  SetModalHandler([&](QDialog *dialog) {
    opened << dialog->metaObject()->className();
    return int(mrCancel);
  });
  const QList<QAction *> linkItems = {w.MenuManagerConnect,  w.MenuManagerCurrent,  w.MenuManagerReadMemory,
                                      w.MenuManagerInit,     w.PopupMenuCurrent,    w.PopupMenuReadMemory,
                                      w.PopupMenuInit};
  // The enabled ones among the link commands' items.
  const auto itemStates = [&] {
    QStringList enabled;
    for (QAction *item : linkItems)
      if (item->isEnabled()) enabled << item->objectName();
    if (w.ToolButton7->isEnabled()) enabled << "ToolButton7";
    return enabled.join(' ').toStdString();
  };

  // Each command as it follows the one before; the requests are those it sends itself.
  struct Command {
    const char *name;
    std::function<void()> run;
    std::vector<int> requests;
    bool connectedAfter, paramReadAfter;
  };
  const Command commands[] = {
      {"connect", [&] { w.MenuManagerConnectClick(); }, {0x00, 0x04}, true, true},
      {"live data off", [&] { w.MenuManagerCurrentClick(); }, {0x03}, true, false},
      {"live data on", [&] { w.MenuManagerCurrentClick(); }, {0x04}, true, true},
      {"disconnect", [&] { w.MenuManagerConnectClick(); }, {}, false, true},
  };
  const std::string notConnected = itemStates();
  for (const Command &command : commands) {
    SCOPED_TRACE(command.name);
    std::string enabledMeanwhile = "(never looked at)";
    QTimer::singleShot(0, &w, [&] {
      enabledMeanwhile = itemStates();
      for (QAction *item : linkItems) item->trigger();
      for (Qt::Key key : {Qt::Key_F2, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6})
        QTest::keyClick(w.DBGrid1, key, Qt::ShiftModifier);
      w.MenuManagerConnectClick();
      w.MenuManagerCurrentClick();
      w.MenuManagerReadMemoryClick();
      w.MenuManagerInitClick();
    });
    const std::size_t before = sim.requestCount();
    command.run();
    EXPECT_EQ(enabledMeanwhile, "");
    EXPECT_TRUE(opened.isEmpty()) << opened.join(", ").toStdString();
    EXPECT_TRUE(boxes.empty());
    std::vector<int> sent;
    for (std::size_t i = before; i < sim.requestCount(); ++i) sent.push_back(sim.requests()[i].command());
    EXPECT_EQ(sent, command.requests);
    EXPECT_EQ(Link().DeviceConnected, command.connectedAfter);
    EXPECT_EQ(ParamRead, command.paramReadAfter);
    // Afterwards the items are as the link state says.
    EXPECT_EQ(itemStates(), command.connectedAfter ? "MenuManagerConnect MenuManagerCurrent MenuManagerReadMemory "
                                                     "MenuManagerInit PopupMenuCurrent PopupMenuReadMemory "
                                                     "PopupMenuInit ToolButton7"
                                                   : notConnected);
  }
}

// Closing the window while a link command waits closes it once the command is over.
TEST_F(LiveLink, AWindowClosedWhileALinkCommandWaitsClosesAfterIt) {
  QuietIndicator(3, 1234);
  TFMain &w = Start();
  w.show();
  ConnectThrough(w, 3);
  QSignalSpy closed(&w, &TFMain::FormClosed);
  QTimer::singleShot(0, &w, [&] { w.close(); });
  w.MenuManagerConnectClick(); // the disconnect
  EXPECT_FALSE(Link().DeviceConnected);
  EXPECT_EQ(closed.count(), 0) << "not inside the disconnect";
  ASSERT_TRUE(WaitServing([&] { return closed.count() == 1; }, 5000));
  EXPECT_FALSE(w.isVisible());
}

// At exit the port is closed and, in debug mode, the log writer is given half a second
// that serves the windows. The windows that belong to the main window (a preview) are
// gone by then, so that nothing of theirs runs against a main window half destroyed.
TEST_F(LiveLink, AtExitTheMainWindowsOwnWindowsGoBeforeItsLastWait) {
  QuietIndicator(3, 1234);
  TFMain &w = Start();
  ConnectThrough(w, 3);
  Link().DebugMode = true; // the trace only: no log writer runs
  QPointer<TFPreview> preview = new TFPreview(&w);
  preview->show();
  bool previewActedDuringExit = false;
  QTimer::singleShot(0, preview, [&] { previewActedDuringExit = true; }); // say, a click on it
  Stop();
  Link().DebugMode = false;
  EXPECT_TRUE(preview.isNull());
  EXPECT_FALSE(previewActedDuringExit);
  std::string trace;
  Link().Trace.Take(trace);
  EXPECT_NE(trace.find("Close COM3\r\n"), std::string::npos) << "the exit's wait ran";
}
