#pragma once
// The device commands the programs share: the device clock, live readings on and off,
// and the stored parameter block. Each builds its request in LinkRequest, sends it
// through the main window's port (MainPort()), shows nothing and returns the link
// result code. The conversions they use are plain functions below.

#include "DateTime.h"
#include "DeviceInfo.h"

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

// Rounds Value to Digits decimals, half away from zero as decided by the first
// dropped digit alone. Values beyond the reach of the method (NaN, infinite, too
// large for a 64-bit count of its last digits) and Digits outside 0..15 are left as
// they are.
void RoundValue(double &Value, int Digits);

// --- Conversions -------------------------------------------------------------------

// A BCD byte as a number 0..99; -1 when either four-bit digit is above 9.
int BcdValue(std::uint8_t byte);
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

struct TDeviceParams {
  int SaveInterval = 0;
  int OutputInterval = 0;
  int Limit = 0; // tenths of a kilonewton at the relay level; 0 when in no segment
};
// A last-entry index above 10 is taken as 10: the block holds 11 entries.
TDeviceParams ParseDeviceParams(const std::uint8_t (&block)[ParamBlockSize]);
