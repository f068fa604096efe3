#pragma once
// The in-memory device's line as its tests watch it: requests laid down at a time, and
// the frames that arrive cut out of the bytes, with when they came.

#include "devicelink/frame/Frame.h"
#include "tests/devsim/SimTestSupport.h"
#include "tools/devsim/InMemoryDevice.h"

#include <algorithm>
#include <chrono>
#include <vector>

// The moment the tests' lines start.
inline const InMemoryDevice::Clock::time_point LineStart =
    InMemoryDevice::Clock::time_point(std::chrono::hours(1));

struct ArrivedFrame {
  Bytes payload;                   // decoded, checksum removed
  std::chrono::microseconds first; // arrival of its opening byte, from LineStart
  std::chrono::microseconds last;  // of its closing byte
};

// Looks at the line every `step` from `from` to `to` and cuts what arrives into frames.
inline std::vector<ArrivedFrame> WatchLine(InMemoryDevice &device, std::chrono::microseconds from,
                                           std::chrono::microseconds to, std::chrono::microseconds step) {
  std::vector<ArrivedFrame> frames;
  Bytes raw;
  std::chrono::microseconds first{};
  for (std::chrono::microseconds t = from; t <= to; t += step) {
    while (device.available(LineStart + t) > 0) {
      const std::uint8_t byte = device.read(LineStart + t);
      if (raw.empty()) first = t;
      raw.push_back(byte);
      if (byte != FrameEnd || raw.size() < 2) continue;
      TFrameBuffer in{}, out{};
      in.Length = int(raw.size()) - 1;
      std::copy(raw.begin(), raw.end() - 1, in.Data);
      DecodeFrame(in, out);
      frames.push_back({Bytes(out.Data, out.Data + std::max(0, out.Length - 1)), first, t});
      raw.clear();
    }
  }
  return frames;
}

// Writes a whole frame to the device `at` after the line's start.
inline void SendAt(InMemoryDevice &device, const Bytes &frame, std::chrono::microseconds at) {
  for (std::uint8_t byte : frame) device.write(byte, LineStart + at);
}
