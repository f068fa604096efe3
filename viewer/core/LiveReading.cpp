/*
 * Sorts received frames, decodes a live reading's payload and formats it for the indicator.
 * ClassifyLiveFrame should come first, since DecodeLiveReading checks only the payload's length.
 * The decoded TLiveReading keeps its date as separate parts, which Stamp and DateTime convert on
 * request.
 */
#include "viewer/core/LiveReading.h"

#include "platform/core/LocaleFormat.h"
#include "viewer/core/DataFile.h"

namespace viewer {

namespace {
constexpr std::uint8_t AlarmBit = 0x80;
// This and LoadOffset count bytes from the start of the payload; the date takes six bytes from
// here, year to second.
constexpr int DateOffset = 6;
constexpr int LoadOffset = 12;
constexpr std::uint8_t NoValue = 0xFC;

// The two hexadecimal digits of a live reading's BCD byte read as a decimal number
// whatever they are; valid tells whether both were decimal digits.
int ReadingBcdValue(std::uint8_t byte, bool &valid) {
  const int tens = byte >> 4;
  const int units = byte & 0x0F;
  // valid is only ever cleared, so one flag can collect the verdict over several bytes. 0x59 gives
  // 59; 0x1F gives 25 and clears it.
  if (tens > 9 || units > 9) valid = false;
  return tens * 10 + units;
}
} // namespace

TLiveFrameKind ClassifyLiveFrame(const TReceivedFrame &Frame) {
  if (!IsLiveReadingCommand(Frame.Command())) return TLiveFrameKind::NoReading;
  // A damaged frame would put a false date or load into the current data.
  switch (Frame.Kind(LiveReadingPayloadSize)) {
  case TFrameKind::Damaged: return TLiveFrameKind::Damaged;
  case TFrameKind::DeviceError: return TLiveFrameKind::DeviceError;
  case TFrameKind::Intact: break;
  }
  return TLiveFrameKind::Reading;
}

TLiveReading DecodeLiveReading(const TFrameBuffer &Payload) {
  TLiveReading r;
  // A payload that is too short gives the default reading, and no byte beyond its length is read.
  if (Payload.Length < LiveReadingPayloadSize) return r;
  const std::uint8_t *p = Payload.Data;
  r.Alarm = (p[0] & AlarmBit) != 0;

  bool bcd = true;
  r.Year = 2000 + ReadingBcdValue(p[DateOffset], bcd);
  r.Month = ReadingBcdValue(p[DateOffset + 1], bcd);
  r.Day = ReadingBcdValue(p[DateOffset + 2], bcd);
  r.Hour = ReadingBcdValue(p[DateOffset + 3], bcd);
  r.Minute = ReadingBcdValue(p[DateOffset + 4], bcd);
  r.Second = ReadingBcdValue(p[DateOffset + 5], bcd);
  // Month and day are brought into range before the date is tested, so a month of 13 becomes 1. A
  // hexadecimal digit above 9 still makes the date invalid through bcd.
  if (r.Month < 1 || r.Month > 12) r.Month = 1;
  if (r.Day < 1 || r.Day > 31) r.Day = 1;
  TDateTime unused;
  r.ValidDateTime = bcd && TryEncodeDateTime({r.Year, r.Month, r.Day, r.Hour, r.Minute, r.Second, 0}, unused);

  // Both bytes must match. Read as a number, the pair would give -772, a load of -77.2.
  if (p[LoadOffset] == NoValue && p[LoadOffset + 1] == NoValue) r.Load = 0.0;
  else r.Load = std::int16_t(std::uint16_t(p[LoadOffset] | p[LoadOffset + 1] << 8)) / 10.0;
  return r;
}

// Parts out of range carry over in PacketTimeStamp, so this gives a number even for a date that
// fails the validity test.
double TLiveReading::Stamp() const { return PacketTimeStamp(Year, Month, Day, Hour, Minute, Second, 0); }

TDateTime TLiveReading::DateTime() const {
  TDateTime value = 0;
  TryEncodeDateTime({Year, Month, Day, Hour, Minute, Second, 0}, value);
  return value;
}

QString LiveIndicatorText(const TLiveReading &r) {
  const QString d = LocaleDateSeparator();
  const QString t = LocaleTimeSeparator();
  // The width 2 is a minimum: 7 becomes "07", while the year 2007 keeps its four digits.
  const auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QChar('0')); };
  return two(r.Day) + d + two(r.Month) + d + two(r.Year) + "  " + two(r.Hour) + t + two(r.Minute) + t +
         two(r.Second) + "    " + FormatFixed(r.Load, 1) + " kH";
}

} // namespace viewer
