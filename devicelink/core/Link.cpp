#include "devicelink/core/Link.h"

#include "devicelink/core/DeviceText.h"
#include "devicelink/core/HeldFrames.h"
#include "devicelink/core/LinkClock.h"
#include "devicelink/core/LinkCounters.h"
#include "devicelink/core/LinkSession.h"
#include "devicelink/core/TraceRing.h"
#include "platform/core/MessageBox.h"
#include "platform/core/SerialPortList.h"
#include "serial/LinkPort.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>

namespace {
using TimePoint = TLinkClock::TimePoint;
using std::chrono::milliseconds;

constexpr int Tries = 3;
constexpr int ReopenSettleMs = 10;
constexpr std::uint8_t ErrorBit = 0x40;
// Inside a frame the ring is polled without serving the windows. The port hands on
// received bytes in portions about 50 ms apart, so while the ring stays empty the
// pause between polls grows from 50 us to 1 ms: a late portion is taken at most 1 ms
// after it came, and a stalled frame does not hold a core for its second of silence.
constexpr auto FirstInFramePause = std::chrono::microseconds(50);
constexpr auto LongestInFramePause = std::chrono::microseconds(1000);

// A request claims the link for its length: one started meanwhile (from a handler
// served during the wait) is refused rather than let loose on the same port and buffers.
class TLinkClaim {
public:
  TLinkClaim() : claimed_(!Link().InRequest) { Link().InRequest = true; }
  ~TLinkClaim() {
    if (claimed_) Link().InRequest = false;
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
  CountByteReceived(Device);
  return byte;
}

// Waits for an opening C0, one byte per pass, serving the windows between passes.
// Returns false when the deadline passes first, or the try's bound.
bool WaitForFrameStart(TLinkPort *Port, TDeviceInfo &Device, int spanMs, TimePoint bound) {
  TimePoint deadline = LinkClock().Now() + milliseconds(spanMs);
  for (;;) {
    if (Port->InBuffUsed() > 0 && TakeByte(Port, Device, deadline) == FrameEnd) return true;
    const TimePoint now = LinkClock().Now();
    if (now >= deadline || now >= bound) return false;
    ProcessMessages();
    LinkClock().Pause(milliseconds(1));
  }
}

// A frame as the link reads it, from its opening C0 (already in Raw) on. A C0 right
// after the opening one opens the frame anew: the C0 taken as the opening byte was the
// end of a frame whose start the flush cut off (or of a stray tail), and taking the
// real opening byte as a closing one would put every later frame out of step.
class TFrameInProgress {
public:
  explicit TFrameInProgress(TFrameBuffer &Raw) : raw_(Raw) { raw_.Data[0] = FrameEnd; }

  // Takes the next byte; true once the frame is complete. Raw.Length is then the count
  // before the closing C0; a frame that fills the buffer without one ends empty at the
  // next byte.
  bool Take(std::uint8_t byte) {
    if (count_ == FrameBufferSize) {
      raw_.Length = 0;
      return true;
    }
    if (byte == FrameEnd && count_ == 1) return false; // a new opening byte
    raw_.Data[count_] = byte;
    if (byte == FrameEnd) {
      raw_.Length = count_;
      return true;
    }
    ++count_;
    return false;
  }

private:
  TFrameBuffer &raw_;
  int count_ = 1;
};

// Collects the frame after its opening C0 (already in Raw) up to the closing C0, 1 s
// of silence or the try's bound, whichever comes first: a frame that trickles in a
// byte at a time cannot hold a try past its bound. Returns false when cut.
bool CollectFrame(TLinkPort *Port, TDeviceInfo &Device, TFrameBuffer &Raw, TimePoint bound) {
  TimePoint deadline = LinkClock().Now() + milliseconds(SilenceLimitMs);
  auto pause = FirstInFramePause;
  TFrameInProgress frame(Raw);
  for (;;) {
    const TimePoint now = LinkClock().Now();
    if (now >= bound) return false;
    if (Port->InBuffUsed() == 0) {
      if (now >= deadline) return false;
      LinkClock().Pause(pause);
      pause = std::min(2 * pause, LongestInFramePause);
      continue;
    }
    pause = FirstInFramePause;
    if (frame.Take(TakeByte(Port, Device, deadline))) return true;
  }
}

// A frame taken while late answers are dropped: the late answer of an earlier try
// carries the request's command bits and goes; any other (a live reading, a test's
// report, a calibration-mode frame) is the device's own and is held for the receive
// path, closing C0 included, as the port would have handed it on after the request.
void HoldUnlessLateAnswer(std::uint8_t c, const TFrameBuffer &Raw) {
  if (Raw.Length <= 0) return; // overlong: nobody's frame
  TFrameBuffer decoded;
  DecodeFrame(Raw, decoded);
  if ((decoded.Data[0] & c) == c) return;
  HoldReceivedFrame(Raw.Data, Raw.Length);
}

// Takes what arrives within the span after a retried exchange, and the rest of a frame
// under way by then (for at most 1 s more), serving the windows while the line is
// quiet. Frames that carry the request's command bits and stray bytes are dropped: the
// late answers of earlier tries. Every other frame is held for the receive path, and
// what comes after is left in the port for it.
void DropLateAnswers(TLinkPort *Port, TDeviceInfo &Device, std::uint8_t c, int spanMs) {
  const TimePoint until = LinkClock().Now() + milliseconds(spanMs);
  const TimePoint last = until + milliseconds(SilenceLimitMs);
  TimePoint silence = until;
  TFrameBuffer raw;
  std::optional<TFrameInProgress> frame; // none outside a frame
  for (;;) {
    const TimePoint now = LinkClock().Now();
    if (now >= until && (!frame || now >= silence || now >= last)) return;
    if (Port->InBuffUsed() == 0) {
      ProcessMessages();
      LinkClock().Pause(milliseconds(1));
      continue;
    }
    const std::uint8_t byte = TakeByte(Port, Device, silence);
    if (!frame) {
      if (byte == FrameEnd) frame.emplace(raw); // anything else is a stray byte
    } else if (frame->Take(byte)) {
      HoldUnlessLateAnswer(c, raw);
      frame.reset();
    }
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

  CountBytesSent(Device, frame.Length);
  if (Link().DebugMode) TracePrint("Write ", frame);
  for (int i = 0; i < frame.Length; ++i) Port->PutChar(char(frame.Data[i]));

  const int span = WaitSpanMs(ms);
  const TimePoint bound = LinkClock().Now() + milliseconds(TryBoundMs(span));
  int result = lrNoAnswer;
  for (;;) {
    if (!WaitForFrameStart(Port, Device, span, bound)) {
      CountBadPacket(Device);
      return lrNoAnswer; // no frame seen: nothing to trace
    }
    ClearBuffer(raw); // a skipped frame before this one leaves nothing behind
    if (!CollectFrame(Port, Device, raw, bound)) {
      result = lrFrameStalled;
      CountBadPacket(Device);
      break;
    }
    result = JudgeAnswerFrame(c, raw, Answer);
    if (result < 0) continue; // not ours (a live reading, say): wait on, full span again
    if (result != lrOk) CountBadPacket(Device);
    break;
  }
  if (Link().DebugMode) TracePrint("Read  ", raw);
  return result;
}
} // namespace

void BuildRequest(TFrameBuffer &Request, std::uint8_t Command, std::uint32_t Number, const std::uint8_t *Data,
                  int Count) {
  constexpr int HeaderSize = 6;
  if (Data == nullptr || Count < 0) Count = 0;
  if (Count > FrameBufferSize - HeaderSize) Count = FrameBufferSize - HeaderSize;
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
  return at >= 0 && at < Answer.Length && at < FrameBufferSize ? Answer.Data[at] : 0;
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
  if (!claim.Claimed()) return lrRequestRefused;
  if (Port == nullptr) return lrNoAnswer;
  return TransactOnce(Port, Request, Answer, Device, ms);
}

int SendRequest(TLinkPort *Port, const TFrameBuffer &Request, TFrameBuffer &Answer, TDeviceInfo &Device, int ms,
                bool Retry) {
  TLinkClaim claim;
  if (!claim.Claimed()) return lrRequestRefused;
  if (Port == nullptr) return lrNoAnswer;

  Link().RequestBusy = true;
  int result = lrNoAnswer;
  if (!PortPresent("COM" + QString::number(Port->ComNumber()))) {
    Link().ReopenPending = true;
    result = lrPortMissing;
  } else {
    if (Link().ReopenPending) {
      Port->SetOpen(false);
      Port->OpenLine(PortNumberOf(PortNameOf(Device)), Device.PortBaud);
      LinkClock().Pause(milliseconds(ReopenSettleMs));
      Link().ReopenPending = false;
    }
    if (Port->Open()) {
      const int tries = Retry ? Tries : 1;
      int tried = 0;
      while (tried < tries) {
        result = TransactOnce(Port, Request, Answer, Device, ms);
        ++tried;
        if (result == lrOk) break;
      }
      if (tried > 1) DropLateAnswers(Port, Device, Request.Data[0], WaitSpanMs(ms));
    }
  }
  Link().RequestBusy = false;
  // Frames held by this request or by one whose receive path was busy meanwhile.
  if (HeldFramesWaiting()) NotifyHeldFrames();
  return result;
}

bool PortPresent(const QString &Name) {
  for (const SerialPortEntry &entry : SystemSerialPorts())
    if (entry.name == Name) return true;
  ApplicationMessageBox("Отсутствует " + Name, "Ошибка", MB_ICONERROR);
  return false;
}

const TLinkErrorBox LinkErrorTexts{{{lrNoAnswer, NoLinkText}, {lrBadChecksum, TransferErrorText}}, false};

void SetLinkErrorBox(const TLinkErrorBox &Box) { Link().ErrorBox = &Box; }

int ShowLinkError(const QString &Caption, int Code, const TLinkErrorBox &Box) {
  for (const TLinkErrorBox::Text &text : Box.Texts) {
    if (text.Code != Code) continue;
    if (Box.CountsBadPacket) CountBadPacket(Link().CurrentDevice);
    return ApplicationMessageBox(QString::fromUtf8(text.Message), Caption, MB_ICONWARNING);
  }
  return 0;
}

int ShowLinkError(const QString &Caption, int Code) {
  return ShowLinkError(Caption, Code, *Link().ErrorBox);
}
