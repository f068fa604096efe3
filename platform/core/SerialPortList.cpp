/*
 * Builds the list of serial ports afresh on each call, from a folder of COMn entries when
 * SERIALCOMM_DIR is set and from the device nodes in /dev otherwise. Both sources give entries of
 * number, name and path, which SystemSerialPorts sorts and SerialPortDevice searches by name. As
 * nothing is cached, a plugged or pulled device shows at the next call.
 */
#include "platform/core/SerialPortList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {
// "prefix<digits>" gives the digits as a number, anything else -1.
int NumberAfter(const QString &name, const QString &prefix) {
  if (!name.startsWith(prefix) || name.size() == prefix.size()) return -1;
  bool ok = false;
  const int n = name.mid(prefix.size()).toInt(&ok);
  // toInt accepts a sign, so "COM+5" would otherwise pass as 5.
  if (!ok || n < 0 || name.at(prefix.size()) == '+' || name.at(prefix.size()) == '-') return -1;
  return n;
}

std::vector<SerialPortEntry> FromFolder(const QString &folder) {
  std::vector<SerialPortEntry> ports;
  const QDir dir(folder);
  // QDir::System is needed to list device nodes and dangling links.
  for (const QString &name : dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
    const int n = NumberAfter(name, "COM");
    // Rebuilding the name from the number refuses leading zeros, so one number cannot come from
    // two spellings.
    if (n <= 0 || name != "COM" + QString::number(n)) continue; // COM01 is no port name
    const QString path = dir.filePath(name);
    if (!QFileInfo::exists(path)) continue; // a dangling link: the device has gone
    ports.push_back({n, name, path});
  }
  return ports;
}

// A built-in UART slot that no hardware answers has type 0 (unknown).
bool UartExists(const QString &ttyName) {
  QFile type("/sys/class/tty/" + ttyName + "/type");
  // A port without a readable type entry is left out.
  if (!type.open(QIODevice::ReadOnly)) return false;
  return type.readAll().trimmed() != "0";
}

std::vector<SerialPortEntry> FromDevices() {
  std::vector<SerialPortEntry> ports;
  const QDir dev("/dev");
  for (const QString &name : dev.entryList({"ttyS*", "ttyUSB*", "ttyACM*"}, QDir::System)) {
    int n = -1;
    // Each range stops short of the next: ttyS0 to ttyS31 give COM1 to COM32, and ttyUSB0 to
    // ttyUSB31 give COM33 to COM64. A higher ttyS or ttyUSB number is not listed, as it would take
    // a number of the following range.
    if (int k = NumberAfter(name, "ttyS"); k >= 0 && k < UsbSerialFirstCom - 1) {
      if (UartExists(name)) n = k + 1;
    } else if (int k = NumberAfter(name, "ttyUSB"); k >= 0 && k < AcmSerialFirstCom - UsbSerialFirstCom) {
      n = k + UsbSerialFirstCom;
    } else if (int k = NumberAfter(name, "ttyACM"); k >= 0) {
      n = k + AcmSerialFirstCom;
    }
    if (n > 0) ports.push_back({n, "COM" + QString::number(n), dev.filePath(name)});
  }
  return ports;
}
} // namespace

std::vector<SerialPortEntry> SystemSerialPorts() {
  const QByteArray folder = qgetenv("SERIALCOMM_DIR");
  std::vector<SerialPortEntry> ports =
      folder.isEmpty() ? FromDevices() : FromFolder(QString::fromLocal8Bit(folder));
  // The folder listing is in name order, which puts COM10 before COM2.
  std::sort(ports.begin(), ports.end(),
            [](const SerialPortEntry &a, const SerialPortEntry &b) { return a.number < b.number; });
  return ports;
}

QString SerialPortDevice(const QString &name) {
  // The match is exact, case included: "com3" finds nothing.
  for (const SerialPortEntry &port : SystemSerialPorts())
    if (port.name == name) return port.device;
  return {};
}
