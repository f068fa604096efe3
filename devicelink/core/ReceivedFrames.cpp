/*
 * Assembles the bytes a device sends on its own into frames and hands them, decoded, to the
 * program's handler. Port events and the frames held by a retried request feed the same buffer,
 * LiveFrame. The session's DeviceConnected and RequestBusy flags decide whether bytes are taken or
 * left alone, so a running request keeps its answer.
 */
#include "devicelink/core/ReceivedFrames.h"

#include "devicelink/core/HeldFrames.h"
#include "devicelink/core/Link.h"
#include "devicelink/core/LinkCounters.h"
#include "devicelink/core/LinkSession.h"
#include "devicelink/core/TraceRing.h"
#include "platform/core/SerialPortList.h"
#include "serial/LinkPort.h"

#include <cstring>

// Damage is judged first, because the error bit of a damaged frame means nothing.
TFrameKind TReceivedFrame::Kind(int payloadSize) const {
  if (!ChecksumRight || Payload.Length < payloadSize) return TFrameKind::Damaged;
  return ReportsError() ? TFrameKind::DeviceError : TFrameKind::Intact;
}

TReceivedFrame DecodeReceivedFrame(const TFrameBuffer &Collected) {
  TReceivedFrame frame;
  TFrameBuffer bytes = Collected;
  if (bytes.Length > 0 && bytes.Length <= FrameBufferSize) bytes.Length -= 1; // the closing C0
  DecodeFrame(bytes, frame.Payload);
  TFrameBuffer &payload = frame.Payload;
  if (payload.Length > 0) {
    const int checksumAt = payload.Length - 1;
    // The checksum byte is cleared and cut off whether it matched or not, so handlers see one
    // layout: 9 decoded bytes leave a Length of 8. A lone byte has nothing to check and counts as
    // wrong.
    frame.ChecksumRight = checksumAt > 0 && payload.Data[checksumAt] == FrameChecksum(payload.Data, payload.Length);
    payload.Data[checksumAt] = 0;
    payload.Length = checksumAt;
  }
  return frame;
}

bool CollectLiveByte(TFrameBuffer &Frame, std::uint8_t byte) {
  if (Frame.Length < 0 || Frame.Length >= FrameBufferSize) Frame.Length = 0;
  Frame.Data[Frame.Length++] = byte;
  // A C0 stored first gives Length 1 and opens the frame; a second one right after it gives Length
  // 2 and already completes it.
  if (byte == FrameEnd && Frame.Length > 1) return true;
  if (Frame.Length >= FrameBufferSize) Frame.Length = 0;
  return false;
}

TLiveFrameCollector::TLiveFrameCollector() { SetHeldFramesReceiver(this, [this] { TakeHeldFrames(); }); }

TLiveFrameCollector::~TLiveFrameCollector() { WithdrawHeldFramesReceiver(this); }

void TLiveFrameCollector::TakeHeldFrames() {
  if (!Link().DeviceConnected) {
    DropHeldFrames();
    return;
  }
  // Returning here keeps the held frames for a later call.
  if (Link().RequestBusy || (Paused && Paused()) || !HeldFramesWaiting()) return;
  LiveFrame.Length = 0; // the request cut whatever frame was under way before it
  // Counted into BytesReceived by the request that took them.
  for (const std::uint8_t byte : ::TakeHeldFrames()) CollectByte(byte);
}

void TLiveFrameCollector::TakeReceivedBytes(TLinkPort &Port, TReceiveEvent Event) {
  if (!Link().DeviceConnected) return;
  if (Link().RequestBusy) { // the request takes the bytes
    LiveFrame.Length = 0;
    return;
  }
  if (Paused && Paused()) return;
  const QString port = QStringLiteral("COM%1").arg(Port.ComNumber());
  if (Event == TReceiveEvent::BytesStored) {
    if (SerialPortDevice(port).isEmpty()) return;
  } else {
    // While the box of a vanished port is up, the events it lets through are not
    // answered with more boxes.
    if (portMissingBoxUp_) return;
    portMissingBoxUp_ = true;
    const bool present = PortPresent(port);
    portMissingBoxUp_ = false;
    if (!present) return;
  }
  // Held frames came before the bytes still in the port, so taking them first keeps the order of
  // arrival.
  TakeHeldFrames();
  while (Port.InBuffUsed() > 0) TakeByte(std::uint8_t(Port.GetChar()));
}

void TLiveFrameCollector::TakeByte(std::uint8_t byte) {
  CountByteReceived(Link().CurrentDevice);
  CollectByte(byte);
}

void TLiveFrameCollector::CollectByte(std::uint8_t byte) {
  if (!CollectLiveByte(LiveFrame, byte)) return;
  LastLiveFrameTime = Now();
  Link().CurrentDevice.LinkState = 1;
  if (Link().DebugMode) TracePrint("Read  ", LiveFrame);
  // The handler gets a decoded copy; LiveFrame keeps the raw bytes until it returns.
  if (FrameComplete) FrameComplete(DecodeReceivedFrame(LiveFrame));
  std::memset(&LiveFrame, 0, sizeof LiveFrame);
}
