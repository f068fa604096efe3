#pragma once
// The program-wide link state: one set per program, used on the GUI thread only.

#include "DeviceInfo.h"
#include "Frame.h"

#include <memory>
#include <vector>

class TLinkPort;

// The found devices; the list owns its records.
using TDeviceList = std::vector<std::unique_ptr<TDeviceInfo>>;

extern TDeviceInfo CurrentDevice;  // the connected device; all zero at start
extern TDeviceList FoundDevices;   // filled by a port search
extern bool DeviceConnected;
extern bool RequestBusy;           // a request owns the received bytes
extern bool ReopenPending;         // the port vanished; reopen when it is back
extern bool DebugMode;             // first argument "\debug", any case
extern TFrameBuffer LinkRequest;   // the shared device commands build requests here
extern TFrameBuffer LinkAnswer;    // ... and find their answers here

// 0: a connect searches every listed port; n: it connects through COMn.
extern int SerialComNumber;
// The information window's position (INI section Info).
extern int InfoTop;
extern int InfoLeft;

// The port of the program's main window (its ComPort1), which the device commands use.
TLinkPort *MainPort();
void SetMainPort(TLinkPort *port);
