#pragma once
// A simulated device in memory on COM3 and the program's port opened to it as the
// programs open it, the link's clock in the test's hands; message boxes are recorded
// and answered with OK.

#include "devicelink/core/LinkSession.h"
#include "platform/core/MessageBox.h"
#include "tests/devicelink/LinkRequests.h"
#include "tests/support/ShownBox.h"
#include "tests/support/SimulatedPorts.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

class MemoryLinkFixture : public ::testing::Test {
protected:
  static constexpr int PortNumber = 3;

  void SetUp() override {
    sim = &ports.add(PortNumber, InitialState());
    RecordShownBoxes(boxes);
    Link().Port = &port;
    std::strcpy(device.PortName, "COM3");
    device.PortBaud = 115200;
    port.OpenLine(PortNumber, 115200);
    ASSERT_TRUE(port.Open());
  }

  void TearDown() override {
    Link().Port = nullptr;
    SetMessageBoxHandler({});
  }

  virtual SimDeviceState InitialState() const { return {}; }

  SimulatedPorts ports; // the test's own link state and clock
  InMemoryDevice *sim = nullptr;
  SimulatedPort port{ports};
  TDeviceInfo device{};
  TFrameBuffer answer{};
  std::vector<ShownBox> boxes;
};
