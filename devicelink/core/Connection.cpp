/*
 * Brings the main window's port to one identified device and lets it go again, with the shared
 * state in Link(). A connection first settles which record is CurrentDevice, then checks, opens
 * and identifies on that record's port; the first step that fails ends it with its own
 * TConnectEnd. DeviceConnected stays false even on success, so the caller must set it, or
 * CloseLinkAtExit returns without closing the port.
 */
#include "devicelink/core/Connection.h"

#include "devicelink/core/DeviceText.h"
#include "devicelink/core/HeldFrames.h"
#include "devicelink/core/Link.h"
#include "devicelink/core/LinkClock.h"
#include "devicelink/core/LinkSession.h"
#include "devicelink/core/TraceRing.h"
#include "platform/core/MessageBox.h"
#include "serial/LinkPort.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {
constexpr int LineBaud = 115200;

void Tell(const TConnectHooks &hooks, const QString &text) {
  if (hooks.Status) hooks.Status(text);
}

// "Close COM" and the port number (Latin letters) into the trace.
void TracePortClosed(const TLinkPort &port) {
  TracePrint(("Close COM" + std::to_string(port.ComNumber())).c_str());
}

// Closes the port when the system still lists it and it is open.
void ClosePortIfListed(TLinkPort &port) {
  // PortPresent comes first: for a port no longer listed it shows its box, and the port object is
  // left untouched.
  if (PortPresent(QStringLiteral("COM%1").arg(port.ComNumber())) && port.Open()) port.SetOpen(false);
}
} // namespace

TConnectEnd ConnectDevice(TLinkPort &Port, const TConnectHooks &Hooks) {
  Link().DeviceConnected = false;
  DropHeldFrames(); // frames of a link that is gone never reach the new one
  if (Link().SerialComNumber != 0) {
    auto record = std::make_unique<TDeviceInfo>();
    std::memset(record.get(), 0, sizeof(TDeviceInfo));
    std::snprintf(record->PortName, sizeof record->PortName, "COM%d", Link().SerialComNumber);
    record->PortBaud = LineBaud;
    // Copied before the move below empties the pointer; later changes to CurrentDevice do not
    // reach the list's record.
    Link().CurrentDevice = *record;
    Link().FoundDevices.push_back(std::move(record));
  } else {
    Tell(Hooks, QStringLiteral("Поиск оборудования..."));
    if (SearchDevices(LineBaud, Link().FoundDevices, Hooks.Search) < 0) return TConnectEnd::NothingFound;
    // A missing hook counts as nothing chosen. On true the hook must already have filled
    // CurrentDevice, which every later step reads.
    if (!Hooks.ChooseFoundDevice || !Hooks.ChooseFoundDevice()) return TConnectEnd::NothingChosen;
  }

  Tell(Hooks, QStringLiteral("Установка связи с прибором..."));
  if (!PortPresent(PortNameOf(Link().CurrentDevice))) return TConnectEnd::PortMissing;

  const int number = PortNumberOf(PortNameOf(Link().CurrentDevice));
  Port.OpenLine(number, Link().CurrentDevice.PortBaud);
  WaitServingWindows(ConnectSettleMs);
  if (!Port.Open()) {
    ApplicationMessageBox(QStringLiteral("Нет доступа к порту COM%1. Возможно порт занят другим приложением "
                                         "или отсутствует.")
                              .arg(number),
                          QStringLiteral("Ошибка"), MB_ICONERROR);
    return TConnectEnd::PortBusy;
  }

  std::uint8_t signature[5] = {};
  const TIdentifyCommand &identify = Hooks.Search.Identify;
  const int identified = identify ? identify(signature, Link().CurrentDevice) : IdentifyDevice(signature, Link().CurrentDevice);
  if (identified != lrOk) return TConnectEnd::NoAnswer;
  // An answer without the signature still ends as Identified, only without the LinkState and
  // attached-device steps.
  if (HasDeviceSignature(signature)) {
    Link().CurrentDevice.LinkState = 1;
    ReadSubDevices(Link().CurrentDevice);
  }
  return TConnectEnd::Identified;
}

void DisconnectDevice(TLinkPort &Port) {
  ClosePortIfListed(Port);
  if (Link().DebugMode) TracePortClosed(Port);
  WaitServingWindows(DisconnectPauseMs);
  Link().DeviceConnected = false;
  // Dropped again after the wait, so that frames held while the windows were served go too.
  DropHeldFrames();
}

void CloseLinkAtExit(TLinkPort &Port) {
  if (!Link().DeviceConnected) return;
  ClosePortIfListed(Port);
  if (Link().DebugMode) {
    TracePortClosed(Port);
    WaitServingWindows(ExitTracePauseMs);
  }
}
