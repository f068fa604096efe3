#pragma once
// The few Windows scalar names the ported components are written against.

#include <cstdint>

using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using BYTE = std::uint8_t;

constexpr DWORD INFINITE = 0xFFFFFFFFu; // a wait without limit
