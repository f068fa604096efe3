/*
 * Checks how typed text is parsed into whole and decimal numbers. Two helpers fold the bool result
 * and the output argument of TextToInt and TextToFloat into an optional, so that a table row holds
 * either a value or nullopt for refused text.
 */
#include "platform/core/NumberText.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace {
std::optional<int> Int(const QString &text) {
  // No case expects -7, so a parser that reports success without setting the value fails the test.
  int value = -7;
  return TextToInt(text, value) ? std::optional<int>(value) : std::nullopt;
}

std::optional<double> Float(const QString &text, QChar separator = u',') {
  double value = -7;
  return TextToFloat(text, separator, value) ? std::optional<double>(value) : std::nullopt;
}
} // namespace

TEST(NumberText, WholeNumbers) {
  // Both ends of the int range pass and one step beyond either is refused. The lowest is written
  // as a difference because 2147483648 does not fit an int.
  const std::vector<std::pair<QString, std::optional<int>>> cases = {
      {"0", 0},
      {"15", 15},
      {"-3", -3},
      {"+4", 4},
      {"  12 ", 12},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"1-2", std::nullopt},
      {"1 2", std::nullopt},
      {"1,5", std::nullopt},
      {"abc", std::nullopt},
      {"٣", std::nullopt}, // a digit of another script
  };
  for (const auto &[text, expected] : cases) EXPECT_EQ(Int(text), expected) << text.toStdString();
}

TEST(NumberText, DecimalNumbersWithTheLocaleSeparator) {
  const std::vector<std::pair<QString, std::optional<double>>> cases = {
      {"12,5", 12.5},
      {"12,", 12.0}, // while the user is still typing
      {",5", 0.5},
      {"5000,0", 5000.0},
      {" 7 ", 7.0},
      {"-1,25", -1.25},
      {"1E3", 1000.0},
      {"1,5e-1", 0.15},
      {"", std::nullopt},
      {",", std::nullopt},
      {"1,2,3", std::nullopt},
      {"12.5", std::nullopt}, // not this locale's separator
      {"1e", std::nullopt},
      {"e5", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
      {"1 000", std::nullopt},
  };
  for (const auto &[text, expected] : cases) EXPECT_EQ(Float(text), expected) << text.toStdString();
  EXPECT_EQ(Float("12.5", u'.'), 12.5);
  EXPECT_EQ(Float("12,5", u'.'), std::nullopt);
}

// The largest double is about 1.8e308. Unlike a whole number out of range, this text is accepted,
// so callers must be ready for infinity.
TEST(NumberText, ADecimalNumberTooLargeForADoubleIsInfinity) {
  const std::optional<double> huge = Float("1e400");
  ASSERT_TRUE(huge.has_value());
  EXPECT_TRUE(std::isinf(*huge) && *huge > 0);
}
