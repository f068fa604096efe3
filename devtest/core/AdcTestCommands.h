#pragma once
// The converter and thermometer tests of a ВСК-4М: their commands, which start, re-time
// and stop the frames the device then sends on its own, and what a frame shows.

#include "devicelink/core/DeviceInfo.h"
#include "devicelink/frame/Frame.h"

#include <QLocale>
#include <QString>
#include <cstdint>

namespace devtest {

// 0x39 with the measuring interval in seconds (1 to 20); 0 stops the converter's frames.
int SendConverterInterval(TDeviceInfo &Device, int Interval);
// 0x3A with the interval of the converter's editor; 0 stops the thermometer's frames.
int SendThermometerInterval(TDeviceInfo &Device, int Interval);

// What a converter frame shows: its sixteen samples, each followed by two blanks, and
// the current worked out from their mean (sum div 16) as "I = 4,9 mA".
struct TConverterReading {
  QString Samples;
  int Mean = 0;
  QString Current;
};

// Payload is a frame's as the receive path hands it over: sample k is data bytes 2k and
// 2k + 1. Bytes past its data (a shorter frame, a thermometer frame taken for a
// converter frame) read as 0.
TConverterReading ConverterReading(const TFrameBuffer &Payload, const QLocale &Locale = QLocale());
// The thermometer's reading: raw (data bytes 0 and 1) × 0.1 − 40, as "25,0".
QString ThermometerText(const TFrameBuffer &Payload, const QLocale &Locale = QLocale());

} // namespace devtest
