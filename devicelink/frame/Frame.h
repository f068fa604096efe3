#pragma once
// Frames on the serial line: C0 00, the escaped payload and checksum, C0.

#include <cstdint>

struct TFrameBuffer {
  std::int32_t Length; // valid bytes in Data
  std::uint8_t Data[2048];
};

// The bytes a frame buffer holds.
constexpr int FrameBufferSize = int(sizeof(TFrameBuffer::Data));

constexpr std::uint8_t FrameEnd = 0xC0;
constexpr std::uint8_t FrameEscape = 0xDB;
constexpr std::uint8_t EscapedEnd = 0xDC;    // DB DC stands for C0
constexpr std::uint8_t EscapedEscape = 0xDD; // DB DD stands for DB

// The checksum of the first n - 1 bytes: sum of (byte XOR 1-based position), mod 256;
// only the position's low 8 bits count. n <= 1 gives 0.
std::uint8_t FrameChecksum(const std::uint8_t *bytes, int n);

// Builds the wire frame of Payload.Data[0 .. Length - 1]. A negative Length encodes an
// empty payload; a payload whose frame would not fit the buffer (longer than 1021
// bytes in the worst case) gives an empty Frame (Length 0) rather than a cut one.
void EncodeFrame(const TFrameBuffer &Payload, TFrameBuffer &Frame);

// Unescapes a received frame (opening C0 and 00 counted in Raw.Length) into Answer:
// the payload followed by the checksum byte. Answer is cleared first and stays empty
// unless Raw's first byte is C0 or its second is 00. Raw.Length is only trusted
// within 0 .. 2048. Raw and Answer may be the same buffer.
void DecodeFrame(const TFrameBuffer &Raw, TFrameBuffer &Answer);
