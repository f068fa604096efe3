#pragma once
// How the dialogs write the fields of a device record.

#include "devicelink/core/DeviceInfo.h"

#include <QString>

// The fixed-size text fields, up to their NUL or the end of the field.
QString VersionTextOf(const TDeviceInfo &device); // Windows-1251 bytes
QString PortNameOf(const TDeviceInfo &device);

// "ВСК-4М" for kind 1, "ТРМД" for kind 2, empty for any other kind.
QString DeviceKindName(int kind);

// Every SubNumbers entry that is 0 or greater, in order, each followed by a blank.
QString SubNumbersText(const TDeviceInfo &device);

// "3-5" for 0x3005: the code's top bits, "-", its low 12 bits; empty for 0.
QString CalibCodeText(int calibCode);

// The number that starts at the fourth character of a port name ("COM12" gives 12):
// its leading digits only; none, or too many for a port number, gives 0.
int PortNumberOf(const QString &portName);
