#pragma once
// Sums of ints read from outside (an INI file, a device) that may hold any int: a sum
// beyond the int range is held at its end rather than overflowing, so that a check on
// the result (a window off the screen, say) still sees a value beyond every limit.

#include <algorithm>
#include <cstdint>
#include <limits>

constexpr int SaturatedInt(std::int64_t value) {
  return int(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

constexpr int SaturatedSum(int a, int b) { return SaturatedInt(std::int64_t(a) + b); }

constexpr int SaturatedDifference(int a, int b) { return SaturatedInt(std::int64_t(a) - b); }
