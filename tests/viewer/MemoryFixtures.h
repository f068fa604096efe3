#pragma once
// Memory images for the tests of the parse and of the recording writer.

#include "platform/core/DateTime.h"
#include "tests/viewer/DataFileBytes.h"
#include "viewer/core/MemoryImage.h"

#include <QByteArray>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace viewer;

// An erased image of the device's size with these bytes from offset 0.
inline std::vector<std::uint8_t> ImageWith(const QByteArray &bytes, int at = 0) {
  std::vector<std::uint8_t> image = ErasedMemoryImage();
  std::memcpy(image.data() + at, bytes.constData(), std::size_t(bytes.size()));
  return image;
}

inline TDateTime Time(int year, int month, int day, int hour, int minute, int second) {
  TDateTime value = 0;
  TryEncodeDateTime({year, month, day, hour, minute, second, 0}, value);
  return value;
}

inline std::int64_t MSecs(TDateTime value) { return DateTimeToLinearMSecs(value); }

// The header of 2007-05-15 12:34:56 with a 10-second interval.
inline QByteArray MayHeader() { return Hex("FE FE 07 05 15 12 34 56 0A 00"); }
