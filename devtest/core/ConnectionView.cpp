#include "devtest/core/ConnectionView.h"

#include "devicelink/core/DeviceText.h"

namespace devtest {

QString DeviceGroupCaption(const TDeviceInfo &device) {
  const QString version = VersionTextOf(device);
  switch (device.DeviceKind) {
  case 1: {
    // The version text may go on with the maker's name after "Co"; the caption keeps
    // the part before it.
    const qsizetype co = version.indexOf(QStringLiteral("Co"));
    return QStringLiteral(" Прибор ВСК-4М ") + (co < 0 ? version : version.left(co)) + ' ';
  }
  case 2: return QStringLiteral(" Прибор ТРМД ") + version + ' ';
  default: return {};
  }
}

QString NumberCaption(int deviceKind) {
  return deviceKind == 2 ? QStringLiteral("Номера приборов") : QStringLiteral("Номер прибора");
}

QString DeviceNumberText(const TDeviceInfo &device) {
  switch (device.DeviceKind) {
  case 1: return QString::number(device.DeviceNumber);
  case 2: return SubNumbersText(device);
  default: return {};
  }
}

QString DeviceClockText(TDateTime value) {
  return value == 0 ? QString() : FormatDateTime(QStringLiteral("dd.MM.yyyy hh:mm:ss"), value);
}

} // namespace devtest
