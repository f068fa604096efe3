#pragma once
// Requests as the programs frame them, for the simulator's tests.

#include "tools/devsim/SimDevice.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

inline Bytes RequestPayload(std::uint8_t command, std::uint32_t number = 0, const Bytes &data = {}) {
  return AnswerPayload(SimAnswer{command, data}, number);  // requests share the answers' layout
}

inline Bytes RequestFrame(std::uint8_t command, std::uint32_t number = 0, const Bytes &data = {}) {
  return WireFrame(RequestPayload(command, number, data));
}

// What one table of handlers answers to a request as the programs frame it; a request
// the table leaves unanswered fails the test and gives an empty answer.
inline SimAnswer AskTable(const SimHandlerTable &table, SimDeviceState &state, std::uint8_t command,
                          std::uint32_t number, const Bytes &data) {
  SimRequest request;
  request.payload = RequestPayload(command, number, data);
  request.checksumOk = true;
  const auto answer = table.at(command)(request, state);
  EXPECT_TRUE(answer.has_value());
  return answer.value_or(SimAnswer{});
}
