#pragma once
// The modifier keys held at this moment, for the programs' shortcut handlers.

#include "platform/widgets/KeyState.h"

// Shift, Ctrl and Alt, each when its key is down now.
TShiftState GetShiftState();
