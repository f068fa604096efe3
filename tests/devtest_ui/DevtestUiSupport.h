#pragma once
// What the test program's window tests share: the main window started and ended as
// the program does it on the port it is given, connected through a fixed port, and
// devices that know the test commands. DevtestWindowTest puts them in memory, on the
// test clock; the window's timers tick when the test ticks them.

#include "tests/support/ProgramWindowTest.h"

#include "devicelink/core/LinkSession.h"
#include "devtest/forms/UMain.h"
#include "tests/support/SimulatedPorts.h"
#include "tools/devsim/SimAdcStreams.h"
#include "tools/devsim/SimMemoryTestStream.h"
#include "tools/devsim/SimSelfTestCommands.h"
#include "tools/devsim/SimTestCommands.h"

#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

using namespace devtest;

inline SimDeviceState TestModeIndicator(std::uint32_t number, const char *version = "ver 1.0") {
  SimDeviceState state;
  state.kind = 1;
  state.number = number;
  state.versionText = version;
  state.testMode = true;
  return state;
}

inline SimDeviceState Unit(std::uint32_t number, std::vector<SimSubDevice> subs) {
  SimDeviceState state;
  state.kind = 2;
  state.number = number;
  state.versionText = "ver 2.0";
  state.subDevices = std::move(subs);
  return state;
}

// The test commands, the device tests, the converter's and thermometer's and the
// memory test, as a test-mode device answers them.
inline SimHandlerTable TestProgramHandlers() {
  SimHandlerTable handlers = TestCommandHandlers();
  for (const SimHandlerTable &more : {DeviceTestHandlers(), AdcTestHandlers(), MemoryTestHandlers()})
    for (const auto &[command, handler] : more) handlers[command] = handler;
  return handlers;
}

// The window on a port its creator keeps; where that port leads is the fixture's.
class DevtestWindowBase : public ProgramWindowTest {
protected:
  DevtestWindowBase() : ProgramWindowTest("devtest") {}

  void TearDown() override {
    Stop(); // the window closes its port before the devices go
    ProgramWindowTest::TearDown();
  }

  virtual TLinkPort &WindowPort() = 0;

  TFMain &Start() {
    main = std::make_unique<TFMain>(WindowPort());
    FMain = main.get();
    return *main;
  }

  // Ends the window as the program does (the INI file is written).
  void Stop() {
    main.reset();
    FMain = nullptr;
  }

  // Connects through a fixed port with the connect button.
  void ConnectThrough(int port) {
    Link().SerialComNumber = port;
    main->ButtonConnectClick();
  }

  std::unique_ptr<TFMain> main;
};

class DevtestWindowTest : public DevtestWindowBase {
protected:
  TLinkPort &WindowPort() override { return port; }

  InMemoryDevice &AddDevice(int number, SimDeviceState state) {
    InMemoryDevice &device = ports.add(number, std::move(state));
    device.addHandlers(TestProgramHandlers());
    return device;
  }

  // The window's timers wait for the test's ticks (Tick).
  TFMain &Start() {
    TFMain &w = DevtestWindowBase::Start();
    HoldTimers({w.Timer1, w.Timer2});
    return w;
  }

  // Time passes on the test clock until done() holds or within has passed, the windows
  // served every millisecond meanwhile, as the program's event loop serves them.
  bool PassUntil(const std::function<bool()> &done, std::chrono::milliseconds within = std::chrono::seconds(60)) {
    return port.passUntil(done, within);
  }

  // A frame the device sends on its own, taken by the window before this returns.
  void DeviceSends(InMemoryDevice &device, const std::vector<std::uint8_t> &payload) {
    device.sendRaw(WireFrame(payload), ports.clock.Now());
    port.deliver();
  }

  // Runs action once the test clock has passed `at` inside a request that waits (its
  // wait serves the windows every millisecond).
  void During(std::chrono::milliseconds at, std::function<void()> action) {
    const auto when = ports.clock.Now() + at;
    look_ = [this, when, action = std::move(action)] {
      if (ports.clock.Now() < when) QTimer::singleShot(0, look_);
      else action();
    };
    QTimer::singleShot(0, look_);
  }

  SimulatedPorts ports;
  SimulatedPort port{ports};

private:
  std::function<void()> look_;
};
