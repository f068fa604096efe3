// The port search against simulated devices on ports in memory, the link's clock in
// the test's hands: what it keeps, in which order, what it says when nothing is there,
// and what a silent port costs. The line it opens a tty with is in LinkOverPtyTest.cpp.
#include "devicelink/core/LinkSession.h"
#include "devicelink/core/Search.h"
#include "devicelink/core/TraceRing.h"
#include "platform/core/Cp1251.h"
#include "platform/core/MessageBox.h"
#include "tests/devicelink/LinkRequests.h"
#include "tests/support/ShownBox.h"
#include "tests/support/SimulatedPorts.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {
class SearchTest : public ::testing::Test {
protected:
  void SetUp() override {
    RecordShownBoxes(boxes);
    Link().Port = &port;
  }
  void TearDown() override {
    Link().Port = nullptr;
    SetMessageBoxHandler({});
  }

  InMemoryDevice &AddDevice(int number, SimDeviceState state) {
    InMemoryDevice &device = ports.add(number, std::move(state));
    sims.push_back(&device);
    return device;
  }

  SimulatedPorts ports; // the test's own link state and clock
  std::vector<InMemoryDevice *> sims;
  SimulatedPort port{ports};
  TDeviceList found;
  std::vector<ShownBox> boxes;
};

TEST_F(SearchTest, FindsTheDevicesWithTheSignatureInListOrder) {
  SimDeviceState vsk;
  vsk.kind = 1;
  vsk.number = 1234;
  vsk.calibCode = 0x3005;
  vsk.versionText = "ВСК-4М ver 2.1";
  AddDevice(1, vsk);

  SimDeviceState trmd;
  trmd.kind = 2;
  trmd.number = 77;
  trmd.calibCode = 0x1111; // not used for a ТРМД
  trmd.versionText = "TRMD ver 3.0";
  trmd.subDevices = {{17, 0x80}, {25, 0x80}, {31, 0x00}};
  AddDevice(2, trmd);

  InMemoryDevice &silent = AddDevice(3, {});
  silent.setHandler(0x00, {});

  SimDeviceState stranger;
  stranger.signature[2] ^= 0x01;
  InMemoryDevice &wrong = AddDevice(10, stranger); // after COM3, not read as COM1

  found.push_back(std::make_unique<TDeviceInfo>()); // a search starts with an empty list
  Link().DebugMode = true;
  std::string ignored;
  Link().Trace.Take(ignored);

  EXPECT_EQ(SearchDevices(115200, found), 0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(port.Open());
  ASSERT_EQ(found.size(), 2u);

  const TDeviceInfo &a = *found[0];
  EXPECT_STREQ(a.PortName, "COM1");
  EXPECT_EQ(a.PortBaud, 115200);
  EXPECT_EQ(a.DeviceKind, 1);
  EXPECT_EQ(a.DeviceNumber, 1234);
  EXPECT_EQ(a.CalibCode, 0x3005);
  EXPECT_EQ(QByteArray(a.VersionText), QByteArray("ver 2.1"));
  EXPECT_EQ(std::vector<int>(a.SubNumbers, a.SubNumbers + 4), (std::vector<int>{1234, -1, -1, -1}));
  EXPECT_EQ(a.LastSubDevice, 0);
  EXPECT_EQ(a.LinkState, 0);

  const TDeviceInfo &b = *found[1];
  EXPECT_STREQ(b.PortName, "COM2");
  EXPECT_EQ(b.DeviceKind, 2);
  EXPECT_EQ(b.DeviceNumber, 77);
  EXPECT_EQ(b.CalibCode, 0);
  EXPECT_EQ(QByteArray(b.VersionText), QByteArray("ver 3.0"));
  EXPECT_EQ(std::vector<int>(b.SubNumbers, b.SubNumbers + 4), (std::vector<int>{17, 25, 31, -1}));
  EXPECT_EQ(b.LastSubDevice, 2);
  EXPECT_EQ(b.BytesSent, 20.0); // its identify and its sub-device request

  // Identify is tried three times where nothing answers, once where something does;
  // only the ТРМД is asked for its attached devices.
  EXPECT_EQ(sims[0]->requestCount(), 1u);
  EXPECT_EQ(sims[1]->requestCount(), 2u);
  EXPECT_EQ(sims[1]->requests()[1].command(), 0x21);
  EXPECT_EQ(silent.requestCount(), 3u);
  EXPECT_EQ(wrong.requestCount(), 1u);

  // Three tries of 500 ms and the 50 ms pause: about 1.55 s from the silent port's
  // first request to the next port's; two tries or shorter waits fall far under it.
  const auto silentShare = wrong.requests()[0].firstByteAt - silent.requests()[0].firstByteAt;
  EXPECT_GE(silentShare, 1400ms);
  EXPECT_LT(silentShare, 2500ms);

  std::string trace;
  Link().Trace.Take(trace);
  for (const char *note : {"Open СОМ1\r\n", "Open СОМ2\r\n", "Open СОМ3\r\n", "Open СОМ10\r\n"})
    EXPECT_NE(trace.find(ToCp1251(note).toStdString()), std::string::npos) << note;
}

TEST_F(SearchTest, SaysAllPortsAreBusyWhenNoneIsListed) {
  found.push_back(std::make_unique<TDeviceInfo>());
  EXPECT_EQ(SearchDevices(115200, found), -1);
  EXPECT_TRUE(found.empty());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Все СОМ-порты заняты");
  EXPECT_EQ(boxes[0].caption, "Поиск оборудования");
  EXPECT_EQ(boxes[0].flags, 0x30);
  EXPECT_FALSE(port.Open());
}

TEST_F(SearchTest, SaysNothingWasFoundWhenNoPortHoldsADeviceOfOurs) {
  AddDevice(1, {});
  SimDeviceState stranger;
  stranger.signature = {0, 0, 0, 0};
  AddDevice(2, stranger);
  ports.hold(1); // COM1 is held by another program: passed over at once

  const auto start = ports.clock.Now();
  EXPECT_EQ(SearchDevices(115200, found), -1);
  EXPECT_LT(ports.clock.Now() - start, 1500ms);
  EXPECT_TRUE(found.empty());
  EXPECT_EQ(sims[0]->requestCount(), 0u);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Оборудование не найдено");
  EXPECT_EQ(boxes[0].caption, "Поиск оборудования");
  EXPECT_EQ(boxes[0].flags, 0x30);
  EXPECT_FALSE(port.Open());
}
} // namespace
