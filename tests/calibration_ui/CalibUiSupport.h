#pragma once
// What the calibration window's tests share: a scratch program folder, a clean link
// state per test, the main window started and ended as the program does it, simulated
// devices on pseudo-terminals, and message boxes recorded and answered in turn.

#include "calibration/forms/UMain.h"
#include "calibration/forms/UPoint.h"
#include "devicelink/core/LinkSession.h"
#include "devicelink/forms/UInfo.h"
#include "platform/core/CommandLine.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ProgramFolder.h"
#include "serial/CommPort.h"
#include "tests/support/SerialCommDir.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"
#include "tools/devsim/DeviceSimulator.h"
#include "tools/devsim/SimCalibration.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <vector>

using namespace calibration;

struct ShownBox {
  QString text, caption;
  int flags;
};

class CalibWindowTest : public ::testing::Test {
protected:
  TLinkSessionScope session; // the test's own link state, gone after the window

  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    SetProgramFolderForTesting(folder.path());
    SetCommandLineForTesting({"calibration"});
    SetMessageBoxHandler([this](const QString &text, const QString &caption, int flags) -> int {
      boxes.push_back({text, caption, flags});
      if (answers.empty()) return (flags & 0x0F) == MB_YESNO || (flags & 0x0F) == MB_YESNOCANCEL ? IDNO : IDOK;
      const int answer = answers.front();
      answers.erase(answers.begin());
      return answer;
    });
  }

  void TearDown() override {
    PointDialogMode = 0;
    EnteredValue = -1.0;
    Stop();
    sims.clear();
    SetModalHandler({});
    SetMessageBoxHandler({});
    SetCommandLineForTesting({});
    SetProgramFolderForTesting({});
    QLocale::setDefault(QLocale::c());
  }

  // The main window and the information window, created as the program creates them.
  TFMain &Start() {
    main = std::make_unique<TFMain>(port);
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

  // Shows the window and makes it the active one.
  void Activate(QWidget &window) {
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(WaitServing([&] { return QApplication::activeWindow() == &window; }));
  }

  // A ВСК-4М that answers the calibration commands.
  DeviceSimulator &AddIndicator(int port, std::uint32_t number) {
    SimDeviceState state;
    state.kind = 1;
    state.number = number;
    return AddDevice(port, state);
  }

  DeviceSimulator &AddDevice(int port, SimDeviceState state) {
    sims.push_back(std::make_unique<DeviceSimulator>(comDir.path(), port, std::move(state)));
    EXPECT_TRUE(sims.back()->isValid());
    if (sims.back()->state().kind == 1) InstallCalibrationHandlers(*sims.back());
    return *sims.back();
  }

  // Connects through a fixed port, as the menu command does.
  void ConnectThrough(TFMain &w, int port) {
    Link().SerialComNumber = port;
    w.MenuManagerConnectClick();
    ASSERT_TRUE(Link().DeviceConnected);
  }

  static std::vector<std::uint8_t> Commands(const DeviceSimulator &sim) {
    std::vector<std::uint8_t> commands;
    for (const SimRequest &r : sim.requests()) commands.push_back(r.command());
    return commands;
  }

  // The device measures code and sends five frames of it, so that the average is it.
  void Measure(DeviceSimulator &sim, TFMain &w, std::int16_t code) {
    sim.updateState([code](SimDeviceState &s) { s.calibration.reading = code; });
    for (int i = 0; i < 5; ++i) {
      SimDeviceState state = sim.state();
      sim.sendFrame(NextCalibrationFrame(state));
    }
    ASSERT_TRUE(WaitServing([&] {
      return std::all_of(w.Run.AdcWindow.begin(), w.Run.AdcWindow.end(), [&](int slot) { return slot == code; });
    })) << code;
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

  void AddPoint(DeviceSimulator &sim, TFMain &w, std::int16_t code, const QString &load) {
    Measure(sim, w, code);
    AnswerPointDialogs({load});
    w.MenuManagerAddPointClick();
  }

  int BoxesSaying(const QString &text) const {
    return int(std::count_if(boxes.begin(), boxes.end(), [&](const ShownBox &b) { return b.text == text; }));
  }

  TempDir folder;
  TempDir comDir;
  SerialCommDir comm{comDir.path()};
  std::vector<std::unique_ptr<DeviceSimulator>> sims; // outlive the window, which closes its port first
  TCommPort port{nullptr};                            // the window's, which outlives it
  std::unique_ptr<TFMain> main;
  std::unique_ptr<TFInfo> info;
  std::vector<ShownBox> boxes;
  std::vector<int> answers; // the boxes' answers in turn; then OK, or No to a question
  QStringList prompts;      // of the point dialogs answered
};
