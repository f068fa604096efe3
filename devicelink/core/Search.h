#pragma once
// Finding the devices on the system's serial ports and filling a device record:
// identify (command 0x00) and the list of attached devices (command 0x21). The
// commands go through the main window's port (the link session's Port).

#include "devicelink/core/DeviceInfo.h"
#include "devicelink/core/LinkSession.h"
#include "devicelink/frame/Frame.h"

#include <cstdint>
#include <functional>

// The identify command a search or a connect uses: fills Device from the answer and
// Signature with its four signature bytes and a 0; returns the link result.
using TIdentifyCommand = std::function<int(std::uint8_t *Signature, TDeviceInfo &Device)>;

// What a program asks of its port search beyond the shared one.
struct TSearchOptions {
  int OnlyKind = 0;          // keep only devices of this kind (0: every kind)
  TIdentifyCommand Identify; // empty: IdentifyDevice
};

// Opens every listed port in turn at Baud with 2 stop bits and 8 data bits,
// identifies what answers there and keeps in List (emptied first) each device that
// carries the signature, with its attached devices read. Shows "Все СОМ-порты заняты"
// when no port is listed, "Оборудование не найдено" when nothing was found. The port
// is closed at the end. Returns 0 when a device was found, else -1.
int SearchDevices(int Baud, TDeviceList &List);
// The same with a program's options: a device of another kind is passed over like a
// port without a device, and the program's identify command is used.
int SearchDevices(int Baud, TDeviceList &List, const TSearchOptions &Options);

// Sends identify and fills Device from the answer (number, kind, calibration code,
// version text) whether or not the signature matches. Signature receives the
// answer's four signature bytes and a terminating 0 (5 bytes). Returns the link
// result; on failure nothing is changed but the traffic counters.
int IdentifyDevice(std::uint8_t *Signature, TDeviceInfo &Device);

// Fills SubNumbers and LastSubDevice: a ВСК-4М is its own only entry, a ТРМД is asked
// for its list (command 0x21), any other kind keeps every entry -1.
int ReadSubDevices(TDeviceInfo &Device);

// The four signature bytes are the system's signature.
bool HasDeviceSignature(const std::uint8_t *Signature);

// An identify answer (payload without checksum) into the record and the signature.
void ParseIdentifyAnswer(const TFrameBuffer &Answer, std::uint8_t *Signature, TDeviceInfo &Device);

// A 0x21 answer into SubNumbers and LastSubDevice: at most four entries of four
// bytes, as many as the header's data length names and the answer holds.
void ParseSubDeviceAnswer(const TFrameBuffer &Answer, TDeviceInfo &Device);
