/*
 * Checks packet headers, converts stamps and writes records in buffers whose size the caller must
 * ensure: 53 bytes for a header, 18 for a record.
 */
#include "platform/core/DataPacket.h"

#include <cmath>

bool IsDatePressPacketHeader(const std::uint8_t *bytes) {
  // Compares bytes 0 to 13 and 18 to 52, skipping the count.
  return std::memcmp(bytes, DatePressPacketHeader.data(), PacketCountOffset) == 0 &&
         std::memcmp(bytes + PacketCountOffset + 4, DatePressPacketHeader.data() + PacketCountOffset + 4,
                     PacketHeaderSize - PacketCountOffset - 4) == 0;
}

bool PacketStampToMSecs(double stamp, std::int64_t &msecs) {
  constexpr double first = double(MSecsPerDay);               // 0001-01-01 00:00
  constexpr double end = double(3'652'060LL * MSecsPerDay);   // 10000-01-01 00:00
  if (!(stamp >= first && stamp < end)) return false;          // NaN fails too
  msecs = std::llround(stamp) - PacketEpochMSecs;
  return true;
}

void EncodePacketRecord(double stamp, double press, std::uint8_t *out) {
  out[0] = 0;
  out[1] = 0;
  // memcpy because offsets 2 and 10 need not be aligned for a double.
  std::memcpy(out + 2, &stamp, sizeof stamp);
  std::memcpy(out + 10, &press, sizeof press);
}
