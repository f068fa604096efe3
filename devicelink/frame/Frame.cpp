#include "devicelink/frame/Frame.h"

#include <cstring>

namespace {

// A Length read from a buffer filled elsewhere is only trusted within the buffer.
int CountedBytes(const TFrameBuffer &buffer) {
  if (buffer.Length < 0) return 0;
  return buffer.Length > FrameBufferSize ? FrameBufferSize : buffer.Length;
}

// Appends a byte, escaped when it would otherwise read as a frame end or an escape.
// Returns false (and appends nothing) when the escaped byte does not fit.
bool AppendEscaped(TFrameBuffer &frame, std::uint8_t byte) {
  const bool escaped = byte == FrameEnd || byte == FrameEscape;
  if (frame.Length + (escaped ? 2 : 1) > FrameBufferSize) return false;
  if (escaped) {
    frame.Data[frame.Length++] = FrameEscape;
    frame.Data[frame.Length++] = byte == FrameEnd ? EscapedEnd : EscapedEscape;
  } else {
    frame.Data[frame.Length++] = byte;
  }
  return true;
}
} // namespace

std::uint8_t FrameChecksum(const std::uint8_t *bytes, int n) {
  if (bytes == nullptr || n <= 1) return 0;
  unsigned sum = 0;
  for (int k = 1; k < n; ++k) sum += bytes[k - 1] ^ std::uint8_t(k);
  return std::uint8_t(sum);
}

void EncodeFrame(const TFrameBuffer &Payload, TFrameBuffer &Frame) {
  // Payload and Frame may be one buffer: encode from a copy then.
  TFrameBuffer copy;
  const TFrameBuffer *source = &Payload;
  if (&Payload == &Frame) {
    std::memcpy(&copy, &Payload, sizeof copy);
    source = &copy;
  }
  const int n = CountedBytes(*source);
  const std::uint8_t checksum = FrameChecksum(source->Data, n + 1);

  Frame.Length = 0;
  Frame.Data[Frame.Length++] = FrameEnd;
  Frame.Data[Frame.Length++] = 0x00;
  bool fits = true;
  for (int i = 0; i < n && fits; ++i) fits = AppendEscaped(Frame, source->Data[i]);
  fits = fits && AppendEscaped(Frame, checksum) && Frame.Length < FrameBufferSize;
  if (!fits) {
    // A frame cut short would reach the device as a different request: send none.
    Frame.Length = 0;
    return;
  }
  Frame.Data[Frame.Length++] = FrameEnd;
}

void DecodeFrame(const TFrameBuffer &Raw, TFrameBuffer &Answer) {
  TFrameBuffer copy;
  const TFrameBuffer *source = &Raw;
  if (&Raw == &Answer) {
    std::memcpy(&copy, &Raw, sizeof copy);
    source = &copy;
  }
  Answer.Length = 0;
  std::memset(Answer.Data, 0, sizeof Answer.Data);

  const std::uint8_t *raw = source->Data;
  if (raw[0] != FrameEnd && raw[1] != 0x00) return;

  // At most n - 2 bytes come out of n raw bytes, so Answer cannot overflow.
  const int n = CountedBytes(*source);
  int i = 2;
  while (i < n) {
    const std::uint8_t byte = raw[i];
    if (byte == FrameEscape && i + 1 < n && raw[i + 1] == EscapedEnd) {
      Answer.Data[Answer.Length++] = FrameEnd;
      i += 2;
    } else if (byte == FrameEscape && i + 1 < n && raw[i + 1] == EscapedEscape) {
      Answer.Data[Answer.Length++] = FrameEscape;
      i += 2;
    } else {
      Answer.Data[Answer.Length++] = byte;
      i += 1;
    }
  }
}
