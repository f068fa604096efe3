/*
 * Joins two picker values into one clock value and formats clock and load values as text.
 */
#include "devicelink/core/ParamValues.h"

#include "platform/core/LocaleFormat.h"

TDateTime PickedDateTime(TDateTime datePicker, TDateTime timePicker) {
  const DateTimeParts date = DecodeDateTime(datePicker);
  const DateTimeParts time = DecodeDateTime(timePicker);
  TDateTime value = 0;
  // 3 May 14:20 in datePicker and 9 June 08:15 in timePicker give 3 May 08:15.
  TryEncodeDateTime({date.year, date.month, date.day, time.hour, time.minute, time.second, time.msec}, value);
  return value;
}

QString DeviceClockText(TDateTime clock) {
  if (clock == 0) return {};
  return FormatDateTime(QStringLiteral("dd.MM.yy hh:mm:ss"), clock, true);
}

QString LoadLimitText(int tenths) { return FormatFixed(tenths * 0.1, 1); }
