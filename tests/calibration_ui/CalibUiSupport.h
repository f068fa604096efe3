#pragma once
// What the calibration window's tests share: the main window and the information
// window started and ended as the program does it, on the port it is given, message
// boxes answered in turn (No to a question the test did not answer), and the point
// dialogs answered. CalibWindowTest puts the devices in memory, on the test clock; the
// window's timer ticks when the test ticks it.

#include "tests/support/ProgramWindowTest.h"

#include "calibration/forms/UMain.h"
#include "calibration/forms/UPoint.h"
#include "devicelink/core/LinkSession.h"
#include "devicelink/forms/UInfo.h"
#include "tests/support/SimulatedPorts.h"
#include "tools/devsim/SimCalibration.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

using namespace calibration;

class CalibWindowBase : public ProgramWindowTest {
protected:
  CalibWindowBase() : ProgramWindowTest("calibration") {}

  void TearDown() override {
    PointDialogMode = 0;
    EnteredValue = -1.0;
    Stop();
    ProgramWindowTest::TearDown();
  }

  int UnansweredBox(int flags) const override {
    return (flags & 0x0F) == MB_YESNO || (flags & 0x0F) == MB_YESNOCANCEL ? IDNO : IDOK;
  }

  virtual TLinkPort &WindowPort() = 0;

  // The main window and the information window, created as the program creates them.
  TFMain &Start() {
    main = std::make_unique<TFMain>(WindowPort());
    FMain = main.get();
    info = std::make_unique<TFInfo>(nullptr, TInfoKinds::IndicatorOnly);
    FInfo = info.get();
    return *main;
  }

  // Ends both as the program does (the INI file is written).
  void Stop() {
    info.reset();
    FInfo = nullptr;
    main.reset();
    FMain = nullptr;
  }

  // Connects through a fixed port, as the menu command does.
  void ConnectThrough(TFMain &w, int port) {
    Link().SerialComNumber = port;
    w.MenuManagerConnectClick();
    ASSERT_TRUE(Link().DeviceConnected);
  }

  // The point dialogs answer with these texts in turn (OK), and every other dialog is
  // cancelled.
  void AnswerPointDialogs(QStringList texts) {
    auto left = std::make_shared<QStringList>(std::move(texts)); // the handler may be copied
    SetModalHandler([this, left](QDialog *dialog) {
      auto *point = qobject_cast<TFPoint *>(dialog);
      if (!point || left->isEmpty()) return int(mrCancel);
      prompts << point->StaticText1->text();
      point->Edit1->setText(left->takeFirst());
      point->BitBtn1->click();
      return int(mrOk);
    });
  }

  template <class Device> static std::vector<std::uint8_t> Commands(const Device &sim) {
    std::vector<std::uint8_t> commands;
    for (const SimRequest &r : sim.requests()) commands.push_back(r.command());
    return commands;
  }

  std::unique_ptr<TFMain> main;
  std::unique_ptr<TFInfo> info;
  QStringList prompts; // of the point dialogs answered
};

class CalibWindowTest : public CalibWindowBase {
protected:
  TLinkPort &WindowPort() override { return port; }

  TFMain &Start() {
    TFMain &w = CalibWindowBase::Start();
    HoldTimers({w.Timer1});
    return w;
  }

  // A ВСК-4М that answers the calibration commands.
  InMemoryDevice &AddIndicator(int number, std::uint32_t deviceNumber) {
    SimDeviceState state;
    state.kind = 1;
    state.number = deviceNumber;
    return AddDevice(number, state);
  }

  InMemoryDevice &AddDevice(int number, SimDeviceState state) {
    InMemoryDevice &device = ports.add(number, std::move(state));
    if (device.state().kind == 1) device.addHandlers(CalibrationHandlers());
    return device;
  }

  // The device measures code and sends five frames of it, so that the average is it.
  void Measure(InMemoryDevice &sim, TFMain &w, std::int16_t code) {
    sim.state().calibration.reading = code;
    for (int i = 0; i < 5; ++i) {
      SimDeviceState state = sim.state();
      DeviceSends(sim, NextCalibrationFrame(state));
    }
    ASSERT_TRUE(std::all_of(w.Run.AdcWindow.begin(), w.Run.AdcWindow.end(), [&](int slot) { return slot == code; }))
        << code;
  }

  void AddPoint(InMemoryDevice &sim, TFMain &w, std::int16_t code, const QString &load) {
    Measure(sim, w, code);
    AnswerPointDialogs({load});
    w.MenuManagerAddPointClick();
  }

  // Bytes the device sends on its own, taken by the window before this returns.
  void DeviceSendsRaw(InMemoryDevice &device, std::vector<std::uint8_t> bytes) {
    device.sendRaw(std::move(bytes), ports.clock.Now());
    port.deliver();
  }
  void DeviceSends(InMemoryDevice &device, const std::vector<std::uint8_t> &payload) {
    DeviceSendsRaw(device, WireFrame(payload));
  }

  SimulatedPorts ports;
  SimulatedPort port{ports};
};
