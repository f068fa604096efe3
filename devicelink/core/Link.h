#pragma once
// One request and its answer on the serial line, the presence check of a port and the
// link-error box. Everything here runs on the GUI thread.

#include "devicelink/core/DeviceInfo.h"
#include "devicelink/frame/Frame.h"

#include <QString>
#include <cstdint>
#include <vector>

class TLinkPort;

// Link result codes: what every transaction and device command returns.
enum : int {
  lrOk = 0,              // a matching answer, checksum right, no device error
  lrNoAnswer = 1,        // no opening C0 within the wait span; also: port not open
  lrBadChecksum = 2,     // also: the device reported error code 0
  lrFrameStalled = 4,    // the answer began but stopped for 1 s before its end
  lrPortMissing = 33,    // the system no longer lists the port
  // A request started while another one waits (from a timer or a window served during
  // the wait): refused at once, nothing sent. No link-error box shows it; a caller
  // that can be re-entered tries again later.
  lrRequestRefused = 300,
};

// A device error code n (answer command bit 0x40, code in data byte 0) gives n + 2:
// 2 to 257, never 0 or 1, so no device error can read as success or as no answer.
constexpr int DeviceErrorResult(std::uint8_t code) { return code + 2; }

// The longest wait for an answer's opening byte a caller may ask for.
constexpr int MaxWaitSpanMs = 59'000;
// Silence that ends a wait once bytes have come.
constexpr int SilenceLimitMs = 1'000;
// The longest one try may wait for its answer, whatever comes meanwhile: skipped
// frames and stray bytes extend the wait only up to this bound, so a try ends with 1
// even while the device streams frames more often than the span.
constexpr int TryBoundMs(int spanMs) { return 2 * spanMs + SilenceLimitMs; }

// The wait span Transact uses for the caller's ms: 0 .. MaxWaitSpanMs.
constexpr int WaitSpanMs(int ms) { return ms < 0 ? 0 : ms > MaxWaitSpanMs ? MaxWaitSpanMs : ms; }

// Builds a request payload: command, Number (24-bit, least significant byte first),
// data length (16-bit) and the Count bytes of Data.
void BuildRequest(TFrameBuffer &Request, std::uint8_t Command, std::uint32_t Number,
                  const std::uint8_t *Data = nullptr, int Count = 0);

// Answer data byte k (payload byte 6 + k), or 0 when the answer is shorter.
std::uint8_t AnswerDataByte(const TFrameBuffer &Answer, int k);

// Judges a received frame (opening C0 counted in Raw.Length, closing C0 not) as the
// answer to command c: decodes it into Answer and returns the result code, with the
// checksum byte removed from Answer for results 0, 2 and error + 2; or -1 when the
// frame does not carry all of c's bits and is no answer (Answer then holds it
// decoded, checksum included).
int JudgeAnswerFrame(std::uint8_t c, const TFrameBuffer &Raw, TFrameBuffer &Answer);

// Sends the request once and waits for the frame that carries its command bits:
// ms for the opening byte (at most 59 s; each stray byte allows 1 s more after it),
// then until the closing byte or 1 s of silence. Keeps Device's BytesSent,
// BytesReceived and BadPackets. The windows are served while it waits for the
// opening byte. Answer is valid after results 0, 2 and error + 2.
//
// A request started while another one waits (from a timer or a click served during
// the wait) is refused with lrRequestRefused at once; it touches neither the port nor
// the request in progress.
int Transact(TLinkPort *Port, const TFrameBuffer &Request, TFrameBuffer &Answer, TDeviceInfo &Device, int ms);

// The entry the device commands use: checks that the port is still listed (33 and a
// message when it is not), reopens it from Device's PortName and PortBaud once it is
// back, and runs Transact up to three times with Retry, once without, until one
// succeeds. RequestBusy is set while it runs. A nested request is refused as above.
// After an exchange that needed a retry, what arrives within the span is the late
// answer of an earlier try: it is taken and dropped before the request returns, so
// that it cannot be taken as the answer to the next request (the cost: one span,
// only after a retry).
int SendRequest(TLinkPort *Port, const TFrameBuffer &Request, TFrameBuffer &Answer, TDeviceInfo &Device, int ms,
                bool Retry);

// Name (such as "COM3") is among the system's serial ports; when it is not, the
// message "Отсутствует <Name>" has been shown.
bool PortPresent(const QString &Name);

// A program's link-error box: the texts it has for result codes, and whether every
// box it shows also counts as a bad packet of CurrentDevice.
struct TLinkErrorBox {
  struct Text {
    int Code;
    const char *Message;
  };
  std::vector<Text> Texts;
  bool CountsBadPacket = false;
};

// The texts every program has for results 1 and 2.
inline constexpr char NoLinkText[] = "Нет связи с прибором";
inline constexpr char TransferErrorText[] = "Ошибка при передаче данных";
// The box with those two texts alone, counting nothing.
extern const TLinkErrorBox LinkErrorTexts;

// The program's link-error box, given once at start-up; LinkErrorTexts until then.
// The box is kept by reference: a program passes one that lives as long as it does.
void SetLinkErrorBox(const TLinkErrorBox &Box);

// Shows the box's text for Code with the caller's caption and the warning icon;
// returns the box's result, or 0 (nothing shown, nothing counted) when the code has no text.
int ShowLinkError(const QString &Caption, int Code, const TLinkErrorBox &Box);
// The same with the program's box.
int ShowLinkError(const QString &Caption, int Code);
