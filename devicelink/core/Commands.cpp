/*
 * Sends commands to a device and converts between the bytes they carry and clock, table and
 * parameter values. Every command goes through SendToDevice, which builds the request in the
 * shared Link().LinkRequest and has the answer put in the shared Link().LinkAnswer. The reading
 * functions therefore copy their data out at once, before another command can replace it, and only
 * when the result is lrOk. ReadDeviceParams shows the whole path: it reads the memory block,
 * splits it into table fields and derives the load limit from the relay code.
 */
#include "devicelink/core/Commands.h"

#include "devicelink/core/Link.h"
#include "devicelink/core/LinkSession.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int ClockWaitMs = 300;
constexpr int CommandWaitMs = 500;

// Table block fields (little-endian).
constexpr int TableEntrySize = 8;
constexpr int LastIndexOffset = 88;
constexpr int RelayCodeOffset = 92;
constexpr int SaveIntervalOffset = 94;
constexpr int OutputIntervalOffset = 96;
constexpr std::int32_t SlopeScale = 16384;

// Low byte first: the bytes 0x34 0x12 give 0x1234.
unsigned U16(const std::uint8_t *p) { return p[0] | p[1] << 8; }
// The same two bytes read as signed, so 0xFF 0xFF is -1.
std::int16_t I16(const std::uint8_t *p) { return std::int16_t(U16(p)); }
std::int32_t I32(const std::uint8_t *p) {
  // Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does not run
  // into the sign bit of an int.
  return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                      std::uint32_t(p[3]) << 24);
}

// The load at relay level L: on the first segment code(i) < L <= code(i + 1) of the
// entries 0 .. last and one more entry 10 codes past the last.
int RelayLimit(const TTableBlock &table, int level) {
  const int last = table.LastIndex;
  // One place more than the table holds, for the added entry. It is enough because ReadTableBlock
  // limits LastIndex to TableEntries - 1.
  TTableEntry entries[TableEntries + 1];
  for (int i = 0; i <= last; ++i) entries[i] = table.Entries[std::size_t(i)];
  // The added entry repeats the last K and B: after a last code of 500 it ends at 510, so levels
  // 501 to 510 still get a load.
  entries[last + 1] = {std::int16_t(entries[last].Adc + 10), entries[last].K, entries[last].B};
  for (int i = 0; i <= last; ++i) {
    // The lower end is excluded and the upper included, so with codes 100 and 200 level 200
    // belongs to this segment. Level 100, if it is the first code, matches none and gives 0, as
    // does a level past the added entry.
    if (!(entries[i].Adc < level && level <= entries[i + 1].Adc)) continue;
    const TTableEntry &end = entries[i + 1];
    // K and B come from the segment's upper entry. Level 200 with K 32768 and B 5 gives 200 *
    // 16384 / 32768 + 5 = 105. The division is in whole numbers, and a 16-bit level times 16384
    // still fits 32 bits. A K of zero or less gives 0, which also avoids dividing by zero.
    double value = end.K > 0 ? double(level * SlopeScale / end.K + end.B) : 0.0;
    RoundValue(value, 1);
    return int(value);
  }
  return 0;
}
} // namespace

// Each half of the byte is one decimal digit: 0x59 is 59, while 0x5A is no such number and gives
// -1.
int ClockBcdValue(std::uint8_t byte) {
  const int tens = byte >> 4, units = byte & 0x0F;
  return tens > 9 || units > 9 ? -1 : tens * 10 + units;
}

// The reverse of ClockBcdValue for 0 to 99: 59 becomes 0x59. A negative value becomes 0.
std::uint8_t BcdByte(int value) {
  if (value < 0) return 0;
  while (value >= 100) value /= 10; // keep the first two digits
  return std::uint8_t(value / 10 << 4 | value % 10);
}

TDateTime DecodeDeviceClock(const std::uint8_t *bcd) {
  // A field outside its range takes its fallback. Bad digits arrive as -1, below every lower
  // limit, and so fall back too.
  const auto field = [bcd](int k, int low, int high, int fallback) {
    const int v = ClockBcdValue(bcd[k]);
    return v >= low && v <= high ? v : fallback;
  };
  DateTimeParts parts;
  parts.year = 2000 + field(0, 0, 99, 0);
  parts.month = field(1, 1, 12, 1);
  // Needs the year and month already set: day 31 in February 2023 becomes 28.
  parts.day = std::min(field(2, 1, 31, 1), DaysInMonth(parts.year, parts.month));
  parts.hour = field(3, 0, 23, 0);
  parts.minute = field(4, 0, 59, 0);
  parts.second = field(5, 0, 59, 0);
  parts.msec = 0;
  TDateTime value = 0;
  TryEncodeDateTime(parts, value); // the parts are a valid date and time by now
  return value;
}

std::array<std::uint8_t, 6> EncodeDeviceClock(TDateTime value) {
  const DateTimeParts p = DecodeDateTime(value);
  const int year = p.year >= 2000 ? p.year - 2000 : p.year;
  return {BcdByte(year), BcdByte(p.month), BcdByte(p.day), BcdByte(p.hour), BcdByte(p.minute), BcdByte(p.second)};
}

TTableBlock ReadTableBlock(const std::uint8_t (&block)[ParamBlockSize]) {
  TTableBlock table;
  for (int i = 0; i < TableEntries; ++i) {
    const std::uint8_t *p = block + TableEntrySize * i;
    // An entry is 8 bytes: a 16-bit Adc, a 32-bit K at offset 2 and a 16-bit B at offset 6.
    table.Entries[std::size_t(i)] = {I16(p), I32(p + 2), I16(p + 6)};
  }
  // An index beyond the table is cut to the last entry, which keeps later loops over the entries
  // in bounds.
  table.LastIndex = std::min(int(U16(block + LastIndexOffset)), TableEntries - 1);
  table.RelayCode = std::uint16_t(U16(block + RelayCodeOffset));
  table.SaveInterval = std::uint16_t(U16(block + SaveIntervalOffset));
  table.OutputInterval = std::uint16_t(U16(block + OutputIntervalOffset));
  return table;
}

TDeviceParams ParseDeviceParams(const std::uint8_t (&block)[ParamBlockSize]) {
  const TTableBlock table = ReadTableBlock(block);
  TDeviceParams params;
  params.SaveInterval = table.SaveInterval;
  params.OutputInterval = table.OutputInterval;
  params.Limit = RelayLimit(table, table.RelayCode);
  return params;
}

int SendToDevice(TDeviceInfo &Device, std::uint8_t Command, const std::uint8_t *Data, int Count, int Ms, bool Retry) {
  // Only the low 24 bits of the device number go into the request.
  BuildRequest(Link().LinkRequest, Command, std::uint32_t(Device.DeviceNumber) & 0xFFFFFF, Data, Count);
  return SendRequest(Link().Port, Link().LinkRequest, Link().LinkAnswer, Device, Ms, Retry);
}

int ReadMemoryBlock(TDeviceInfo &Device, std::uint16_t Address, int Length, std::uint8_t *Buffer) {
  // The length is limited before it is sent and before the copy, so Buffer needs room for the
  // limited length at most. On failure Buffer is left as it was.
  Length = std::clamp(Length, 0, MaxBlockLength);
  const std::uint8_t request[4] = {std::uint8_t(Address), std::uint8_t(Address >> 8), std::uint8_t(Length),
                                   std::uint8_t(Length >> 8)};
  const int result = SendToDevice(Device, 0x3F, request, 4, CommandWaitMs, true);
  if (result != lrOk) return result;
  for (int k = 0; k < Length; ++k) Buffer[k] = AnswerDataByte(Link().LinkAnswer, k);
  return lrOk;
}

// Rounds on the magnitude, so halves go away from zero. With one digit, 0.25 becomes 25, then 35,
// then 3, giving 0.3, and -0.25 gives -0.3. Only the first dropped digit counts, so 0.249 gives
// 0.2. Infinities, NaN and digit counts outside 0 to 15 leave the value unchanged.
void RoundValue(double &Value, int Digits) {
  if (Digits < 0 || Digits > 15 || !std::isfinite(Value)) return;
  const double scaled = std::trunc(Value * std::pow(10.0, Digits + 1));
  if (!(std::fabs(scaled) < 9e18)) return; // beyond a 64-bit count
  auto a = std::int64_t(std::fabs(scaled));
  if (a % 10 >= 5) a += 10;
  if (Value < 0) a = -a;
  a /= 10;
  Value = double(a) / std::pow(10.0, Digits);
}

int ReadDeviceClock(TDeviceInfo &Device, TDateTime &Value, bool Retry) {
  const int result = SendToDevice(Device, 0x01, nullptr, 0, ClockWaitMs, Retry);
  // Set before the result is checked, so a failed read returns 0 and not the caller's old time.
  Value = 0;
  if (result != lrOk) return result;
  std::uint8_t bcd[6];
  for (int k = 0; k < 6; ++k) bcd[k] = AnswerDataByte(Link().LinkAnswer, k);
  Value = DecodeDeviceClock(bcd);
  return lrOk;
}

int WriteDeviceClock(TDeviceInfo &Device, TDateTime Value) {
  const std::array<std::uint8_t, 6> bcd = EncodeDeviceClock(Value);
  return SendToDevice(Device, 0x02, bcd.data(), int(bcd.size()), CommandWaitMs, true);
}

int StartCurrentData(TDeviceInfo &Device) { return SendToDevice(Device, 0x04, nullptr, 0, CommandWaitMs, true); }

int StopCurrentData(TDeviceInfo &Device) { return SendToDevice(Device, 0x03, nullptr, 0, CommandWaitMs, true); }

int ReadDeviceParams(TDeviceInfo &Device, int &SaveInterval, int &OutputInterval, int &Limit) {
  // Cleared first so that a failed read leaves zeros in all three.
  SaveInterval = OutputInterval = Limit = 0;
  std::uint8_t block[ParamBlockSize] = {};
  const int result = ReadMemoryBlock(Device, ParamBlockAddress, ParamBlockSize, block);
  if (result != lrOk) return result;
  const TDeviceParams params = ParseDeviceParams(block);
  SaveInterval = params.SaveInterval;
  OutputInterval = params.OutputInterval;
  Limit = params.Limit;
  return lrOk;
}
