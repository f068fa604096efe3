#pragma once
// Cutting the used part of a memory image into recordings.
//
// A recording is a 10-byte header (FE FE, six BCD bytes year-from-2000, month, day,
// hour, minute, second of the first value, the interval in seconds as a 16-bit word)
// and then 2-byte entries until the next FE FE: value words (tenths of a kilonewton,
// unsigned; FC FC out of range), FB FB with a 16-bit hardware-error flags word, and
// FF FF, 55 55, AA AA which carry nothing. All words are little-endian.
//
// Nothing here reads outside the image it is given, whatever used size the device
// reported: bytes a header would need past the image read as erased (FF), which no
// header may hold, and an entry that does not fit whole ends the recording.

#include "platform/core/DateTime.h"
#include "viewer/core/RecordingRow.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace viewer {

// yy mm dd hh mi ss, each byte two decimal digits, high nibble first. A high nibble
// above 9 is invalid; a low nibble above 9 leaves the high nibble alone (0x1A is 1).
// The year is 2000 + yy, the day must exist in that month of that year, the time must
// be a time of day. False (out untouched) for anything else.
bool DecodeBcdDateTime(const std::array<std::uint8_t, 6> &bytes, TDateTime &out);

enum class TMemoryEntryKind {
  End,           // FE FE, or the entry would run past the image
  HardwareError, // FB FB and its flags word: 4 bytes
  NoValue,       // FF FF, 55 55, AA AA
  Value,         // any other word, FC FC and 0 included
};

struct TMemoryEntry {
  TMemoryEntryKind kind = TMemoryEntryKind::End;
  std::uint16_t word = 0; // the value word, or the flags word of a hardware error
  int size = 0;           // bytes the entry takes
};

constexpr std::uint16_t OutOfRangeWord = 0xFCFC;

// The entry at pos inside a recording; the parse and the writer of recordings read
// entries only through it, so that the list and the files count the same values.
TMemoryEntry ReadMemoryEntry(std::span<const std::uint8_t> image, int pos);

// The time of value n (from 0) of a recording: begin + n × interval, in whole
// milliseconds, so that long recordings never drift.
std::int64_t ValueTimeMSecs(std::int64_t beginMSecs, std::int64_t n, std::int32_t intervalSeconds);

// The recordings in bytes 0 .. memoryUsed - 1 of the image (memoryUsed limited to the
// image; none for a used size of 0 or less), in the order of their headers. A
// recording without values gets no row but keeps its number.
std::vector<TRecordingRow> ParseMemory(std::span<const std::uint8_t> image, std::int32_t memoryUsed);

// "OK" when all three counts are 0; else "Аппаратная ошибка! ", "<n>-Нулевых значений ",
// "<n>-За пределами значений " for those that are not, in this order.
QString RecordingComment(int hardwareErrors, int zeros, int outOfRange);

} // namespace viewer
