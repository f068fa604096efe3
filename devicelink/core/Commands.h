#pragma once
// The device commands the programs share: the device clock, live readings on and off,
// and the stored parameter block. Each builds its request in LinkRequest, sends it
// through the main window's port (the link session's Port), shows nothing and returns the link
// result code. The conversions they use are plain functions below.

#include "devicelink/core/DeviceInfo.h"
#include "platform/core/DateTime.h"

#include <array>
#include <cstdint>

// Command 0x01: Value is the device clock, or 0 on any failure.
int ReadDeviceClock(TDeviceInfo &Device, TDateTime &Value, bool Retry);
// Command 0x02: sets the device clock (to the second).
int WriteDeviceClock(TDeviceInfo &Device, TDateTime Value);
// Commands 0x04 and 0x03: a ВСК-4М sends live readings on its own until stopped.
int StartCurrentData(TDeviceInfo &Device);
int StopCurrentData(TDeviceInfo &Device);
// Command 0x3F on the stored table at 0x1000: the two intervals (seconds) and the
// load at the blocking-relay level (tenths of a kilonewton); all 0 on failure.
int ReadDeviceParams(TDeviceInfo &Device, int &SaveInterval, int &OutputInterval, int &Limit);

// Builds a request of Command with the device's number and the Count bytes of Data in
// LinkRequest and sends it with SendRequest through the main window's port; the answer
// is in LinkAnswer. The programs' own commands are made with it.
int SendToDevice(TDeviceInfo &Device, std::uint8_t Command, const std::uint8_t *Data, int Count, int Ms, bool Retry);

// Command 0x3F: Length bytes of device memory from Address into Buffer (500 ms, 3
// tries); bytes the answer lacks read as 0. Length is taken within 0 .. MaxBlockLength.
// On a failure the buffer is left as it was.
constexpr int MaxBlockLength = 2048 - 7; // what one answer frame can carry
int ReadMemoryBlock(TDeviceInfo &Device, std::uint16_t Address, int Length, std::uint8_t *Buffer);

// Rounds Value to Digits decimals, half away from zero as decided by the first
// dropped digit alone. Values beyond the reach of the method (NaN, infinite, too
// large for a 64-bit count of its last digits) and Digits outside 0..15 are left as
// they are.
void RoundValue(double &Value, int Digits);

// --- Conversions -------------------------------------------------------------------

// A clock BCD byte as a number 0..99; -1 when either four-bit digit is above 9.
int ClockBcdValue(std::uint8_t byte);
// A number as one BCD byte: its first two decimal digits, written with at least two
// digits (8 gives 0x08, 59 gives 0x59, 1999 gives 0x19); 0 for a negative number.
std::uint8_t BcdByte(int value);

// Six clock bytes (year from 2000, month, day, hour, minute, second) as a date-time.
// A byte that is not BCD counts as out of range; out-of-range values are corrected
// (year 2000, month 1, day 1, hour, minute, second 0), and a day past the end of its
// month becomes the month's last day. Always a valid date-time.
TDateTime DecodeDeviceClock(const std::uint8_t *bcd);
// A date-time as the six clock bytes; years from 2000 on are counted from 2000.
std::array<std::uint8_t, 6> EncodeDeviceClock(TDateTime value);

// The stored calibration table block and what the parameter read takes from it.
constexpr int ParamBlockAddress = 0x1000;
constexpr int ParamBlockSize = 264;
constexpr int TableEntries = 11;

// The load table block: the device keeps its working table at 0x0200 and its stored
// one at ParamBlockAddress, each ParamBlockSize bytes.
constexpr int WorkTableAddress = 0x0200;

struct TTableEntry {
  std::int16_t Adc = 0; // converter code of the point
  std::int32_t K = 0;   // slope of the segment ending here, scaled by 16384; 0 or below: none
  std::int16_t B = 0;   // load at converter code 0 on that segment, tenths of a kilonewton
};

struct TTableBlock {
  std::array<TTableEntry, TableEntries> Entries{}; // all eleven as the block holds them
  int LastIndex = 0;                               // entries 0 .. LastIndex are valid
  std::uint16_t RelayCode = 0;                     // blocking-relay level, a converter code
  std::uint16_t SaveInterval = 0;                  // seconds between values kept in memory
  std::uint16_t OutputInterval = 0;                // seconds between live readings
};
// A last-entry index above 10 is taken as 10: the block holds 11 entries.
TTableBlock ReadTableBlock(const std::uint8_t (&block)[ParamBlockSize]);

struct TDeviceParams {
  int SaveInterval = 0;
  int OutputInterval = 0;
  int Limit = 0; // tenths of a kilonewton at the relay level; 0 when in no segment
};
// A last-entry index above 10 is taken as 10: the block holds 11 entries.
TDeviceParams ParseDeviceParams(const std::uint8_t (&block)[ParamBlockSize]);
