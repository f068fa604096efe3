#pragma once
// The binary data packet of a data set with the two fields Date (a 64-bit date-time
// stamp) and Press (an IEEE double): a fixed 53-byte header with the record count at
// offset 14, then 18-byte records (two status bytes, Date, Press). All numbers are
// little-endian. Bytes after the last counted record belong to no record.

#include "platform/core/DateTime.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the packet is read and written in host order");

constexpr int PacketHeaderSize = 53;
constexpr int PacketCountOffset = 14;
constexpr int PacketRecordSize = 18;

// The header with count 0.
inline constexpr std::array<std::uint8_t, PacketHeaderSize> DatePressPacketHeader = {
    0x96, 0x19, 0xE0, 0xBD,                   // signature 0xBDE01996
    0x01, 0x00, 0x00, 0x00,                   // 1
    0x18, 0x00, 0x00, 0x00,                   // 24: the field descriptors start here
    0x02, 0x00,                               // two fields
    0x00, 0x00, 0x00, 0x00,                   // record count
    0x03, 0x00, 0x00, 0x00,                   // 3
    0x35, 0x00,                               // header length 53
    0x04, 'D', 'a', 't', 'e',                 // "Date"
    0x08, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, // width 8, type 8 (date-time stamp)
    0x05, 'P', 'r', 'e', 's', 's',            // "Press"
    0x08, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, // width 8, type 4 (IEEE double)
    0x00, 0x00,                               // no data-set properties
};

// True when the bytes are the header, whatever count they hold.
bool IsDatePressPacketHeader(const std::uint8_t *bytes);

inline std::uint32_t PacketCount(const std::uint8_t *header) {
  std::uint32_t count;
  std::memcpy(&count, header + PacketCountOffset, sizeof count);
  return count;
}

// The packet's date-time stamp: D × 86,400,000 + T, D the day number with 0001-01-01
// as day 1, T the milliseconds since midnight. A TDateTime's day 0 (1899-12-30) is
// day 693,594.
constexpr std::int64_t PacketEpochDays = 693'594;
constexpr std::int64_t PacketEpochMSecs = PacketEpochDays * MSecsPerDay;

// The stamp of a date-time value (exact to the millisecond).
inline double DateTimeToPacketStamp(TDateTime value) {
  return double(DateTimeToLinearMSecs(value) + PacketEpochMSecs);
}

// Milliseconds since 1899-12-30 (DateTimeToLinearMSecs) of a stamp read from a file. A value that is no
// instant of the years 1 to 9999 (not finite, zero or negative, too large) gives
// false; a fraction of a millisecond is rounded.
bool PacketStampToMSecs(double stamp, std::int64_t &msecs);

// One record's 18 bytes: status 00 00, Date, Press.
void EncodePacketRecord(double stamp, double press, std::uint8_t *out);
inline double PacketRecordStamp(const std::uint8_t *record) {
  double v;
  std::memcpy(&v, record + 2, sizeof v);
  return v;
}
inline double PacketRecordPress(const std::uint8_t *record) {
  double v;
  std::memcpy(&v, record + 10, sizeof v);
  return v;
}
