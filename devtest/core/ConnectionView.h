#pragma once
// What the connection panel shows of the connected device: the group caption, the
// device number or the numbers of the attached devices, and the device clock.

#include "devicelink/core/DeviceInfo.h"
#include "platform/core/DateTime.h"

#include <QString>

namespace devtest {

// " Прибор ВСК-4М " with the version text up to its first "Co" and a closing blank;
// " Прибор ТРМД " with the whole version text and a closing blank; empty for any
// other kind.
QString DeviceGroupCaption(const TDeviceInfo &device);

// The caption over the number: "Номера приборов" for a ТРМД, else "Номер прибора".
QString NumberCaption(int deviceKind);

// A ВСК-4М's own number; for a ТРМД the numbers of its attached devices, each followed
// by a blank; empty for any other kind.
QString DeviceNumberText(const TDeviceInfo &device);

// The device clock as "dd.MM.yyyy hh:mm:ss"; empty for 0, the value of a failed read.
QString DeviceClockText(TDateTime value);

} // namespace devtest
