// The values of the device parameters window: the clock to write from two pickers,
// the clock text and the load limit text.
#include "devicelink/core/ParamValues.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {
TDateTime At(int year, int month, int day, int hour, int minute, int second, int msec = 0) {
  TDateTime value = 0;
  // A date that cannot be encoded fails the test but lets it go on.
  EXPECT_TRUE(TryEncodeDateTime({year, month, day, hour, minute, second, msec}, value));
  return value;
}

class ParamValues : public ::testing::Test {
protected:
  // The default locale holds for the whole process, so it is set to C again after each test.
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(ParamValues, TheDateOfOnePickerWithTheTimeOfTheOther) {
  const TDateTime want = At(2024, 3, 5, 13, 45, 10);
  struct Case {
    TDateTime datePicker, timePicker;
  } const cases[] = {
      {At(2024, 3, 5, 8, 0, 0), At(2000, 1, 1, 13, 45, 10)},
      {At(2024, 3, 5, 23, 59, 59, 999), At(2031, 12, 31, 13, 45, 10)},
      {At(2024, 3, 5, 0, 0, 0), At(1899, 12, 30, 13, 45, 10)},  // a time picker on day 0
      {At(2024, 3, 5, 13, 45, 10), At(1850, 6, 1, 13, 45, 10)}, // ... or before it
  };
  // The comparison is exact, and the day of the time picker must leave no trace, not even one
  // before day 0.
  for (const Case &c : cases) EXPECT_EQ(PickedDateTime(c.datePicker, c.timePicker), want);
  // The half second comes from the time picker and the day from the other, leap day included.
  EXPECT_EQ(PickedDateTime(At(2024, 2, 29, 1, 2, 3), At(2024, 3, 1, 0, 0, 0, 500)), At(2024, 2, 29, 0, 0, 0, 500));
}

TEST_F(ParamValues, ClockTextIsEmptyForAFailedRead) {
  EXPECT_EQ(DeviceClockText(At(2024, 3, 5, 13, 45, 10)), "05.03.24 13:45:10");
  // Milliseconds are cut, not rounded: .999 must not carry into the new year.
  EXPECT_EQ(DeviceClockText(At(2008, 12, 31, 23, 59, 59, 999)), "31.12.08 23:59:59");
  EXPECT_EQ(DeviceClockText(At(2000, 1, 1, 0, 0, 0)), "01.01.00 00:00:00");
  EXPECT_EQ(DeviceClockText(0), "");
}

// The limit is in tenths of a kilonewton, 1234 for 123.4, and the decimal sign follows the default
// locale.
TEST_F(ParamValues, LimitInKilonewtonsWithOneDecimal) {
  EXPECT_EQ(LoadLimitText(1234), "123,4");
  EXPECT_EQ(LoadLimitText(0), "0,0");
  EXPECT_EQ(LoadLimitText(5), "0,5");
  EXPECT_EQ(LoadLimitText(2000), "200,0");
  EXPECT_EQ(LoadLimitText(-15), "-1,5");
  EXPECT_EQ(LoadLimitText(65535), "6553,5");
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(LoadLimitText(1234), "123.4");
}
} // namespace
