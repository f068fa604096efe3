#include "Link.h"

#include "DeviceText.h"
#include "LinkClock.h"
#include "LinkPort.h"
#include "LinkState.h"
#include "MessageBox.h"
#include "SerialPortList.h"
#include "TraceRing.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {
using TimePoint = TLinkClock::TimePoint;
using std::chrono::milliseconds;

constexpr int BufferSize = int(sizeof(TFrameBuffer::Data));
constexpr int Tries = 3;
constexpr int ReopenSettleMs = 10;
constexpr std::uint8_t ErrorBit = 0x40;
// Inside a frame the ring is polled without serving the windows. The port hands on
// received bytes in portions about 50 ms apart, so while the ring stays empty the
// pause between polls grows from 50 us to 1 ms: a late portion is taken at most 1 ms
// after it came, and a stalled frame does not hold a core for its second of silence.
constexpr auto FirstInFramePause = std::chrono::microseconds(50);
constexpr auto LongestInFramePause = std::chrono::microseconds(1000);

// True while a request runs; a request started meanwhile (from a handler served
// during the wait) is refused rather than let loose on the same port and buffers.
bool linkInUse = false;

class TLinkClaim {
public:
  TLinkClaim() : claimed_(!linkInUse) { linkInUse = true; }
  ~TLinkClaim() {
    if (claimed_) linkInUse = false;
  }
  TLinkClaim(const TLinkClaim &) = delete;
  TLinkClaim &operator=(const TLinkClaim &) = delete;
  bool Claimed() const { return claimed_; }

private:
  bool claimed_;
};

// One received byte: taking it keeps the line alive for another second.
std::uint8_t TakeByte(TLinkPort *Port, TDeviceInfo &Device, TimePoint &deadline) {
  const auto byte = std::uint8_t(Port->GetChar());
  deadline = LinkClock().Now() + milliseconds(SilenceLimitMs);
  Device.BytesReceived += 1;
  return byte;
}

// Waits for an opening C0, one byte per pass, serving the windows between passes.
// Returns false when the deadline passes first.
bool WaitForFrameStart(TLinkPort *Port, TDeviceInfo &Device, int spanMs) {
  TimePoint deadline = LinkClock().Now() + milliseconds(spanMs);
  for (;;) {
    if (Port->InBuffUsed() > 0 && TakeByte(Port, Device, deadline) == FrameEnd) return true;
    if (LinkClock().Now() >= deadline) return false;
    ProcessMessages();
    LinkClock().Pause(milliseconds(1));
  }
}

// Collects the frame after its opening C0 (already in Raw) up to the closing C0 or
// 1 s of silence. Raw.Length ends as the count before the closing C0; a frame that
// fills the buffer without one ends empty at the next byte. Returns false on silence.
bool CollectFrame(TLinkPort *Port, TDeviceInfo &Device, TFrameBuffer &Raw) {
  TimePoint deadline = LinkClock().Now() + milliseconds(SilenceLimitMs);
  auto pause = FirstInFramePause;
  int count = 1;
  for (;;) {
    if (Port->InBuffUsed() == 0) {
      if (LinkClock().Now() >= deadline) return false;
      LinkClock().Pause(pause);
      pause = std::min(2 * pause, LongestInFramePause);
      continue;
    }
    pause = FirstInFramePause;
    const std::uint8_t byte = TakeByte(Port, Device, deadline);
    if (count == BufferSize) {
      Raw.Length = 0;
      return true;
    }
    Raw.Data[count] = byte;
    if (byte == FrameEnd) {
      Raw.Length = count;
      return true;
    }
    ++count;
  }
}

void ClearBuffer(TFrameBuffer &buffer) {
  buffer.Length = 0;
  std::memset(buffer.Data, 0, sizeof buffer.Data);
}

// The single exchange; the caller has claimed the link.
int TransactOnce(TLinkPort *Port, const TFrameBuffer &Request, TFrameBuffer &Answer, TDeviceInfo &Device, int ms) {
  const std::uint8_t c = Request.Data[0];
  TFrameBuffer frame{};
  EncodeFrame(Request, frame);

  Port->FlushInBuffer();
  Port->FlushOutBuffer();
  TFrameBuffer raw;
  ClearBuffer(raw);

  Device.BytesSent += frame.Length;
  if (DebugMode) TracePrint("Write ", frame);
  for (int i = 0; i < frame.Length; ++i) Port->PutChar(char(frame.Data[i]));

  const int span = WaitSpanMs(ms);
  int result = lrNoAnswer;
  for (;;) {
    if (!WaitForFrameStart(Port, Device, span)) {
      Device.BadPackets += 1;
      return lrNoAnswer; // no frame seen: nothing to trace
    }
    ClearBuffer(raw); // a skipped frame before this one leaves nothing behind
    raw.Data[0] = FrameEnd;
    if (!CollectFrame(Port, Device, raw)) {
      result = lrFrameStalled;
      Device.BadPackets += 1;
      break;
    }
    result = JudgeAnswerFrame(c, raw, Answer);
    if (result < 0) continue; // not ours (a live reading, say): wait on, full span again
    if (result != lrOk) Device.BadPackets += 1;
    break;
  }
  if (DebugMode) TracePrint("Read  ", raw);
  return result;
}
} // namespace

void BuildRequest(TFrameBuffer &Request, std::uint8_t Command, std::uint32_t Number, const std::uint8_t *Data,
                  int Count) {
  constexpr int HeaderSize = 6;
  if (Data == nullptr || Count < 0) Count = 0;
  if (Count > BufferSize - HeaderSize) Count = BufferSize - HeaderSize;
  Request.Data[0] = Command;
  Request.Data[1] = std::uint8_t(Number);
  Request.Data[2] = std::uint8_t(Number >> 8);
  Request.Data[3] = std::uint8_t(Number >> 16);
  Request.Data[4] = std::uint8_t(Count);
  Request.Data[5] = std::uint8_t(Count >> 8);
  if (Count > 0) std::memcpy(Request.Data + HeaderSize, Data, std::size_t(Count));
  Request.Length = HeaderSize + Count;
}

std::uint8_t AnswerDataByte(const TFrameBuffer &Answer, int k) {
  const int at = 6 + k;
  return at >= 0 && at < Answer.Length && at < BufferSize ? Answer.Data[at] : 0;
}

int JudgeAnswerFrame(std::uint8_t c, const TFrameBuffer &Raw, TFrameBuffer &Answer) {
  DecodeFrame(Raw, Answer);
  const std::uint8_t command = Answer.Data[0];
  if ((command & c) != c) return -1;

  int result = lrOk;
  if (command & ErrorBit) {
    result = DeviceErrorResult(Answer.Data[6]);
  } else if (Answer.Length > 0 && Answer.Data[Answer.Length - 1] != FrameChecksum(Answer.Data, Answer.Length)) {
    result = lrBadChecksum;
  }
  if (Answer.Length > 0) Answer.Data[--Answer.Length] = 0; // the checksum byte
  return result;
}

int Transact(TLinkPort *Port, const TFrameBuffer &Request, TFrameBuffer &Answer, TDeviceInfo &Device, int ms) {
  TLinkClaim claim;
  if (!claim.Claimed() || Port == nullptr) return lrNoAnswer;
  return TransactOnce(Port, Request, Answer, Device, ms);
}

int SendRequest(TLinkPort *Port, const TFrameBuffer &Request, TFrameBuffer &Answer, TDeviceInfo &Device, int ms,
                bool Retry) {
  TLinkClaim claim;
  if (!claim.Claimed() || Port == nullptr) return lrNoAnswer;

  RequestBusy = true;
  int result = lrNoAnswer;
  if (!PortPresent("COM" + QString::number(Port->ComNumber()))) {
    ReopenPending = true;
    result = lrPortMissing;
  } else {
    if (ReopenPending) {
      Port->SetOpen(false);
      Port->OpenLine(PortNumberOf(PortNameOf(Device)), Device.PortBaud);
      LinkClock().Pause(milliseconds(ReopenSettleMs));
      ReopenPending = false;
    }
    if (Port->Open()) {
      const int tries = Retry ? Tries : 1;
      for (int i = 0; i < tries; ++i) {
        result = TransactOnce(Port, Request, Answer, Device, ms);
        if (result == lrOk) break;
      }
    }
  }
  RequestBusy = false;
  return result;
}

bool PortPresent(const QString &Name) {
  for (const SerialPortEntry &entry : SystemSerialPorts())
    if (entry.name == Name) return true;
  ApplicationMessageBox("Отсутствует " + Name, "Ошибка", MB_ICONERROR);
  return false;
}

namespace {
constexpr const char *NoLinkText = "Нет связи с прибором";
constexpr const char *TransferErrorText = "Ошибка при передаче данных";
} // namespace

const TLinkErrorBox ViewerLinkErrors{{{lrNoAnswer, NoLinkText}, {lrBadChecksum, TransferErrorText}}, false};
const TLinkErrorBox CalibrationLinkErrors{
    {{lrNoAnswer, NoLinkText},
     {lrBadChecksum, TransferErrorText},
     {DeviceErrorResult(7), "Ошибка ввода.\nВозможно значение АЦП не изменилось или стало меньше предыдущего"}},
    false};
const TLinkErrorBox TestLinkErrors{{{lrNoAnswer, NoLinkText}, {lrBadChecksum, TransferErrorText}}, true};

int ShowLinkError(const QString &Caption, int Code, const TLinkErrorBox &Box) {
  for (const TLinkErrorBox::Text &text : Box.Texts) {
    if (text.Code != Code) continue;
    if (Box.CountsBadPacket) CurrentDevice.BadPackets += 1;
    return ApplicationMessageBox(QString::fromUtf8(text.Message), Caption, MB_ICONWARNING);
  }
  return 0;
}

int ShowLinkError(const QString &Caption, int Code) { return ShowLinkError(Caption, Code, ViewerLinkErrors); }
