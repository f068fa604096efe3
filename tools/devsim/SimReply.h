#pragma once
// How the device replies to one request: on time and whole by default, or with one of
// the faults a real line and device show. A plan is queued for the next requests or
// set for a stretch of time (DeviceSimulator); the factories give the usual faults and
// their fields can be combined (stray bytes and then no answer, a delayed stall ...).

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class SimAnswerMode {
  Normal,         // the handler's answer
  None,           // nothing after the bytes before it
  Stall,          // part of the answer frame, then silence (or the rest, later)
  WrongChecksum,  // the answer with its checksum byte off by one
  DeviceError,    // command | 0x40 and the error code as data byte 0
};

struct SimReply {
  using Micros = std::chrono::microseconds;

  Micros delay{0};                       // from the request's end to the first byte
  std::vector<std::uint8_t> before;      // raw bytes ahead of the answer
  Micros gapAfterBefore{0};
  SimAnswerMode mode = SimAnswerMode::Normal;
  std::uint8_t errorCode = 0;            // DeviceError
  int stallAfter = -1;                   // Stall: frame bytes sent; -1 half of them
  std::optional<Micros> resumeAfter;     // Stall: the rest after this pause; none: never

  static SimReply Answer() { return {}; }
  static SimReply NoAnswer();
  static SimReply Delayed(Micros delay);
  static SimReply StallMidFrame(int sentBytes = -1, std::optional<Micros> resumeAfter = std::nullopt);
  static SimReply WrongChecksum();
  static SimReply DeviceError(std::uint8_t code);
  static SimReply StrayBytes(std::vector<std::uint8_t> bytes);
  // A frame that is not the answer, by default a live reading (command 0x0A).
  static SimReply UnrelatedFrame(std::vector<std::uint8_t> payload = {});
  // An opened frame of `length` bytes (C0 00 and filler) that never closes; no answer.
  static SimReply UnclosedFrame(std::size_t length = 2100);
};

// Parses a fault as the command-line tool names it:
//   answer | no-answer | delay:MS | stall[:BYTES[:RESUME_MS]] | bad-checksum |
//   device-error:CODE | stray[:COUNT] | live-frame | unclosed[:LENGTH]
std::optional<SimReply> ParseSimReply(const std::string &text);
