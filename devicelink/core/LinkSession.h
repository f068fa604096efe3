#pragma once
// One program's link to its devices: the port of its main window, the device it is
// connected to and those a search found, the flags its receive handlers and timers
// consult, the buffers of the shared commands, the frames a retried request held, the
// trace of debug mode and what the program chose at start-up. A program has one for
// its whole run; a test puts one of its own in force (TLinkSessionScope). Everything
// here is used on the GUI thread but the trace ring, which the log writer drains.

#include "devicelink/core/DeviceInfo.h"
#include "devicelink/core/TraceRing.h"
#include "devicelink/frame/Frame.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TLinkPort;
struct TLinkErrorBox;

// The found devices; the list owns its records.
using TDeviceList = std::vector<std::unique_ptr<TDeviceInfo>>;

// Frames the device sent on its own while a retried request waited out late answers,
// kept for the program's receive path (HeldFrames.h).
struct THeldFrames {
  std::vector<std::uint8_t> Bytes;       // each frame from its opening to its closing C0
  const void *ReceiverOwner = nullptr;   // the receive path that takes them ...
  std::function<void()> Receiver;        // ... when asked
  bool Notified = false;                 // a call to the receiver is on its way
};

struct TLinkSession {
  TLinkSession();
  ~TLinkSession();
  TLinkSession(const TLinkSession &) = delete;
  TLinkSession &operator=(const TLinkSession &) = delete;

  TLinkPort *Port = nullptr;      // the main window's ComPort1, which the device commands use
  TDeviceInfo CurrentDevice{};    // the connected device; all zero at start
  TDeviceList FoundDevices;       // filled by a port search
  bool DeviceConnected = false;
  bool RequestBusy = false;       // a request owns the received bytes
  bool ReopenPending = false;     // the port vanished; reopen when it is back
  bool InRequest = false;         // a request runs: another one started meanwhile is refused
  bool DebugMode = false;         // first argument "\debug", any case
  TFrameBuffer LinkRequest{};     // the shared device commands build requests here
  TFrameBuffer LinkAnswer{};      // ... and find their answers here
  int SerialComNumber = 0;        // 0: a connect searches every listed port; n: through COMn
  int InfoTop = 0;                // the information window's corner (INI section Info)
  int InfoLeft = 0;
  THeldFrames Held;
  TTraceRing Trace;               // debug mode's lines on their way to the log

  // The program's choices, given at start-up.
  const TLinkErrorBox *ErrorBox;  // its link-error box (Link.h); the common texts by default
};

// The session in force: the program's, or a test's while its scope lasts.
TLinkSession &Link();

// Puts a fresh session in force for its lifetime; the one before comes back after.
class TLinkSessionScope {
public:
  TLinkSessionScope();
  ~TLinkSessionScope();
  TLinkSessionScope(const TLinkSessionScope &) = delete;
  TLinkSessionScope &operator=(const TLinkSessionScope &) = delete;
  TLinkSession &Session() { return session_; }

private:
  TLinkSession session_;
  TLinkSession *previous_;
};
