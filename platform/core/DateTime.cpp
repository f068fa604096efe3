/*
 * Converts between calendar parts, TDateTime doubles and whole millisecond counts. Two counts are
 * in use: the split one keeps day and time apart with the same sign, and the linear one orders
 * instants. They differ only for negative values. Decoding, and through it QDateTime conversion
 * and formatting, goes through the split count, so rounding to a millisecond happens in
 * DateTimeToMSecs.
 */
#include "platform/core/DateTime.h"

#include "platform/core/LocaleFormat.h"

#include <QDateTime>
#include <chrono>
#include <cmath>

namespace {
using namespace std::chrono;

// Days from 1899-12-30 to the given civil date.
std::int64_t DaysFromEpoch(int year, int month, int day) {
  const sys_days date = year_month_day{std::chrono::year{year}, std::chrono::month{unsigned(month)},
                                       std::chrono::day{unsigned(day)}};
  const sys_days epoch = year_month_day{std::chrono::year{1899}, December, std::chrono::day{30}};
  return (date - epoch).count();
}

year_month_day CivilFromDays(std::int64_t days) {
  const sys_days epoch = year_month_day{std::chrono::year{1899}, December, std::chrono::day{30}};
  return year_month_day{epoch + std::chrono::days{days}};
}
} // namespace

// 1900 is no leap year, 2000 is one.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime &out) {
  // A bad month needs no test of its own: DaysInMonth gives 0, so any day from 1 up fails.
  if (year < 1 || year > 9999 || day < 1 || day > DaysInMonth(year, month)) return false;
  out = double(DaysFromEpoch(year, month, day));
  return true;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime &out) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 ||
      msec > 999)
    return false;
  // 12:00 is 43,200,000 ms of 86,400,000, giving 0.5.
  out = double(((hour * 60 + minute) * 60 + second) * 1000 + msec) / double(MSecsPerDay);
  return true;
}

bool TryEncodeDateTime(const DateTimeParts &p, TDateTime &out) {
  TDateTime date = 0, time = 0;
  // Both parts must succeed before out is written. For 1899-12-29 06:00 the date is -1 and the
  // time 0.25, which combine to -1.25.
  if (!TryEncodeDate(p.year, p.month, p.day, date) ||
      !TryEncodeTime(p.hour, p.minute, p.second, p.msec, time))
    return false;
  // Before 1899-12-30 the time is counted away from zero, as the class library does.
  out = date < 0 ? date - time : date + time;
  return true;
}

std::int64_t DateTimeToMSecs(TDateTime value) {
  // Values from files or devices can be anything; beyond year 9999 is no clock reading.
  if (!std::isfinite(value) || std::fabs(value) > 2958466.0) return 0;
  const double whole = std::trunc(value);
  const std::int64_t days = std::int64_t(whole);
  // The product can round up to a full 86,400,000; for positive values the sum below then carries
  // into the next day.
  std::int64_t ms = std::llround(std::fabs(value - whole) * double(MSecsPerDay));
  if (value < 0) ms = -ms; // keeps day and time apart for negative values
  return days * MSecsPerDay + ms;
}

TDateTime MSecsToDateTime(std::int64_t msecs) {
  const std::int64_t days = msecs / MSecsPerDay; // truncates toward zero
  const std::int64_t ms = msecs % MSecsPerDay;
  // Before 1899-12-30 the day is negative and the time counts away from zero.
  return double(days) + double(ms) / double(MSecsPerDay);
}

std::int64_t DateTimeToLinearMSecs(TDateTime value) {
  const std::int64_t split = DateTimeToMSecs(value);
  const std::int64_t rest = split % MSecsPerDay; // negative only before 1899-12-30
  // Turns the time forwards again. -1.25 splits to -108,000,000 with rest -21,600,000, giving
  // -64,800,000, which is 18 hours before the epoch. A value between -1 and 0 comes out positive,
  // as its day part is 0.
  return rest < 0 ? split - 2 * rest : split;
}

TDateTime LinearMSecsToDateTime(std::int64_t msecs) {
  std::int64_t days = msecs / MSecsPerDay;
  std::int64_t rest = msecs % MSecsPerDay;
  // -64,800,000 starts as day 0 and rest -64,800,000, becomes day -1 and rest 21,600,000, and
  // returns as -1.25.
  if (rest < 0) { // floor to the day, then count the time away from zero
    days -= 1;
    rest += MSecsPerDay;
  }
  return MSecsToDateTime(days < 0 ? days * MSecsPerDay - rest : days * MSecsPerDay + rest);
}

TDateTime IncMilliSeconds(TDateTime value, std::int64_t msecs) {
  return MSecsToDateTime(DateTimeToMSecs(value) + msecs);
}

DateTimeParts DecodeDateTime(TDateTime value) {
  const std::int64_t total = DateTimeToMSecs(value);
  const std::int64_t days = total / MSecsPerDay; // truncates toward zero: the day part
  std::int64_t ms = total % MSecsPerDay;
  // The sign belongs to the day; the time of day is its magnitude.
  if (ms < 0) ms = -ms;
  DateTimeParts p;
  const year_month_day ymd = CivilFromDays(days);
  p.year = int(ymd.year());
  p.month = int(unsigned(ymd.month()));
  p.day = int(unsigned(ymd.day()));
  p.msec = int(ms % 1000);
  ms /= 1000;
  p.second = int(ms % 60);
  ms /= 60;
  p.minute = int(ms % 60);
  // Needs no remainder, as ms began below one day.
  p.hour = int(ms / 60);
  return p;
}

TDateTime Now() { return FromQDateTime(QDateTime::currentDateTime()); }

QDateTime ToQDateTime(TDateTime value) {
  const DateTimeParts p = DecodeDateTime(value);
  return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.msec),
                   Qt::UTC);
}

TDateTime FromQDateTime(const QDateTime &value) {
  const QDate d = value.date();
  const QTime t = value.time();
  TDateTime out = 0;
  // An invalid QDateTime fails to encode and leaves out at 0, the same value as 1899-12-30 00:00.
  TryEncodeDateTime({d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()}, out);
  return out;
}

QString FormatDateTime(const QString &pattern, TDateTime value, bool localeSeparators) {
  QString p = pattern;
  if (localeSeparators) {
    // Quote the separators so that Qt takes them as literal text.
    QString quoted;
    // With '.' as time separator, hh:mm becomes hh'.'mm.
    for (QChar c : p) {
      if (c == ':') quoted += "'" + LocaleTimeSeparator() + "'";
      else if (c == '/') quoted += "'" + LocaleDateSeparator() + "'";
      else quoted += c;
    }
    p = quoted;
  }
  return ToQDateTime(value).toString(p);
}

QString DateTimeFieldText(TDateTime value) {
  // The slashes are placeholders that the locale's date separator replaces.
  return FormatDateTime(QStringLiteral("dd/MM/yyyy hh:mm:ss"), value, true);
}
