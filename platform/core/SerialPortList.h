#pragma once
// The system's list of serial ports, the list a port search walks, the COM-port
// dialog shows and the presence check consults.
//
// With SERIALCOMM_DIR set, its entries named COMn (symlinks to ttys) are the whole
// list. Otherwise the machine's serial devices are listed under fixed numbers:
// /dev/ttyS<k> (only UARTs that exist) as COM<k+1>, /dev/ttyUSB<k> as COM<k+33>,
// /dev/ttyACM<k> as COM<k+65>. An entry whose device has gone is not listed.

#include <QString>
#include <vector>

struct SerialPortEntry {
  int number = 0;  // n of COMn
  QString name;    // "COMn"
  QString device;  // the path to open
};

constexpr int UsbSerialFirstCom = 33;
constexpr int AcmSerialFirstCom = 65;

// Ascending by port number (COM2 before COM10).
std::vector<SerialPortEntry> SystemSerialPorts();

// The device path of a listed port name such as "COM3"; empty when not listed.
QString SerialPortDevice(const QString &name);
