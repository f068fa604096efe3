#pragma once
// What the device parameters window computes: the clock value to write from its two
// pickers, and the texts of the device clock and of the relay load limit.

#include "platform/core/DateTime.h"

#include <QString>

// The date of the date picker with the time of day of the time picker: whatever time
// the first holds and whatever date the second holds play no part.
TDateTime PickedDateTime(TDateTime datePicker, TDateTime timePicker);

// The device clock as "dd.MM.yy hh:mm:ss"; empty for 0, the value of a failed read.
QString DeviceClockText(TDateTime clock);

// A load in tenths of a kilonewton as kilonewtons with one decimal and the locale's
// decimal separator (1234 gives 123,4 in a Russian locale).
QString LoadLimitText(int tenths);
