// The test program's connect and disconnect and its clock display, without a window,
// on ports in memory with a test clock.
#include "devtest/core/DevtestConnection.h"
#include "tests/support/SimulatedPorts.h"
#include "tools/devsim/SimTestCommands.h"

#include "devicelink/core/Commands.h"
#include "devicelink/core/Link.h"
#include "devicelink/core/LinkSession.h"
#include "devicelink/core/TraceRing.h"
#include "platform/core/DateTime.h"
#include "platform/core/MessageBox.h"
#include "tests/support/ShownBox.h"

#include <QStringList>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>

using namespace devtest;
using namespace std::chrono;

namespace {
using Bytes = std::vector<std::uint8_t>;

// Hooks stand in for the program's windows: one gathers the status texts, the other picks a device
// from the search by index. Tests add devices, set the port number or the choice, connect, and
// then look at Link(), the commands received and the boxes shown.
class Connect : public ::testing::Test {
protected:
  void SetUp() override {
    RecordShownBoxes(boxes);
    Link().Port = &port;
    hooks.Status = [this](const QString &text) { statuses << text; };
    hooks.ChooseFoundDevice = [this] {
      ++choices;
      // An index outside the found devices, such as -1, plays a user who picks nothing.
      if (choose < 0 || choose >= int(Link().FoundDevices.size())) return false;
      // The choice is handed over through Link().CurrentDevice, so it has to be copied there
      // before the hook returns true.
      Link().CurrentDevice = *Link().FoundDevices[std::size_t(choose)];
      return true;
    };
    // Empties the trace, so that a test sees just the lines of its own run.
    std::string stale;
    Link().Trace.Take(stale);
  }
  void TearDown() override {
    SetMessageBoxHandler({});
  }

  // The returned device belongs to ports. Its test commands are added here because connecting an
  // indicator asks for its test mode.
  InMemoryDevice &AddDevice(int number, SimDeviceState state) {
    InMemoryDevice &device = ports.add(number, std::move(state));
    device.addHandlers(TestCommandHandlers());
    return device;
  }

  static SimDeviceState Indicator(bool testMode, const char *version = "ver 1.0") {
    SimDeviceState state;
    state.kind = 1;
    state.number = 1234;
    state.testMode = testMode;
    state.versionText = version;
    return state;
  }

  // Keeps the order and the repeats, so a list shows retries as well as the sequence of commands.
  static std::vector<std::uint8_t> Commands(const InMemoryDevice &sim) {
    std::vector<std::uint8_t> commands;
    for (const SimRequest &request : sim.requests()) commands.push_back(request.command());
    return commands;
  }

  // Taking the trace also empties it: a second call returns what was written since the first.
  static std::string Trace() {
    std::string trace;
    Link().Trace.Take(trace);
    return trace;
  }

  // Comes before port, which is built from it.
  SimulatedPorts ports;
  SimulatedPort port{ports};
  TConnectHooks hooks;
  QStringList statuses;
  int choose = 0;
  int choices = 0;
  std::vector<ShownBox> boxes;
};
} // namespace

TEST_F(Connect, FixedPortIndicatorInTestMode) {
  InMemoryDevice &sim = AddDevice(3, Indicator(true));
  // With a port number set, the connect goes straight to that port: there is no search and the
  // choice hook isn't called.
  Link().SerialComNumber = 3;
  Link().DebugMode = true;

  const auto start = ports.clock.Now();
  ASSERT_TRUE(devtest::ConnectDevice(port, hooks));
  // The pause is measured on the ports' test clock.
  EXPECT_GE(ports.clock.Now() - start, milliseconds(ConnectSettleMs)); // the port settles
  EXPECT_TRUE(Link().DeviceConnected);
  EXPECT_TRUE(port.Open());
  EXPECT_EQ(port.ComNumber(), 3);
  EXPECT_EQ(Link().CurrentDevice.DeviceKind, 1);
  EXPECT_EQ(Link().CurrentDevice.DeviceNumber, 1234);
  EXPECT_EQ(Link().CurrentDevice.LinkState, 1);
  // An indicator has no list of attached devices to read, and its own number stands as the first
  // entry.
  EXPECT_EQ(Link().CurrentDevice.SubNumbers[0], 1234);
  EXPECT_STREQ(Link().CurrentDevice.PortName, "COM3");
  EXPECT_EQ(Link().CurrentDevice.PortBaud, 115200);
  // One identify (0x00), then the test-mode query (0x32).
  EXPECT_EQ(Commands(sim), (std::vector<std::uint8_t>{0x00, 0x32}));
  EXPECT_EQ(statuses, QStringList{"Установка связи с прибором..."});
  EXPECT_EQ(choices, 0);
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(Link().FoundDevices.size(), 1u);
  EXPECT_STREQ(Link().FoundDevices[0]->PortName, "COM3");

  const std::string trace = Trace();
  // Just the first line is compared, as more may follow it. The literal is split before the 3
  // because a hex escape takes in every hex digit after it, and \xCC3 would be one escape.
  EXPECT_EQ(trace.substr(0, trace.find("\r\n")), std::string("Open \xD1\xCE\xCC" "3")); // Cyrillic СОМ
}

TEST_F(Connect, IndicatorNotInTestModeIsRefused) {
  // The identify succeeds, so the refusal comes from the test-mode query that follows it.
  InMemoryDevice &sim = AddDevice(3, Indicator(false));
  Link().SerialComNumber = 3;
  EXPECT_FALSE(devtest::ConnectDevice(port, hooks));
  EXPECT_FALSE(Link().DeviceConnected);
  // Its device error is tried three times, as every failed exchange is.
  EXPECT_EQ(Commands(sim), (std::vector<std::uint8_t>{0x00, 0x32, 0x32, 0x32}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Прибор должен быть переведен в режим тестов");
  EXPECT_EQ(boxes[0].caption, "Ошибка");
  EXPECT_EQ(boxes[0].flags, MB_ICONWARNING);
}

TEST_F(Connect, SearchedUnitWithItsAttachedDevices) {
  AddDevice(2, Indicator(true));
  SimDeviceState unit;
  unit.kind = 2;
  unit.number = 77;
  unit.calibCode = 0x1111;
  unit.subDevices = {{3, 0x80}, {9, 0x00}};
  InMemoryDevice &sim = AddDevice(4, unit);
  // The indicator on COM2 is found first and has index 0, so 1 picks the unit on COM4.
  choose = 1;

  ASSERT_TRUE(devtest::ConnectDevice(port, hooks));
  EXPECT_EQ(choices, 1);
  // A search adds a status of its own ahead of the one for the connect.
  EXPECT_EQ(statuses, (QStringList{"Поиск оборудования...", "Установка связи с прибором..."}));
  EXPECT_EQ(port.ComNumber(), 4);
  EXPECT_EQ(Link().CurrentDevice.DeviceKind, 2);
  EXPECT_EQ(Link().CurrentDevice.CalibCode, 0x1111); // this program's identify keeps it
  EXPECT_EQ(Link().CurrentDevice.SubNumbers[0], 3);
  EXPECT_EQ(Link().CurrentDevice.SubNumbers[1], 9);
  // -1 follows the last attached device: the numbers 3 and 9 fill entries 0 and 1, and entry 2
  // ends the list.
  EXPECT_EQ(Link().CurrentDevice.SubNumbers[2], -1);
  // The search's identify and list, then the connect's: no test-mode query for a ТРМД.
  EXPECT_EQ(Commands(sim), (std::vector<std::uint8_t>{0x00, 0x21, 0x00, 0x21}));
}

TEST_F(Connect, NothingChosenOrFoundEndsQuietly) {
  AddDevice(3, Indicator(true));
  // A device is found but not chosen: the connect fails without a box, as nothing went wrong.
  choose = -1;
  EXPECT_FALSE(devtest::ConnectDevice(port, hooks));
  EXPECT_EQ(choices, 1);
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(Link().DeviceConnected);

  // With its one port gone the search finds nothing, so the choice hook isn't reached. The counter
  // is set back because the first part left it at 1.
  ports.unplug(3);
  choices = 0;
  EXPECT_FALSE(devtest::ConnectDevice(port, hooks));
  EXPECT_EQ(choices, 0);
  ASSERT_EQ(boxes.size(), 1u); // the search's own message
  EXPECT_EQ(boxes[0].text, "Все СОМ-порты заняты");
}

TEST_F(Connect, DeviceWithoutTheSignatureIsConnectedWithoutItsList) {
  SimDeviceState stranger = Indicator(true);
  stranger.kind = 2;
  // XOR with 0xFF flips each bit, so the byte is sure to differ from the expected one whatever its
  // value.
  stranger.signature[0] ^= 0xFF;
  // Gives the device a list that could be read, so that the untouched SubNumbers and the missing
  // 0x21 request mean something.
  stranger.subDevices = {{3, 0x80}};
  InMemoryDevice &sim = AddDevice(3, stranger);
  Link().SerialComNumber = 3;
  ASSERT_TRUE(devtest::ConnectDevice(port, hooks));
  // The connect still succeeds; a link state of 0 in place of 1 is what marks such a device.
  EXPECT_EQ(Link().CurrentDevice.LinkState, 0);
  EXPECT_EQ(Link().CurrentDevice.SubNumbers[0], 0); // never read
  EXPECT_EQ(Commands(sim), (std::vector<std::uint8_t>{0x00}));
}

TEST_F(Connect, PortInUseIsReported) {
  AddDevice(3, Indicator(true));
  Link().SerialComNumber = 3;
  Link().DebugMode = true;
  ports.hold(3); // another program holds the port

  EXPECT_FALSE(devtest::ConnectDevice(port, hooks));
  EXPECT_FALSE(Link().DeviceConnected);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Нет доступа к порту COM3. Возможно порт занят другим приложением или отсутствует.");
  EXPECT_EQ(boxes[0].caption, "Ошибка");
  // A port that can't be opened is shown as an error, while an indicator outside test mode gets a
  // warning.
  EXPECT_EQ(boxes[0].flags, MB_ICONERROR);
  const std::string trace = Trace();
  EXPECT_NE(trace.find("Can't open COM port\r\n"), std::string::npos) << trace;
}

TEST_F(Connect, DisconnectClosesThePortAndForgetsTheDevice) {
  AddDevice(3, Indicator(true));
  Link().SerialComNumber = 3;
  ASSERT_TRUE(devtest::ConnectDevice(port, hooks));
  Link().DebugMode = true;
  // Throws away what was traced so far, so that the whole remaining text can be compared with the
  // single closing line.
  Trace();

  const auto start = ports.clock.Now();
  devtest::DisconnectDevice(port);
  EXPECT_GE(ports.clock.Now() - start, milliseconds(DisconnectPauseMs)); // the line settles
  EXPECT_FALSE(Link().DeviceConnected);
  EXPECT_FALSE(port.Open());
  // The current device is cleared along with the port: its kind goes back to 0 and its port name
  // is empty.
  EXPECT_EQ(Link().CurrentDevice.DeviceKind, 0);
  EXPECT_STREQ(Link().CurrentDevice.PortName, "");
  EXPECT_EQ(Trace(), std::string("Close \xD1\xCE\xCC" "3\r\n")); // Cyrillic СОМ
}

// The display has three outcomes: a time to show, an empty text that clears it, and no value,
// which leaves the old text standing.
TEST_F(Connect, ClockDisplayFollowsTheIndicatorOnly) {
  InMemoryDevice &sim = AddDevice(3, Indicator(true));
  TDateTime clock = 0;
  ASSERT_TRUE(TryEncodeDateTime({2008, 12, 31, 23, 59, 58, 0}, clock));
  SetSimDeviceClock(sim.state(), clock);

  EXPECT_EQ(DeviceClockDisplay(), QString()); // not connected: nothing asked
  EXPECT_TRUE(sim.requests().empty());

  Link().SerialComNumber = 3;
  ASSERT_TRUE(devtest::ConnectDevice(port, hooks));
  const std::optional<QString> shown = DeviceClockDisplay();
  ASSERT_TRUE(shown);
  // The simulated clock runs on after it was set, so the next second is accepted too.
  EXPECT_TRUE(*shown == "31.12.2008 23:59:58" || *shown == "31.12.2008 23:59:59") << shown->toStdString();
  EXPECT_EQ(sim.requests().back().payload, (Bytes{0x01, 0xD2, 0x04, 0x00, 0x00, 0x00}));

  // A tick served while another request waits: refused, the display keeps its text.
  std::optional<QString> nested = QStringLiteral("not asked");
  // The timer fires once events are served, which happens while the read below waits 100 ms for
  // its delayed answer. The nested call thus meets a link that is busy.
  QTimer::singleShot(0, [&] { nested = DeviceClockDisplay(); });
  sim.queueReply(SimReply::Delayed(100ms));
  TDateTime other = 0;
  const std::size_t before = sim.requestCount();
  EXPECT_EQ(ReadDeviceClock(Link().CurrentDevice, other, false), lrOk);
  EXPECT_EQ(nested, std::nullopt);
  // One more request, the read's own: the nested call sent nothing.
  EXPECT_EQ(sim.requestCount(), before + 1);

  // A second try would meet a normal answer and give a time, so the empty text also shows that
  // there was none.
  sim.queueReply(SimReply::NoAnswer()); // one try only
  EXPECT_EQ(DeviceClockDisplay(), QString());

  // Still connected, but the kind now decides: 2 clears the display and 3 leaves it as it is, and
  // neither sends a request.
  Link().CurrentDevice.DeviceKind = 2;
  const std::size_t asked = sim.requestCount();
  EXPECT_EQ(DeviceClockDisplay(), QString());
  Link().CurrentDevice.DeviceKind = 3;
  EXPECT_EQ(DeviceClockDisplay(), std::nullopt); // the display keeps its text
  EXPECT_EQ(sim.requestCount(), asked);
}
