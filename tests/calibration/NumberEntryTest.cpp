// The number fields: which keys they take, the pressure limit's longest leading
// number, and the point dialog's tenths, field limit and up-down position.
#include "calibration/core/NumberEntry.h"
#include "calibration/core/PointValue.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace calibration;

// Checks number entry from the single key up to whole texts: the key filter, the lenient reading
// of the pressure limit, and the point dialog's conversions between values, tenths and up-down
// positions. The decimal separator is passed in for keys and for reading text, but TextForPosition
// takes it from the default locale.
TEST(NumberKeys, DigitsBackspaceAndTheLocalesSeparatorPass) {
  for (QChar key : QString("0123456789\b,")) EXPECT_TRUE(NumberKeyPasses(key, u',')) << int(key.unicode());
  for (QChar key : QString(".-+e ab\t")) EXPECT_FALSE(NumberKeyPasses(key, u',')) << int(key.unicode());
  EXPECT_TRUE(NumberKeyPasses(u'.', u'.'));
  EXPECT_FALSE(NumberKeyPasses(u',', u'.'));
}

// Reading stops at the first character that cannot continue the number, so with a comma as
// separator "1.6" gives 1, and "x2" gives 0 because no number leads it.
TEST(LimitPressText, TheLongestLeadingNumberCounts) {
  const struct {
    const char *text;
    double value;
  } cases[] = {
      {"", 0},       {"2,5", 2.5},  {"16", 16},     {",5", 0.5},     {"12,", 12},   {",", 0},
      {"2,5,3", 2.5}, {"2,5x", 2.5}, {"x2", 0},      {"1.6", 1},      {"007,50", 7.5}, {"-3", 0},
  };
  for (const auto &c : cases) EXPECT_DOUBLE_EQ(LimitPressFromText(c.text, u','), c.value) << c.text;
  EXPECT_DOUBLE_EQ(LimitPressFromText("1.6", u'.'), 1.6);
}

// 12.35 gives 123.5 and then 123.51, cut to 123; nothing is rounded up, so 0.29 gives 2.
TEST(PointTenths, TheIntegerPartOfTenTimesThePlusAHundredth) {
  const struct {
    double value;
    long long tenths;
  } cases[] = {{12.3, 123}, {12.35, 123}, {0.1, 1}, {0.0, 0}, {25.0, 250}, {3276.7, 32767}, {3276.8, 32768},
               {4000.0, 40000}, {0.29, 2}};
  for (const auto &c : cases) EXPECT_EQ(LoadTenths(c.value), c.tenths) << c.value;
  EXPECT_TRUE(LoadFitsField(3276.7));
  EXPECT_FALSE(LoadFitsField(3276.8));
  // Ten times this value is beyond long long as well, so the limit check cannot rely on a
  // converted integer.
  EXPECT_FALSE(LoadFitsField(1e300));
  EXPECT_TRUE(LoadFitsField(-3276.8));
  EXPECT_FALSE(LoadFitsField(-3277.0));
  EXPECT_FALSE(LoadFitsField(-1e300));
}

// Stricter than the pressure limit: "1,2,3" is no number here and keeps the old position. Empty
// text counts as 0, and results are held within 0 to 32767.
TEST(PointPosition, FollowsTheTextClampedAndKeptWhenTheTextIsNoNumber) {
  const struct {
    const char *text;
    int keep, position;
  } cases[] = {
      {"", 55, 0},        {"12,3", 0, 123}, {"4000", 0, 32767}, {"3276,7", 0, 32767},
      {",", 77, 77},      {"1,2,3", 77, 77}, {"0,05", 9, 0},     {"12,", 0, 120},
      {"-5", 77, 0},      {"1e2", 0, 1000}, {"12.3", 77, 77},   {"x", 77, 77},
  };
  for (const auto &c : cases) EXPECT_EQ(PositionForText(c.text, u',', c.keep), c.position) << c.text;
}

TEST(PointPosition, TextShowsOneDecimalOfASigned16BitPosition) {
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  EXPECT_EQ(TextForPosition(124), "12,4");
  EXPECT_EQ(TextForPosition(0), "0,0");
  EXPECT_EQ(TextForPosition(32767), "3276,7");
  // 40000 - 65536 = -25536 tenths.
  EXPECT_EQ(TextForPosition(40000), "-2553,6"); // as a signed 16-bit number
  // The default locale is shared by the whole process, so it is set back for the tests that
  // follow.
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(TextForPosition(124), "12.4");
}
