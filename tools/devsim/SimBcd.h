#pragma once
// Two decimal digits in one byte, as the devices keep dates and times.

#include <cstdint>

// A number 0..99 as a BCD byte.
inline std::uint8_t ToBcd(int value) { return std::uint8_t(value / 10 % 10 << 4 | value % 10); }

// A BCD byte as a number, -1 when a digit is above 9.
inline int FromBcd(std::uint8_t byte) {
  const int tens = byte >> 4, units = byte & 0x0F;
  return tens > 9 || units > 9 ? -1 : tens * 10 + units;
}
