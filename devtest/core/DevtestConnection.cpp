/*
 * Wraps the shared connect with the test program's own identify and test-mode check, and undoes it
 * on disconnect. Both work on the link session: its CurrentDevice is filled while connecting and
 * zeroed on release, and its DeviceConnected flag gates the clock display.
 */
#include "devtest/core/DevtestConnection.h"

#include "devicelink/core/Commands.h"
#include "devicelink/core/DeviceText.h"
#include "devicelink/core/HeldFrames.h"
#include "devicelink/core/Link.h"
#include "devicelink/core/LinkClock.h"
#include "devicelink/core/LinkSession.h"
#include "devicelink/core/TraceRing.h"
#include "devtest/core/ConnectionView.h"
#include "devtest/core/DevtestCommands.h"
#include "platform/core/MessageBox.h"
#include "serial/LinkPort.h"

#include <cmath>
#include <string>

namespace devtest {

namespace {
void Trace(const std::string &text) {
  if (Link().DebugMode) TracePrint(text.c_str());
}
} // namespace

bool ConnectDevice(TLinkPort &Port, TConnectHooks Hooks) {
  // Hooks is taken by value, so the caller's own set keeps its Identify.
  Hooks.Search.Identify = devtest::IdentifyDevice;
  if (Link().SerialComNumber != 0) Trace("Open СОМ" + std::to_string(Link().SerialComNumber)); // Cyrillic С, О, М
  // The leading :: is needed: the unqualified name would find this function and recurse.
  const TConnectEnd end = ::ConnectDevice(Port, Hooks);
  if (end == TConnectEnd::PortBusy) Trace("Can't open COM port");
  if (end != TConnectEnd::Identified) return false;
  if (Link().CurrentDevice.DeviceKind == 1 && QueryTestMode(Link().CurrentDevice) > 0) {
    ApplicationMessageBox(QStringLiteral("Прибор должен быть переведен в режим тестов"), QStringLiteral("Ошибка"),
                          MB_ICONWARNING);
    // The port is not closed on this path, and DeviceConnected is not set.
    return false;
  }
  Link().DeviceConnected = true;
  return true;
}

void DisconnectDevice(TLinkPort &Port) {
  if (Port.Open()) Port.SetOpen(false);
  WaitServingWindows(DisconnectPauseMs);
  Link().DeviceConnected = false;
  Link().CurrentDevice = TDeviceInfo{};
  // Frames held from the released device must not be taken for those of the next one.
  DropHeldFrames();
  Trace("Close СОМ" + std::to_string(Port.ComNumber())); // Cyrillic С, О, М
}

std::optional<QString> DeviceClockDisplay() {
  if (!Link().DeviceConnected) return QString();
  switch (Link().CurrentDevice.DeviceKind) {
  case 1: {
    TDateTime clock = 0;
    // Refused while another request waits: the next tick asks again.
    if (ReadDeviceClock(Link().CurrentDevice, clock, false) == lrRequestRefused) return std::nullopt;
    // A read that failed for another reason leaves 0 here, which shows as empty text.
    return DeviceClockText(clock);
  }
  case 2: return QString();
  default: return std::nullopt;
  }
}

TDateTime ClockToWrite(bool currentTime, TDateTime date, TDateTime time) {
  if (currentTime) return Now();
  // Joins the day of date to the time of day of time: 45000.9 and 3.5 give 45000.5.
  return std::trunc(date) + (time - std::trunc(time));
}

} // namespace devtest
