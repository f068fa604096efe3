#pragma once
// Requests as the programs frame them, for the simulator's tests.

#include "tools/devsim/SimDevice.h"

#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

inline Bytes RequestPayload(std::uint8_t command, std::uint32_t number = 0, const Bytes &data = {}) {
  return AnswerPayload(SimAnswer{command, data}, number);  // requests share the answers' layout
}

inline Bytes RequestFrame(std::uint8_t command, std::uint32_t number = 0, const Bytes &data = {}) {
  return WireFrame(RequestPayload(command, number, data));
}
