#pragma once
// The frames a ВСК-4М sends on its own while live data is on (collected across receive
// events by ReceivedFrames.h): telling a reading from other frames, and what a reading says
// (date and time, load, colours, the indicator's text). The main window's receive
// handler calls these; they need no window.
//
// A reading's payload: command byte (bits 0x08 and 0x02 set, 0x01 clear; 0x40 the
// device reports an error; 0x80 shown white on red), device number (3 bytes), data
// length (2 bytes), BCD year from 2000, month, day, hour, minute, second, and the load
// in tenths of a kilonewton, signed 16-bit little-endian (FC FC: no value).

#include "devicelink/core/ReceivedFrames.h"
#include "devicelink/frame/Frame.h"
#include "platform/core/DateTime.h"

#include <QString>
#include <cstdint>

namespace viewer {

// Payload bytes of a reading.
constexpr int LiveReadingPayloadSize = 14;

// Command bits of a reading: 0x08 and 0x02 set, 0x01 clear.
constexpr bool IsLiveReadingCommand(std::uint8_t c) { return (c & 0x0A) == 0x0A && (c & 0x0B) != 0x0B; }

enum class TLiveFrameKind {
  NoReading,   // another frame: nothing to show
  Damaged,     // reading bits, but too short for a reading or a wrong checksum
  DeviceError, // reading bits with the error bit 0x40
  Reading,
};

TLiveFrameKind ClassifyLiveFrame(const TReceivedFrame &Frame);

struct TLiveReading {
  bool Alarm = false; // command bit 0x80: white on red
  // The date and time as read, month and day outside 1..12 and 1..31 taken as 1.
  int Year = 2000, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
  // Every field is decimal BCD and together they form a real date and time.
  bool ValidDateTime = false;
  double Load = 0.0; // kN

  // 2000-01-01, the date of a device whose clock was never set.
  bool IsClockUnset() const { return Year == 2000 && Month == 1 && Day == 1; }
  // A reading is kept in the current data and plotted only with a real date and time
  // other than 2000-01-01; any other is only shown.
  bool IsStored() const { return ValidDateTime && !IsClockUnset(); }
  double Stamp() const; // PacketTimeStamp of the date and time
  TDateTime DateTime() const; // meaningful only with ValidDateTime
};

// The reading of a payload that ClassifyLiveFrame took for one.
TLiveReading DecodeLiveReading(const TFrameBuffer &Payload);

// "dd.MM.yyyy  hh:mm:ss    12,3 kH" with the locale's date, time and decimal separators.
QString LiveIndicatorText(const TLiveReading &reading);

} // namespace viewer
