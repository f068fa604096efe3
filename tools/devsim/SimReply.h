#pragma once
// How the device replies to one request: on time and whole by default, or with one of
// the faults a real line and device show. A plan is queued for the next requests or
// set for a stretch of time (DeviceSimulator); the factories give the usual faults and
// their fields can be combined (stray bytes and then no answer, a delayed stall ...).

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

enum class SimAnswerMode {
  Normal,         // the handler's answer
  None,           // nothing after the bytes before it
  Stall,          // part of the answer frame, then silence (or the rest, later)
  WrongChecksum,  // the answer with its checksum byte off by one
  DeviceError,    // command | 0x40 and the error code as data byte 0
  Lost,           // the command takes effect, but its answer is lost on the way
};

struct SimReply {
  using Micros = std::chrono::microseconds;

  // The longest pause a plan holds: a century, longer than any run, and short enough
  // that a time point of the device's clock moved by two of them stays in range.
  static constexpr std::chrono::milliseconds LongestPause = std::chrono::hours(24 * 365 * 100);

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
  // The end of a frame cut off by the program's flush: `length` bytes, the last one C0,
  // just before the answer.
  static SimReply FrameTail(std::size_t length = 2);
  // The command is carried out (the clock set, a point stored ...) and then nothing
  // comes back, as when the answer is lost on the line.
  static SimReply AppliedButLost();
};

// A plan and the command code it is aimed at (none: any request).
struct SimFault {
  SimReply reply;
  std::optional<std::uint8_t> command;
};

// Parses a fault as the command-line tool names it:
//   answer | no-answer | delay:MS | stall[:BYTES[:RESUME_MS]] | bad-checksum |
//   device-error:CODE | stray[:COUNT] | live-frame | unclosed[:LENGTH] | tail[:LENGTH] | lost
// A pause beyond LongestPause is LongestPause, a byte count beyond an int the largest int.
std::optional<SimReply> ParseSimReply(const std::string &text);
// The same, optionally aimed at one command code in hex: FAULT@CMD (delay:605@1F).
std::optional<SimFault> ParseSimFault(const std::string &text);

// The plans a device holds: queued ones used one per request, first those aimed at the
// request's command, then those for any request; then a plan set for a stretch of time
// (again one aimed at the command first); otherwise the normal answer.
class SimReplyPlans {
public:
  using TimePoint = std::chrono::steady_clock::time_point;

  void queue(const SimReply &reply, int times, std::optional<std::uint8_t> command = std::nullopt);
  void setFor(const SimReply &reply, TimePoint until, std::optional<std::uint8_t> command = std::nullopt);
  void clear();
  // The plan for a request of `command` completed at `at`; a queued one is used up.
  SimReply next(std::uint8_t command, TimePoint at);

private:
  struct Queued {
    SimReply reply;
    std::optional<std::uint8_t> command;
  };
  struct Standing {
    SimReply reply;
    std::optional<std::uint8_t> command;
    TimePoint until;
  };
  std::deque<Queued> queued_;
  std::vector<Standing> standing_;
};
