/*
 * Finds devices by trying the listed serial ports one after another: open, identify, check the
 * signature, read the attached devices, close. Each device found becomes a record in the caller's
 * list. Requests go through the session's Port, LinkRequest and LinkAnswer, so the port must be
 * open beforehand and every answer parsed before the next request overwrites it.
 */
#include "devicelink/core/Search.h"

#include "devicelink/core/DeviceText.h"
#include "devicelink/core/Link.h"
#include "devicelink/core/LinkClock.h"
#include "devicelink/core/LinkSession.h"
#include "devicelink/core/TraceRing.h"
#include "devicelink/frame/Signature.h"
#include "platform/core/MessageBox.h"
#include "platform/core/SerialPortList.h"
#include "serial/LinkPort.h"

#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr int HeaderSize = 6;
constexpr int IdentifyWaitMs = 500;
constexpr int SubDeviceWaitMs = 300;
constexpr int PortSettleMs = 50;
// One less than the array, so that a zero always closes the text.
constexpr int MaxVersionChars = int(sizeof(TDeviceInfo::VersionText)) - 1;
constexpr int SubDeviceEntrySize = 4;
constexpr int MaxSubDevices = int(std::size(TDeviceInfo{}.SubNumbers));

// Received payload bytes only: a Length from elsewhere is trusted within the buffer.
int PayloadLength(const TFrameBuffer &answer) {
  return std::clamp(answer.Length, 0, int(sizeof answer.Data));
}

// The data length the answer's header names (it may name more than came).
int HeaderDataLength(const TFrameBuffer &answer) {
  // Low byte first: 2C 01 gives 0x012C = 300.
  return PayloadLength(answer) >= HeaderSize ? answer.Data[4] | answer.Data[5] << 8 : 0;
}

// Low byte first: 01 02 03 gives 0x030201 = 197121. The top byte stays 0, so the value is never
// negative as a 32-bit integer.
std::uint32_t U24(const std::uint8_t *bytes) { return bytes[0] | bytes[1] << 8 | std::uint32_t(bytes[2]) << 16; }

// The text from the payload's first "ve" on, at most 99 characters.
void CopyVersionText(const TFrameBuffer &answer, char (&text)[100]) {
  std::memset(text, 0, sizeof text);
  const int n = PayloadLength(answer);
  for (int j = 0; j + 1 < n; ++j) {
    if (answer.Data[j] == 'v' && answer.Data[j + 1] == 'e') {
      // With 20 payload bytes and "ve" at index 12, 8 bytes are copied.
      std::memcpy(text, answer.Data + j, std::size_t(std::min(n - j, MaxVersionChars)));
      return;
    }
  }
}

// The settling pause runs on the link's clock and, unlike WaitServingWindows, serves no windows.
void ProgramPort(TLinkPort *port, int number, int baud) {
  port->OpenLine(number, baud);
  LinkClock().Pause(std::chrono::milliseconds(PortSettleMs));
}

// Identifies what answers on the open port; a device with the signature is returned
// with its attached devices read.
std::unique_ptr<TDeviceInfo> ProbePort(int number, int baud, const TSearchOptions &options) {
  auto record = std::make_unique<TDeviceInfo>();
  // Clearing by memset requires TDeviceInfo to stay plain data, without members that have
  // constructors.
  std::memset(record.get(), 0, sizeof(TDeviceInfo));
  // Name and baud go in before the first request, because SendRequest reopens a vanished port from
  // them.
  std::snprintf(record->PortName, sizeof record->PortName, "COM%d", number);
  record->PortBaud = baud;
  std::uint8_t signature[5] = {};
  const int identified = options.Identify ? options.Identify(signature, *record) : IdentifyDevice(signature, *record);
  if (identified != lrOk || !HasDeviceSignature(signature)) return nullptr;
  if (options.OnlyKind != 0 && record->DeviceKind != options.OnlyKind) return nullptr;
  // The result is not consulted: a device whose attached list cannot be read is still returned,
  // with SubNumbers all -1.
  ReadSubDevices(*record);
  return record;
}
} // namespace

// Signature must hold at least as many bytes as DeviceSignature.
bool HasDeviceSignature(const std::uint8_t *Signature) {
  return std::equal(DeviceSignature.begin(), DeviceSignature.end(), Signature);
}

// Signature needs room for 5 bytes, the last a closing zero. Answer data that did not come reads
// as 0. CalibCode is taken for kind 1 alone, low byte first: 10 27 gives 10000.
void ParseIdentifyAnswer(const TFrameBuffer &Answer, std::uint8_t *Signature, TDeviceInfo &Device) {
  for (int k = 0; k < 4; ++k) Signature[k] = AnswerDataByte(Answer, k);
  Signature[4] = 0;
  Device.DeviceNumber = PayloadLength(Answer) >= 4 ? std::int32_t(U24(Answer.Data + 1)) : 0;
  Device.DeviceKind = std::int8_t(AnswerDataByte(Answer, 5));
  Device.CalibCode = Device.DeviceKind == 1 ? AnswerDataByte(Answer, 7) | AnswerDataByte(Answer, 8) << 8 : 0;
  CopyVersionText(Answer, Device.VersionText);
}

void ParseSubDeviceAnswer(const TFrameBuffer &Answer, TDeviceInfo &Device) {
  std::fill(std::begin(Device.SubNumbers), std::end(Device.SubNumbers), -1);
  Device.LastSubDevice = 0;
  const int named = HeaderDataLength(Answer) / SubDeviceEntrySize;
  const int held = std::max(0, PayloadLength(Answer) - HeaderSize) / SubDeviceEntrySize;
  // The smallest limit wins: a header naming 12 bytes promises 3 entries, but a 14-byte payload
  // holds (14 - 6) / 4 = 2, so 2 are read.
  const int count = std::min({named, held, MaxSubDevices});
  bool lastFound = false;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t *entry = Answer.Data + HeaderSize + SubDeviceEntrySize * i;
    Device.SubNumbers[i] = std::int32_t(U24(entry));
    // LastSubDevice takes the first entry whose fourth byte has bit 0x80 clear: 80 80 00 gives
    // index 2. When every entry has the bit, it stays 0.
    if (!lastFound && !(entry[3] & 0x80)) {
      Device.LastSubDevice = i;
      lastFound = true;
    }
  }
}

// On failure Signature is left unwritten, so check the result before using it.
int IdentifyDevice(std::uint8_t *Signature, TDeviceInfo &Device) {
  BuildRequest(Link().LinkRequest, 0x00, 0);
  const int result = SendRequest(Link().Port, Link().LinkRequest, Link().LinkAnswer, Device, IdentifyWaitMs, true);
  if (result != lrOk) return result;
  ParseIdentifyAnswer(Link().LinkAnswer, Signature, Device);
  return lrOk;
}

// The list is emptied first, so a failed request leaves no numbers from an earlier read. Kind 1
// lists itself without a request, kind 2 is asked, and other kinds succeed with an empty list.
int ReadSubDevices(TDeviceInfo &Device) {
  std::fill(std::begin(Device.SubNumbers), std::end(Device.SubNumbers), -1);
  Device.LastSubDevice = 0;
  switch (Device.DeviceKind) {
  case 1:
    Device.SubNumbers[0] = Device.DeviceNumber;
    return lrOk;
  case 2: {
    BuildRequest(Link().LinkRequest, 0x21, 0);
    const int result = SendRequest(Link().Port, Link().LinkRequest, Link().LinkAnswer, Device, SubDeviceWaitMs, true);
    if (result != lrOk) return result;
    ParseSubDeviceAnswer(Link().LinkAnswer, Device);
    return lrOk;
  }
  default: return lrOk;
  }
}

int SearchDevices(int Baud, TDeviceList &List) { return SearchDevices(Baud, List, {}); }

int SearchDevices(int Baud, TDeviceList &List, const TSearchOptions &Options) {
  TLinkPort *port = Link().Port;
  // Destroys the records of an earlier search; pointers into them end here.
  List.clear();
  QString message = "Все СОМ-порты заняты";
  const std::vector<SerialPortEntry> ports = SystemSerialPorts();
  if (!ports.empty()) message = "Оборудование не найдено";
  for (const SerialPortEntry &entry : ports) {
    if (port == nullptr) break;
    const int number = PortNumberOf(entry.name);
    ProgramPort(port, number, Baud);
    // A port that did not open is passed over, and the search goes on with the next.
    if (!port->Open()) continue;
    if (Link().DebugMode) TracePrint(("Open СОМ" + std::to_string(number)).c_str());
    if (auto record = ProbePort(number, Baud, Options)) List.push_back(std::move(record));
    // The same port object serves the next entry, so leftover bytes are dropped and the line
    // closed first.
    port->FlushInBuffer();
    port->FlushOutBuffer();
    port->SetOpen(false);
  }
  if (port != nullptr) port->SetOpen(false);
  if (List.empty()) ApplicationMessageBox(message, "Поиск оборудования", MB_ICONWARNING);
  // A null port also ends here with -1, after the message box.
  return List.empty() ? -1 : 0;
}
