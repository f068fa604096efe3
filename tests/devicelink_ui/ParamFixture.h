#pragma once
// The device parameters window against a simulated ВСК-4М on COM3: the connected
// device, whose stored block gives the intervals 30 and 5 s and a relay level at
// 1234 tenths of a kilonewton. On a pseudo-terminal with the port component
// (ParamDialogTest) or in memory with the test clock (MemoryParamDialogTest).

#include "devicelink/core/LinkSession.h"
#include "tests/devicelink/LinkFixture.h"
#include "tests/devicelink/MemoryLinkFixture.h"

#include <QLocale>
#include <QTest>

template <class LinkBase> class ParamDialogTestOn : public LinkBase {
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
    LinkBase::SetUp();
    this->device.DeviceKind = 1;
    this->device.DeviceNumber = Number;
    Link().CurrentDevice = this->device;
    Link().DeviceConnected = true;
  }

  void TearDown() override {
    SetModalHandler({});
    LinkBase::TearDown();
  }

  // Serves the windows until the condition holds; the limit is generous for a loaded machine.
  template <typename Condition>
  static bool WaitFor(Condition condition, int limitMs = 10'000) {
    return QTest::qWaitFor(condition, limitMs);
  }

  std::vector<SimRequest> RequestsOf(std::uint8_t command) const {
    std::vector<SimRequest> found;
    for (const SimRequest &r : this->sim->requests())
      if (r.command() == command) found.push_back(r);
    return found;
  }
};

using ParamDialogTest = ParamDialogTestOn<LinkFixture>;
using MemoryParamDialogTest = ParamDialogTestOn<MemoryLinkFixture>;
