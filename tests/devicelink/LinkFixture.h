#pragma once
// A simulated device on a pseudo-terminal as COM3 and the program's port component
// opened to it as the programs open it; message boxes are recorded and answered with
// OK. For what only the real port shows; MemoryLinkFixture.h is the same in memory.

#include "devicelink/core/LinkSession.h"
#include "platform/core/MessageBox.h"
#include "serial/CommPort.h"
#include "tests/devicelink/LinkRequests.h"
#include "tests/support/SerialCommDir.h"
#include "tests/support/ShownBox.h"
#include "tests/support/TempDir.h"
#include "tools/devsim/DeviceSimulator.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class LinkFixture : public ::testing::Test {
protected:
  static constexpr int PortNumber = 3;

  TLinkSessionScope session; // the test's own link state, gone after the port

  void SetUp() override {
    sim = std::make_unique<DeviceSimulator>(dir.path(), PortNumber, InitialState());
    ASSERT_TRUE(sim->isValid());
    RecordShownBoxes(boxes);
    Link().Port = &port;
    std::strcpy(device.PortName, "COM3");
    device.PortBaud = 115200;
    OpenAsThePrograms(115200);
    ASSERT_TRUE(port.Open());
  }

  void TearDown() override {
    port.ClosePort();
    SetMessageBoxHandler({});
  }

  virtual SimDeviceState InitialState() const { return {}; }

  void OpenAsThePrograms(int baud) {
    port.SetComNumber(PortNumber);
    port.SetBaud(baud);
    port.SetStopBits(sb2_0);
    port.SetDataBits(8);
    port.SetOpen(true);
  }

  TempDir dir;
  SerialCommDir comm{dir.path()};
  std::unique_ptr<DeviceSimulator> sim;
  TCommPort port; // closed before the simulator goes
  TDeviceInfo device{};
  TFrameBuffer answer{};
  std::vector<ShownBox> boxes;
};
