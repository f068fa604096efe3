#pragma once
// The port settings of the comm layer in the kernel's termios2 form, which also
// carries baud rates that have no B-code. Private to the comm layer: this header
// cannot share a translation unit with <termios.h>.

#include "platform/core/WinComm.h"

#include <asm/termbits.h>

namespace WinComm {

// Programs the fields the settings govern into Tty, in raw mode; the rest of Tty
// (HUPCL, the other control characters) stays as it is.
void SettingsToTermios(const DCB &Settings, termios2 &Tty);

// Replaces in Settings the fields that Tty holds; the fields a tty cannot hold keep
// their values.
void TermiosToSettings(const termios2 &Tty, DCB &Settings);

} // namespace WinComm
