#pragma once
// Connecting to one device, by a search of every listed port or through the fixed
// port, and letting it go; the device clock display and the clock to write. The
// window supplies what needs a window and shows the outcome.

#include "devicelink/core/Connection.h"
#include "platform/core/DateTime.h"

#include <QString>
#include <optional>

class TLinkPort;

namespace devtest {

// The shared connect on Port with the test program's identify, from a zeroed
// CurrentDevice: a fixed port (SerialComNumber) or a search and the user's choice; the
// port is opened and the device identified, its attached devices read, and a ВСК-4М
// must answer that it is in test mode. In debug mode the fixed port's "Open СОМ" and a
// port that did not open are traced. Every failure has shown its message, or none where
// the user needs none (a failed identify, nothing chosen). True when connected
// (DeviceConnected set). The port may stay open after a failure; the next connect
// programs it anew.
bool ConnectDevice(TLinkPort &Port, TConnectHooks Hooks);

// Closes the port if open, lets the line settle and clears the link: DeviceConnected
// false, CurrentDevice zeroed; in debug mode "Close СОМ" and the port number are traced.
void DisconnectDevice(TLinkPort &Port);

// What the device clock display shows after a tick: the clock of a connected ВСК-4М
// (empty when the read fails), empty when not connected or for a ТРМД; nothing for a
// device of another kind, or when another request waits and the read is refused: the
// display keeps its text.
std::optional<QString> DeviceClockDisplay();

// The clock to write: the PC's time, or the date of one picker and the time of the other.
TDateTime ClockToWrite(bool currentTime, TDateTime date, TDateTime time);

} // namespace devtest
