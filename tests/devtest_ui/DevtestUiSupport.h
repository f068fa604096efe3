#pragma once
// What the test program's window tests share: a scratch program folder, a clean link
// state per test, simulated devices that know the test commands, the main window
// started and ended as the program does it, and boxes recorded and answered.

#include "devicelink/core/LinkSession.h"
#include "devtest/forms/UMain.h"
#include "platform/core/CommandLine.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ProgramFolder.h"
#include "serial/CommPort.h"
#include "tests/support/SerialCommDir.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"
#include "tools/devsim/DeviceSimulator.h"
#include "tools/devsim/SimAdcTests.h"
#include "tools/devsim/SimDeviceTests.h"
#include "tools/devsim/SimMemoryTestStream.h"
#include "tools/devsim/SimTestCommands.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace devtest;

struct ShownBox {
  QString text, caption;
  int flags;
};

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

class DevtestWindowTest : public ::testing::Test {
protected:
  TLinkSessionScope session; // the test's own link state, gone after the window

  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    SetProgramFolderForTesting(folder.path());
    SetCommandLineForTesting({"devtest"});
    SetMessageBoxHandler([this](const QString &text, const QString &caption, int flags) {
      boxes.push_back({text, caption, flags});
      return IDOK;
    });
  }

  void TearDown() override {
    Stop(); // the window closes its port before the devices go
    sims.clear();
    SetModalHandler({});
    SetMessageBoxHandler({});
    SetCommandLineForTesting({});
    SetProgramFolderForTesting({});
  }

  DeviceSimulator &AddDevice(int port, SimDeviceState state) {
    sims.push_back(std::make_unique<DeviceSimulator>(comDir.path(), port, std::move(state)));
    EXPECT_TRUE(sims.back()->isValid());
    InstallTestCommandHandlers(*sims.back());
    InstallDeviceTestHandlers(*sims.back());
    InstallAdcTestHandlers(*sims.back());
    InstallMemoryTestHandlers(*sims.back());
    return *sims.back();
  }

  TFMain &Start() {
    main = std::make_unique<TFMain>(port);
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

  int BoxesSaying(const QString &text) const {
    return int(std::count_if(boxes.begin(), boxes.end(), [&](const ShownBox &b) { return b.text == text; }));
  }

  TempDir folder;
  TempDir comDir;
  SerialCommDir comm{comDir.path()};
  std::vector<std::unique_ptr<DeviceSimulator>> sims;
  TCommPort port; // the window's, which outlives it
  std::unique_ptr<TFMain> main;
  std::vector<ShownBox> boxes;
};
