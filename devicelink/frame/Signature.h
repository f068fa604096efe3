#pragma once
// The signature a device of ours puts in data bytes 0 to 3 of its identify answer.
// One value for the three programs and the device simulator.

#include <array>
#include <cstdint>

constexpr std::array<std::uint8_t, 4> DeviceSignature{0x4B, 0x4C, 0x56, 0x52};
