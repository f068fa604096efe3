/*
 * Checks dates held as a count of days: encoding and decoding, refusal of impossible parts,
 * millisecond arithmetic and text output, then number formats under the default locale. Most tests
 * encode known parts first and compare the result with a fixed count, the decoded parts or the
 * formatted text.
 */
#include "platform/core/DateTime.h"
#include "platform/core/LocaleFormat.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(DateTime, EncodesTheClassLibraryDayCount) {
  struct Case { int y, m, d; double days; };
  // Day zero is 30 December 1899, so 31 December is 1 and 1 January 1900 is 2.
  const Case cases[] = {
      {1899, 12, 30, 0}, {1900, 1, 1, 2}, {2000, 1, 1, 36526}, {2002, 1, 1, 37257}, {2099, 12, 31, 73050},
  };
  for (const Case &c : cases) {
    // Starts at a value no case expects, so the day-zero case passes only if the call writes its
    // result.
    TDateTime t = -1;
    ASSERT_TRUE(TryEncodeDate(c.y, c.m, c.d, t)) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(t, c.days) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST(DateTime, RefusesPartsThatFormNoDateOrTime) {
  // A refused call must leave its output untouched: 42 has to survive all seven refusals, and is
  // checked before the first success overwrites it.
  TDateTime t = 42;
  EXPECT_FALSE(TryEncodeDate(2009, 2, 29, t));
  EXPECT_FALSE(TryEncodeDate(2007, 4, 31, t));
  EXPECT_FALSE(TryEncodeDate(2007, 13, 1, t));
  EXPECT_FALSE(TryEncodeDate(2007, 0, 1, t));
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, t));
  EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0, t));
  EXPECT_FALSE(TryEncodeTime(0, 0, 0, 1000, t));
  EXPECT_EQ(t, 42);
  EXPECT_TRUE(TryEncodeDate(2008, 2, 29, t));
  // 2000 divides by 400 and is a leap year; 1900 divides only by 100 and is not.
  EXPECT_TRUE(TryEncodeDate(2000, 2, 29, t));
  EXPECT_FALSE(TryEncodeDate(1900, 2, 29, t));
}

TEST(DateTime, DecodesToTheMillisecondAndRoundTrips) {
  DateTimeParts p{2007, 5, 15, 12, 34, 56, 789};
  TDateTime t = 0;
  ASSERT_TRUE(TryEncodeDateTime(p, t));
  const DateTimeParts back = DecodeDateTime(t);
  EXPECT_EQ(back.year, 2007);
  EXPECT_EQ(back.month, 5);
  EXPECT_EQ(back.day, 15);
  EXPECT_EQ(back.hour, 12);
  EXPECT_EQ(back.minute, 34);
  EXPECT_EQ(back.second, 56);
  EXPECT_EQ(back.msec, 789);
  // The last millisecond of a day stays in that day.
  ASSERT_TRUE(TryEncodeDateTime({2099, 12, 31, 23, 59, 59, 999}, t));
  EXPECT_EQ(DecodeDateTime(t).day, 31);
  EXPECT_EQ(DecodeDateTime(t).msec, 999);
}

TEST(DateTime, MillisecondStepsDoNotDrift) {
  TDateTime start = 0;
  ASSERT_TRUE(TryEncodeDateTime({2007, 5, 15, 12, 0, 0, 0}, start));
  TDateTime t = start;
  // A second is no exact binary fraction of a day, so plain additions would pile up rounding
  // errors. 100000 s are 1 day 3 h 46 min 40 s, which leads from noon on the 15th to 15:46:40 on
  // the 16th.
  for (int i = 0; i < 100000; ++i) t = IncMilliSeconds(t, 1000);
  EXPECT_EQ(DateTimeToMSecs(t) - DateTimeToMSecs(start), 100000LL * 1000);
  EXPECT_EQ(FormatDateTime("dd.MM.yy hh:mm:ss", t), "16.05.07 15:46:40");
}

TEST(DateTime, LinearMillisecondsRunStraightThroughDayZero) {
  struct Case { DateTimeParts parts; std::int64_t msecs; };
  // Before day zero the count still rises with the clock: 6:00 on 29 December is 18 hours short of
  // it, -18 * 3,600,000 = -64,800,000, and 18:00 is 6 hours short, -21,600,000.
  const Case cases[] = {
      {{1899, 12, 30, 0, 0, 0, 0}, 0},
      {{1899, 12, 30, 6, 0, 0, 0}, 21'600'000},
      {{1899, 12, 29, 6, 0, 0, 0}, -64'800'000},
      {{1899, 12, 29, 18, 0, 0, 0}, -21'600'000},
      {{1, 1, 1, 0, 0, 0, 1}, -693'593LL * MSecsPerDay + 1},
      {{2002, 1, 1, 23, 36, 53, 0}, 3'219'089'813'000},
  };
  for (const Case &c : cases) {
    TDateTime t = 0;
    ASSERT_TRUE(TryEncodeDateTime(c.parts, t));
    EXPECT_EQ(DateTimeToLinearMSecs(t), c.msecs) << c.parts.year << " " << c.parts.hour;
    EXPECT_EQ(LinearMSecsToDateTime(c.msecs), t) << c.parts.year << " " << c.parts.hour;
  }
}

TEST(DateTime, GarbageValuesDecodeWithoutHarm) {
  // Only the hour's range is pinned for these values; formatting them just has to return.
  for (double v : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(), -0.5, -700000.25}) {
    const DateTimeParts p = DecodeDateTime(v);
    EXPECT_GE(p.hour, 0);
    EXPECT_LT(p.hour, 24);
    (void)FormatDateTime("dd.MM.yyyy hh:mm:ss", v);
  }
}

TEST(DateTime, FormatsWithoutAnyTimeZoneShift) {
  // A clock reading inside a daylight-saving change of most zones stays as it is.
  qputenv("TZ", "Europe/Moscow");
  TDateTime t = 0;
  // Moscow clocks jumped from 02:00 to 03:00 that night, so a conversion through local time could
  // not keep 02:30.
  ASSERT_TRUE(TryEncodeDateTime({2010, 3, 28, 2, 30, 0, 0}, t));
  EXPECT_EQ(FormatDateTime("dd.MM.yyyy hh:mm:ss", t), "28.03.2010 02:30:00");
  qunsetenv("TZ");
}

TEST(LocaleFormat, FollowsTheDefaultLocale) {
  // A default-constructed QLocale takes the current default, which the last line puts back for
  // later tests.
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  EXPECT_EQ(LocaleDecimalSeparator(), QChar(','));
  EXPECT_EQ(LocaleDateSeparator(), ".");
  EXPECT_EQ(LocaleTimeSeparator(), ":");
  EXPECT_EQ(FormatFixed(123.4, 1), "123,4");
  EXPECT_EQ(FormatFixed(0, 1), "0,0");
  EXPECT_EQ(FormatGeneral(12.5), "12,5");
  EXPECT_EQ(FormatGeneral(0), "0");
  EXPECT_EQ(FormatGeneral(513), "513");
  EXPECT_EQ(FormatGeneral(0.1), "0,1");
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(FormatFixed(-20, 1), "-20.0");
  QLocale::setDefault(saved);
}
