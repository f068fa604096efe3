#pragma once
// The date-time value the programs compute with: days since 1899-12-30 as the whole
// part and the time of day as the fraction. Values are naive clock readings: no time
// zone is ever applied to them.

#include <QString>
#include <cstdint>

class QDateTime;

using TDateTime = double;

constexpr std::int64_t MSecsPerDay = 86'400'000;

struct DateTimeParts {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0, msec = 0;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month); // 0 for a month outside 1..12

// False (and out untouched) when the parts do not form a date or a time.
bool TryEncodeDate(int year, int month, int day, TDateTime &out);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime &out);
bool TryEncodeDateTime(const DateTimeParts &parts, TDateTime &out);

// Splits a value into its parts, the time rounded to the nearest millisecond.
DateTimeParts DecodeDateTime(TDateTime value);

// Whole milliseconds since 1899-12-30 00:00 and back (exact for every millisecond).
std::int64_t DateTimeToMSecs(TDateTime value);
TDateTime MSecsToDateTime(std::int64_t msecs);

// Milliseconds on a straight time line from 1899-12-30 00:00, earlier instants
// negative: the order of clock readings. (DateTimeToMSecs keeps the class library's
// split of day and time instead, which runs the time backwards before 1899-12-30.)
std::int64_t DateTimeToLinearMSecs(TDateTime value);
TDateTime LinearMSecsToDateTime(std::int64_t msecs);

// Adds whole milliseconds without the rounding drift of repeated double additions.
TDateTime IncMilliSeconds(TDateTime value, std::int64_t msecs);

// The local clock now, as the user's wall clock shows it.
TDateTime Now();

// A QDateTime holding the same clock reading, marked UTC so that Qt never shifts it.
QDateTime ToQDateTime(TDateTime value);
TDateTime FromQDateTime(const QDateTime &value); // takes the reading as it shows

// Formats with Qt's pattern letters (dd, MM, yy, yyyy, hh, mm, ss, zzz). With
// localeSeparators, every ':' becomes the locale's time separator and every '/' its
// date separator.
QString FormatDateTime(const QString &pattern, TDateTime value, bool localeSeparators = false);

// A date-time field's text as the data-set grids show it: "dd.MM.yyyy hh:mm:ss" with
// the locale's date and time separators.
QString DateTimeFieldText(TDateTime value);
