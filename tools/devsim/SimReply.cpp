/*
 * Builds, stores and parses the plans for how a device replies to a request. Each factory starts
 * from a default SimReply, which is the normal answer, and changes just the fields its fault
 * needs. SimReplyPlans keeps queued and standing plans and picks one per request in next(). The
 * parsers turn a fault's text into a call of the matching factory, or into nullopt when any part
 * of it doesn't fit.
 */
#include "tools/devsim/SimReply.h"

#include "platform/core/SaturatedInt.h"
#include "tools/devsim/SimDevice.h"

#include <algorithm>
#include <charconv>

SimReply SimReply::NoAnswer() {
  SimReply reply;
  reply.mode = SimAnswerMode::None;
  return reply;
}

SimReply SimReply::Delayed(Micros delay) {
  SimReply reply;
  reply.delay = delay;
  return reply;
}

SimReply SimReply::StallMidFrame(int sentBytes, std::optional<Micros> resumeAfter) {
  SimReply reply;
  reply.mode = SimAnswerMode::Stall;
  reply.stallAfter = sentBytes;
  reply.resumeAfter = resumeAfter;
  return reply;
}

SimReply SimReply::WrongChecksum() {
  SimReply reply;
  reply.mode = SimAnswerMode::WrongChecksum;
  return reply;
}

SimReply SimReply::DeviceError(std::uint8_t code) {
  SimReply reply;
  reply.mode = SimAnswerMode::DeviceError;
  reply.errorCode = code;
  return reply;
}

SimReply SimReply::StrayBytes(std::vector<std::uint8_t> bytes) {
  SimReply reply;
  reply.before = std::move(bytes);
  return reply;
}

// The mode stays Normal, so the real answer still follows this frame.
SimReply SimReply::UnrelatedFrame(std::vector<std::uint8_t> payload) {
  if (payload.empty()) payload = LiveReadingPayload(0, {0x08, 0x03, 0x05, 0x14, 0x07, 0x09}, 123);
  SimReply reply;
  reply.before = WireFrame(payload);
  return reply;
}

// A length of 0 sends nothing at all, and 1 sends the C0 alone.
SimReply SimReply::UnclosedFrame(std::size_t length) {
  SimReply reply;
  reply.mode = SimAnswerMode::None;
  reply.before.assign(length, 0x55);
  if (length > 0) reply.before[0] = 0xC0;
  if (length > 1) reply.before[1] = 0x00;
  return reply;
}

SimReply SimReply::FrameTail(std::size_t length) {
  SimReply reply;
  // At least one byte is needed, because back() on an empty vector is undefined. A length of 2
  // gives 55 C0.
  reply.before.assign(std::max<std::size_t>(1, length), 0x55);
  reply.before.back() = 0xC0;
  return reply;
}

SimReply SimReply::AppliedButLost() {
  SimReply reply;
  reply.mode = SimAnswerMode::Lost;
  return reply;
}

void SimReplyPlans::queue(const SimReply &reply, int times, std::optional<std::uint8_t> command) {
  // Each copy serves one request; a count of zero or less queues nothing.
  for (int i = 0; i < times; ++i) queued_.push_back({reply, command});
}

void SimReplyPlans::setFor(const SimReply &reply, TimePoint until, std::optional<std::uint8_t> command) {
  // Dropping the plan with the same aim first leaves at most one standing plan per command and one
  // for any request.
  std::erase_if(standing_, [&](const Standing &s) { return s.command == command; });
  standing_.push_back({reply, command, until});
}

void SimReplyPlans::clear() {
  queued_.clear();
  standing_.clear();
}

// Each store is searched twice, first for plans aimed at this command and then for those without a
// command. With a general plan A queued before a plan B for 1F, a 1F request gets B and the next
// one gets A.
SimReply SimReplyPlans::next(std::uint8_t command, TimePoint at) {
  for (const bool aimed : {true, false}) {
    const auto found = std::find_if(queued_.begin(), queued_.end(), [&](const Queued &q) {
      return aimed ? q.command == command : !q.command;
    });
    if (found != queued_.end()) {
      // The plan is moved out first, because erasing invalidates the iterator.
      SimReply reply = std::move(found->reply);
      queued_.erase(found);
      return reply;
    }
  }
  // A standing plan isn't used up; it stops applying at the moment `until` itself, and an expired
  // one is skipped here rather than removed.
  for (const bool aimed : {true, false})
    for (const Standing &s : standing_)
      if ((aimed ? s.command == command : !s.command) && at < s.until) return s.reply;
  return {};
}

namespace {
// Succeeds only when the whole text is a number: empty text, trailing characters as in "12x" and
// values beyond a long all fail.
bool ParseNumber(const std::string &text, long &value) {
  const char *end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && p == end;
}

// A fault's numbers may be any long: a pause is held at the longest one a plan holds.
std::chrono::milliseconds PauseOf(long ms) { return std::min(std::chrono::milliseconds(ms), SimReply::LongestPause); }

// Returns at least one part, so the caller can read parts[0] even for empty text. Empty parts are
// kept: "stall:" gives "stall" and an empty string.
std::vector<std::string> SplitColons(const std::string &text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = text.find(':', start);
    parts.push_back(text.substr(start, colon - start));
    if (colon == std::string::npos) return parts;
    start = colon + 1;
  }
}
} // namespace

// "stall:10:500" becomes the name stall with the arguments 10 and 500: ten bytes of the frame,
// then the rest after 500 ms. A known name with the wrong number of arguments falls through to
// nullopt.
std::optional<SimReply> ParseSimReply(const std::string &text) {
  const auto parts = SplitColons(text);
  const std::string &name = parts[0];
  std::vector<long> args;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    long value = 0;
    // Since negative numbers are refused, the -1 that means half a frame can be had only by
    // leaving the byte count out.
    if (!ParseNumber(parts[i], value) || value < 0) return std::nullopt;
    args.push_back(value);
  }
  auto arg = [&](std::size_t i, long fallback) { return i < args.size() ? args[i] : fallback; };

  if (name == "answer" && args.empty()) return SimReply::Answer();
  if (name == "no-answer" && args.empty()) return SimReply::NoAnswer();
  // PauseOf limits the value while it is still in milliseconds, so the conversion to microseconds
  // can't overflow.
  if (name == "delay" && args.size() == 1) return SimReply::Delayed(PauseOf(args[0]));
  if (name == "stall" && args.size() <= 2) {
    std::optional<SimReply::Micros> resume;
    if (args.size() == 2) resume = PauseOf(args[1]);
    return SimReply::StallMidFrame(SaturatedInt(arg(0, -1)), resume);
  }
  if (name == "bad-checksum" && args.empty()) return SimReply::WrongChecksum();
  // Without the limit the cast would wrap, turning code 256 into 0.
  if (name == "device-error" && args.size() == 1 && args[0] <= 0xFF)
    return SimReply::DeviceError(std::uint8_t(args[0]));
  // A count of 0 is accepted and leaves a plain normal answer.
  if (name == "stray" && args.size() <= 1 && arg(0, 1) <= 4096)
    return SimReply::StrayBytes(std::vector<std::uint8_t>(std::size_t(arg(0, 1)), 0x55));
  if (name == "live-frame" && args.empty()) return SimReply::UnrelatedFrame();
  if (name == "unclosed" && args.size() <= 1 && arg(0, 2100) <= 65536)
    return SimReply::UnclosedFrame(std::size_t(arg(0, 2100)));
  if (name == "tail" && args.size() <= 1 && arg(0, 2) >= 1 && arg(0, 2) <= 4096)
    return SimReply::FrameTail(std::size_t(arg(0, 2)));
  if (name == "lost" && args.empty()) return SimReply::AppliedButLost();
  return std::nullopt;
}

std::optional<SimFault> ParseSimFault(const std::string &text) {
  const std::size_t at = text.find('@');
  // Without an '@' the position is npos, and substr returns the whole text.
  const auto reply = ParseSimReply(text.substr(0, at));
  if (!reply) return std::nullopt;
  if (at == std::string::npos) return SimFault{*reply, std::nullopt};
  const std::string code = text.substr(at + 1);
  unsigned value = 0;
  const char *end = code.data() + code.size();
  auto [p, ec] = std::from_chars(code.data(), end, value, 16);
  // One or two hex digits fit a byte. A 0x prefix is refused, since from_chars doesn't take one
  // and stops at the x.
  if (code.empty() || code.size() > 2 || ec != std::errc() || p != end) return std::nullopt;
  return SimFault{*reply, std::uint8_t(value)};
}
