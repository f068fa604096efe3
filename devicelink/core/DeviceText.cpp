/*
 * Turns fields of a device record into display text and reads the port number back out of a port
 * name, keeping no state.
 */
#include "devicelink/core/DeviceText.h"

#include "platform/core/Cp1251.h"

#include <cstring>

namespace {
QByteArray FieldBytes(const char *field, std::size_t size) {
  // A field filled to its end has no NUL and is taken whole, never read past its size.
  const void *end = std::memchr(field, 0, size);
  return QByteArray(field, end ? static_cast<const char *>(end) - field : qsizetype(size));
}
} // namespace

QString VersionTextOf(const TDeviceInfo &device) {
  return FromCp1251(FieldBytes(device.VersionText, sizeof device.VersionText));
}

QString PortNameOf(const TDeviceInfo &device) {
  return FromCp1251(FieldBytes(device.PortName, sizeof device.PortName));
}

QString DeviceKindName(int kind) {
  switch (kind) {
  case 1: return "ВСК-4М";
  case 2: return "ТРМД";
  default: return {};
  }
}

QString SubNumbersText(const TDeviceInfo &device) {
  QString text;
  for (const std::int32_t number : device.SubNumbers)
    if (number >= 0) text += QString::number(number) + ' ';
  return text;
}

QString CalibCodeText(int calibCode) {
  if (calibCode == 0) return {};
  return QString::number(calibCode >> 12) + '-' + QString::number(calibCode & 0xFFF);
}

// The first three characters are not checked. "COM12" goes 1, then 1 * 10 + 2 = 12; a tenth digit
// gives 0, even after leading zeros.
int PortNumberOf(const QString &portName) {
  constexpr int MaxDigits = 9; // stays within int
  int number = 0;
  for (qsizetype i = 3; i < portName.size() && portName.at(i) >= '0' && portName.at(i) <= '9'; ++i) {
    if (i - 3 == MaxDigits) return 0;
    number = number * 10 + (portName.at(i).unicode() - '0');
  }
  return number;
}
