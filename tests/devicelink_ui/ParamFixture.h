#pragma once
// The device parameters window against a simulated ВСК-4М in memory on COM3, the
// link's clock and the window's ticks in the test's hands: the connected device, whose
// stored block gives the intervals 30 and 5 s and a relay level at 1234 tenths of a
// kilonewton.

#include "devicelink/core/LinkSession.h"
#include "devicelink/forms/UParam.h"
#include "tests/devicelink/MemoryLinkFixture.h"
#include "tests/devicelink_ui/ParamTiming.h"

#include <QLocale>
#include <chrono>

class MemoryParamDialogTest : public MemoryLinkFixture {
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
    MemoryLinkFixture::SetUp();
    device.DeviceKind = 1;
    device.DeviceNumber = Number;
    Link().CurrentDevice = device;
    Link().DeviceConnected = true;
  }

  void TearDown() override {
    SetModalHandler({});
    MemoryLinkFixture::TearDown();
  }

  // The window's next tick: a second passes on the link's clock, then its timer ticks.
  void Tick(TFParam &form) {
    ports.clock.Advance(std::chrono::seconds(1));
    TimerTick(form);
  }

  // Ticks the window until the condition holds, a few ticks at most; returns it.
  template <typename Condition>
  bool TickUntil(TFParam &form, Condition condition, int ticks = 5) {
    for (int i = 0; i < ticks && !condition(); ++i) Tick(form);
    return condition();
  }

  std::vector<SimRequest> RequestsOf(std::uint8_t command) const {
    std::vector<SimRequest> found;
    for (const SimRequest &r : sim->requests())
      if (r.command() == command) found.push_back(r);
    return found;
  }
};
