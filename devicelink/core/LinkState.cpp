/*
 * Defines the program-wide link state as plain globals; the main port is null until SetMainPort
 * stores one.
 */
#include "LinkState.h"

TDeviceInfo CurrentDevice{};
TDeviceList FoundDevices;
bool DeviceConnected = false;
bool RequestBusy = false;
bool ReopenPending = false;
bool DebugMode = false;
TFrameBuffer LinkRequest{};
TFrameBuffer LinkAnswer{};
int SerialComNumber = 0;
int InfoTop = 0;
int InfoLeft = 0;

namespace {
TLinkPort *mainPort = nullptr;
}

TLinkPort *MainPort() { return mainPort; }
void SetMainPort(TLinkPort *port) { mainPort = port; }
