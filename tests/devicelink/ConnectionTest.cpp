// The connect, disconnect and exit sequences on ports in memory with a test clock:
// the search, the choice, the port's line, identify and the attached devices, and
// every way a connect ends, each in no real time.
#include "devicelink/core/Connection.h"
#include "devicelink/core/HeldFrames.h"
#include "devicelink/core/LinkSession.h"
#include "devicelink/core/TraceRing.h"
#include "platform/core/Cp1251.h"
#include "platform/core/MessageBox.h"
#include "tests/support/SimulatedPorts.h"

#include <chrono>
#include <cstring>
#include <gtest/gtest.h>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {
SimDeviceState Indicator(std::uint32_t number) {
  SimDeviceState state;
  state.kind = 1;
  state.number = number;
  return state;
}

SimDeviceState Unit(std::uint32_t number) {
  SimDeviceState state;
  state.kind = 2;
  state.number = number;
  state.subDevices = {{17, 0x80}, {25, 0x00}};
  return state;
}

std::vector<std::uint8_t> Commands(const InMemoryDevice &sim) {
  std::vector<std::uint8_t> commands;
  for (const SimRequest &request : sim.requests()) commands.push_back(request.command());
  return commands;
}

class Connection : public ::testing::Test {
protected:
  void SetUp() override {
    Link().Port = &port;
    SetMessageBoxHandler([this](const QString &text, const QString &, int) {
      said.push_back(text);
      return IDOK;
    });
    hooks.Status = [this](const QString &text) { said.push_back(text); };
    hooks.ChooseFoundDevice = [this] {
      said.push_back("offered " + QString::number(Link().FoundDevices.size()));
      if (choice < 0) return false;
      Link().CurrentDevice = *Link().FoundDevices[std::size_t(choice)];
      return true;
    };
    std::string stale;
    Link().Trace.Take(stale);
  }
  void TearDown() override {
    SetMessageBoxHandler({});
  }

  // The connect, and how long it took on the link's clock.
  TConnectEnd Connect() {
    const auto start = ports.clock.Now();
    const TConnectEnd end = ConnectDevice(port, hooks);
    took = duration_cast<milliseconds>(ports.clock.Now() - start);
    return end;
  }

  std::string Trace() {
    std::string bytes;
    Link().Trace.Take(bytes);
    return FromCp1251(QByteArray::fromStdString(bytes)).toStdString();
  }

  SimulatedPorts ports;
  SimulatedPort port{ports};
  TConnectHooks hooks;
  int choice = 0;
  std::vector<QString> said;
  milliseconds took{};
};

TEST_F(Connection, AFixedPortIsTakenWithoutASearchAndIdentified) {
  InMemoryDevice &sim = ports.add(5, Indicator(1234));
  Link().SerialComNumber = 5;
  ASSERT_EQ(Connect(), TConnectEnd::Identified);

  EXPECT_EQ(said, std::vector<QString>{"Установка связи с прибором..."});
  ASSERT_EQ(Link().FoundDevices.size(), 1u);
  EXPECT_STREQ(Link().FoundDevices[0]->PortName, "COM5");
  EXPECT_EQ(Link().FoundDevices[0]->PortBaud, 115200);
  EXPECT_EQ(port.ComNumber(), 5);
  EXPECT_EQ(port.Baud(), 115200);
  EXPECT_EQ(Commands(sim), std::vector<std::uint8_t>{0x00}); // a ВСК-4М is its own only device
  EXPECT_EQ(Link().CurrentDevice.DeviceNumber, 1234);
  EXPECT_EQ(Link().CurrentDevice.LinkState, 1);
  EXPECT_EQ(Link().CurrentDevice.SubNumbers[0], 1234);
  EXPECT_FALSE(Link().DeviceConnected); // the program's command sets it
  EXPECT_GE(took, milliseconds(ConnectSettleMs));
  EXPECT_LT(took, milliseconds(ConnectSettleMs + 20));

  // A second connect appends another record and uses it, and forgets what the link
  // before it held.
  const std::uint8_t heldFrame[] = {0xC0, 0x0A, 0x01};
  HoldReceivedFrame(heldFrame, 3);
  Link().SerialComNumber = 5;
  ASSERT_EQ(Connect(), TConnectEnd::Identified);
  EXPECT_EQ(Link().FoundDevices.size(), 2u);
  EXPECT_FALSE(HeldFramesWaiting());
}

TEST_F(Connection, ASearchOffersTheFoundDevicesAndConnectsToTheChosenOne) {
  ports.add(3, Indicator(1234));
  InMemoryDevice &unit = ports.add(4, Unit(77));
  ports.addEmpty(6); // listed, nothing answers
  choice = 1;
  ASSERT_EQ(Connect(), TConnectEnd::Identified);

  EXPECT_EQ(said, (std::vector<QString>{"Поиск оборудования...", "offered 2", "Установка связи с прибором..."}));
  EXPECT_STREQ(Link().CurrentDevice.PortName, "COM4");
  EXPECT_EQ(Link().CurrentDevice.DeviceNumber, 77);
  EXPECT_EQ(Link().CurrentDevice.SubNumbers[1], 25);
  EXPECT_EQ(Link().CurrentDevice.LastSubDevice, 1);
  EXPECT_EQ(port.ComNumber(), 4);
  EXPECT_TRUE(port.Open());
  // The search's identify and list, then the connect's own.
  EXPECT_EQ(Commands(unit), (std::vector<std::uint8_t>{0x00, 0x21, 0x00, 0x21}));
  // Three tries of 500 ms on the silent port, a 50 ms pause per port, the settle.
  EXPECT_GE(took, 1500ms + 3 * 50ms + milliseconds(ConnectSettleMs));
}

TEST_F(Connection, AProgramsSearchKeepsOneKindAndUsesItsIdentify) {
  ports.add(3, Unit(77));
  InMemoryDevice &indicator = ports.add(4, Indicator(1234));
  int identifies = 0;
  hooks.Search.OnlyKind = 1;
  hooks.Search.Identify = [&identifies](std::uint8_t *signature, TDeviceInfo &device) {
    ++identifies;
    return IdentifyDevice(signature, device);
  };
  ASSERT_EQ(Connect(), TConnectEnd::Identified);
  ASSERT_EQ(Link().FoundDevices.size(), 1u);
  EXPECT_STREQ(Link().FoundDevices[0]->PortName, "COM4");
  EXPECT_EQ(Link().CurrentDevice.DeviceNumber, 1234);
  EXPECT_EQ(identifies, 3); // both ports in the search, then the connect
  EXPECT_EQ(Commands(indicator), (std::vector<std::uint8_t>{0x00, 0x00}));

  // Nothing of the kind anywhere: the search's own box.
  Link().FoundDevices.clear();
  ports.unplug(4);
  said.clear();
  EXPECT_EQ(Connect(), TConnectEnd::NothingFound);
  EXPECT_EQ(said, (std::vector<QString>{"Поиск оборудования...", "Оборудование не найдено"}));
}

struct EndCase {
  const char *name;
  std::function<void(SimulatedPorts &, InMemoryDevice &)> arrange;
  TConnectEnd end;
  QString lastSaid;
};

TEST_F(Connection, EveryOtherWayAConnectEnds) {
  const EndCase cases[] = {
      {"nothing chosen", [](SimulatedPorts &, InMemoryDevice &) {}, TConnectEnd::NothingChosen, "offered 1"},
      {"the port gone after the choice", [](SimulatedPorts &p, InMemoryDevice &) { p.unplug(3); },
       TConnectEnd::PortMissing, "Отсутствует COM3"},
      {"the port held by another program", [](SimulatedPorts &p, InMemoryDevice &) { p.hold(3); },
       TConnectEnd::PortBusy,
       "Нет доступа к порту COM3. Возможно порт занят другим приложением или отсутствует."},
      {"no answer to identify", [](SimulatedPorts &, InMemoryDevice &d) { d.queueReply(SimReply::NoAnswer(), 3); },
       TConnectEnd::NoAnswer, "Установка связи с прибором..."},
  };
  for (const EndCase &c : cases) {
    SCOPED_TRACE(c.name);
    InMemoryDevice &sim = ports.add(3, Indicator(1234));
    ports.hold(3, false);
    choice = QString(c.name) == "nothing chosen" ? -1 : 0;
    hooks.ChooseFoundDevice = [&, arrange = c.arrange] {
      said.push_back("offered " + QString::number(Link().FoundDevices.size()));
      if (choice < 0) return false;
      Link().CurrentDevice = *Link().FoundDevices[0];
      arrange(ports, sim);
      return true;
    };
    said.clear();
    EXPECT_EQ(Connect(), c.end);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), c.lastSaid);
    EXPECT_FALSE(Link().DeviceConnected);
  }
  EXPECT_TRUE(port.Open()); // a failed identify leaves the port open
}

TEST_F(Connection, ADeviceWithoutTheSignatureIsConnectedWithoutItsList) {
  SimDeviceState foreign = Unit(77);
  foreign.signature = {1, 2, 3, 4};
  InMemoryDevice &sim = ports.add(3, foreign);
  Link().SerialComNumber = 3;
  ASSERT_EQ(Connect(), TConnectEnd::Identified);
  EXPECT_EQ(Link().CurrentDevice.LinkState, 0);
  EXPECT_EQ(Link().CurrentDevice.SubNumbers[0], 0); // never read
  EXPECT_EQ(Commands(sim), std::vector<std::uint8_t>{0x00});
}

TEST_F(Connection, DisconnectAndExitCloseAListedPortAndNoteItInDebugMode) {
  ports.add(3, Indicator(1234));
  Link().SerialComNumber = 3;
  ASSERT_EQ(Connect(), TConnectEnd::Identified);
  Link().DeviceConnected = true;
  Link().DebugMode = true;
  Trace();
  const std::uint8_t heldFrame[] = {0xC0, 0x0A, 0x01};
  HoldReceivedFrame(heldFrame, 3); // a retried request kept it for a receive path that has not run yet

  const auto start = ports.clock.Now();
  DisconnectDevice(port);
  EXPECT_FALSE(port.Open());
  EXPECT_FALSE(Link().DeviceConnected);
  EXPECT_FALSE(HeldFramesWaiting()); // it belonged to the link that is gone
  EXPECT_GE(ports.clock.Now() - start, milliseconds(DisconnectPauseMs));
  EXPECT_EQ(Trace(), "Close COM3\r\n");

  // At exit: nothing while not connected; closed and noted while connected; a port
  // that has left the list is reported and left alone.
  port.OpenLine(3, 115200);
  CloseLinkAtExit(port);
  EXPECT_TRUE(port.Open());
  EXPECT_EQ(Trace(), "");
  Link().DeviceConnected = true;
  CloseLinkAtExit(port);
  EXPECT_FALSE(port.Open());
  EXPECT_EQ(Trace(), "Close COM3\r\n");
  port.OpenLine(3, 115200);
  ports.unplug(3);
  said.clear();
  CloseLinkAtExit(port);
  EXPECT_TRUE(port.Open());
  EXPECT_EQ(said, std::vector<QString>{"Отсутствует COM3"});
}
} // namespace
