#pragma once
// Assembles request frames from the bytes the program sends: from a C0 to the next C0.
// A C0 right after an opening C0 opens the frame anew; bytes outside a frame are stray.

#include "tools/devsim/SimDevice.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

class SimRequestCollector {
public:
  using Clock = std::chrono::steady_clock;

  // Returns a complete request, or nothing yet; counts the bytes found outside a frame.
  std::optional<SimRequest> feed(std::uint8_t byte, Clock::time_point now, std::uint64_t &strayBytes);
  void reset() { raw_.clear(); }

private:
  SimRequest decode(Clock::time_point now) const;

  std::vector<std::uint8_t> raw_;
  Clock::time_point firstByteAt_;
};
