#pragma once
// Connecting to a device and letting it go, as the programs' connect and disconnect
// commands and their main windows' shutdown do it: on the main window's port, with
// CurrentDevice, FoundDevices and DeviceConnected of the link state. What a program
// does beyond that (switching on the device's live data or one of its modes) its
// own command does around these.

#include "devicelink/core/LinkSession.h"
#include "devicelink/core/Search.h"

#include <QString>
#include <functional>

class TLinkPort;

struct TConnectHooks {
  // A status text, shown at once ("Поиск оборудования...", "Установка связи с прибором...").
  std::function<void(const QString &text)> Status;
  // After a search that found devices: offers them (the found-devices dialog), which
  // copies the chosen one into CurrentDevice; false when none was chosen.
  std::function<bool()> ChooseFoundDevice;
  // The program's search and identify.
  TSearchOptions Search;
};

enum class TConnectEnd {
  Identified,    // the device answered identify; the caller sets DeviceConnected
  NothingFound,  // the search found no device (its box has been shown)
  NothingChosen, // the found devices were offered and none was chosen
  PortMissing,   // the port is no longer listed ("Отсутствует" has been shown)
  PortBusy,      // the port did not open ("Нет доступа к порту" has been shown)
  NoAnswer,      // identify failed; the port stays open
};

// Wait after opening the port for a connection.
constexpr int ConnectSettleMs = 500;
// Wait after closing the port on a disconnect.
constexpr int DisconnectPauseMs = 1000;
// Wait at exit in debug mode, so that the log writer takes the last trace line.
constexpr int ExitTracePauseMs = 500;

// With SerialComNumber n a record for COMn at 115200 baud is appended to FoundDevices
// and becomes CurrentDevice; with 0 every listed port is searched and the found
// devices offered. Then the port is checked, opened on the devices' line (500 ms
// serving the windows) and the device identified; one with the signature gets
// LinkState 1 and its attached devices read. DeviceConnected is cleared first.
TConnectEnd ConnectDevice(TLinkPort &Port, const TConnectHooks &Hooks);

// The disconnect: the port is closed when it is still listed and open, "Close COM<n>"
// goes into the trace in debug mode, a second passes serving the windows and
// DeviceConnected is cleared. Live data is left as it is in the device.
void DisconnectDevice(TLinkPort &Port);

// At exit, only while connected: the port is closed when it is still listed and open;
// in debug mode "Close COM<n>" goes into the trace and the log writer is given 500 ms.
void CloseLinkAtExit(TLinkPort &Port);
