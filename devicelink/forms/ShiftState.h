#pragma once
// The modifier keys held at this moment, for the shortcut handlers of the viewer and
// of the calibration program.

#include "KeyState.h"

// Shift, Ctrl and Alt, each when its key is down now.
TShiftState GetShiftState();
