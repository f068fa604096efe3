#pragma once
// Numbers read from outside (an INI file, a device, a tool's arguments) may be any
// value of their type: a sum of such ints, or a wider number, beyond the int range is
// held at its end rather than overflowing or wrapping, so that a check on the result
// (a window off the screen, say) still sees a value beyond every limit.

#include <algorithm>
#include <cstdint>
#include <limits>

constexpr int SaturatedInt(std::int64_t value) {
  return int(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

constexpr int SaturatedSum(int a, int b) { return SaturatedInt(std::int64_t(a) + b); }

constexpr int SaturatedDifference(int a, int b) { return SaturatedInt(std::int64_t(a) - b); }
