#pragma once
// The device parameters window against a simulated ВСК-4М on COM3: the connected
// device, whose stored block gives the intervals 30 and 5 s and a relay level at
// 1234 tenths of a kilonewton.

#include "devicelink/core/LinkSession.h"
#include "tests/devicelink/LinkFixture.h"

#include <QLocale>
#include <QTest>

class ParamDialogTest : public LinkFixture {
protected:
  static constexpr std::uint32_t Number = 0x012345;

  SimDeviceState InitialState() const override {
    SimDeviceState state;
    state.number = Number;
    state.table = {};
    state.table[0] = {0, 0, 0};
    state.table[1] = {10000, 16384, 0}; // one tenth per converter code
    state.lastIndex = 1;
    state.relayCode = 1234;
    state.saveInterval = 30;
    state.outputInterval = 5;
    return state;
  }

  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    LinkFixture::SetUp();
    device.DeviceKind = 1;
    device.DeviceNumber = Number;
    Link().CurrentDevice = device;
    Link().DeviceConnected = true;
  }

  void TearDown() override {
    SetModalHandler({});
    LinkFixture::TearDown();
  }

  // Serves the windows until the condition holds; the limit is generous for a loaded machine.
  template <typename Condition>
  static bool WaitFor(Condition condition, int limitMs = 10'000) {
    return QTest::qWaitFor(condition, limitMs);
  }

  std::vector<SimRequest> RequestsOf(std::uint8_t command) const {
    std::vector<SimRequest> found;
    for (const SimRequest &r : sim->requests())
      if (r.command() == command) found.push_back(r);
    return found;
  }
};
