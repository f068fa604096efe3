#pragma once
// The test program's own device commands and its variants of the identify command
// and the link-error box. The commands build their request in LinkRequest, send it
// through the main window's port (the link session's Port) with up to three tries, show nothing
// and return the link result code.

#include "devicelink/core/DeviceInfo.h"
#include "devicelink/core/Link.h"

#include <QString>
#include <cstdint>

namespace devtest {

// Identify (0x00) as the shared command does, except that the calibration code is
// taken from the answer for every device kind.
int IdentifyDevice(std::uint8_t *Signature, TDeviceInfo &Device);

// 0x32 with number field 0: 0 when a ВСК-4М is in test mode.
int QueryTestMode(TDeviceInfo &Device);

// 0x3B: the LEDs of a ТРМД, bit 0 red, bit 1 green.
int WriteLedBits(TDeviceInfo &Device, std::uint8_t Bits);

// 0x3E with number field 0 and the new number (24-bit) as data. Afterwards
// Device.DeviceNumber is the number the device has as far as it can be told: the
// number field of its answer; after a failed write the number it reports to a new
// identify (the write may have been taken although its answer was lost or spoilt);
// the old number when that fails too.
int WriteDeviceNumber(int Number, TDeviceInfo &Device);

// The program's link-error box: for results 1 and 2 it counts one bad packet of
// CurrentDevice and shows "Нет связи с прибором" or "Ошибка при передаче данных";
// any other result shows and counts nothing. The main window gives it to the link at
// start-up.
extern const TLinkErrorBox TestLinkErrors;

} // namespace devtest
