#pragma once
// A simulated device without a pty, for tests that run the link in memory: the same
// device state, command handlers and reply plans as DeviceSimulator, with the line in
// between kept as a queue of bytes, each stamped with the time it reaches the
// program. The program's side writes and reads at times it names (a test's clock),
// so nothing here sleeps or runs a thread. What the device sends is laid on the line
// when the program looks at it: answers in the order they fall due, a piece of a reply
// after the one before it, and the frames of a stream (SimDeviceState's streamEvery) as
// whole frames ahead of answers not yet started, as on the pty. Live readings are
// such a stream, which 0x04 starts once a test asks for it (sendLiveReadings). Not
// thread-safe: one thread drives it.

#include "tools/devsim/SimDevice.h"
#include "tools/devsim/SimReply.h"
#include "tools/devsim/SimRequestCollector.h"
#include "tools/devsim/SimResponder.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class InMemoryDevice {
public:
  using Clock = std::chrono::steady_clock;

  explicit InMemoryDevice(SimDeviceState state = {});

  // The device.
  SimDeviceState &state() { return state_; }
  void setHandler(std::uint8_t command, SimHandler handler); // an empty handler: no answer
  void setEcho(std::uint8_t command, std::vector<std::uint8_t> data);
  void addHandlers(const SimHandlerTable &handlers);
  // Live readings as the device sends them once asked: 0x04 starts a stream of readings
  // at their period (LiveReadingPeriod), 0x03 stops it; both answer as before.
  void sendLiveReadings();

  // Reply plans, one per request, used before the normal answer; those aimed at a
  // command go before the others for a request of that command.
  void queueReply(const SimReply &reply, int times = 1);
  void queueReplyTo(std::uint8_t command, const SimReply &reply, int times = 1);
  // A plan for every request (of `command`, when given) completed before `until`.
  void setReplyUntil(const SimReply &reply, Clock::time_point until, std::optional<std::uint8_t> command = {});
  void clearReplies() { plans_.clear(); }
  // Answers reach the program as on a line at this rate, 11 bit times per byte (0: at
  // once, after the plan's delay).
  void setBaud(int baud) { baud_ = baud; }
  // Bytes the device sends on its own, reaching the program at `at` (or, paced, from then on).
  void sendRaw(std::vector<std::uint8_t> bytes, Clock::time_point at);
  // A stream of frames from `from` on, one every `every` (0 stops it), the last one
  // before `until`; the payload framed as is, or a live reading when empty.
  void setStream(std::chrono::milliseconds every, std::vector<std::uint8_t> payload, Clock::time_point from,
                 Clock::time_point until = Clock::time_point::max());

  // The program's side of the line.
  void write(std::uint8_t byte, Clock::time_point now);
  // The program emptied its input ring: what had arrived by now is gone; bytes still
  // on their way come later.
  void flush(Clock::time_point now);
  std::size_t available(Clock::time_point now);
  // The next byte that has arrived by now, or 0 when none has.
  std::uint8_t read(Clock::time_point now);

  // What the device received, in order.
  const std::vector<SimRequest> &requests() const { return requests_; }
  std::size_t requestCount() const { return requests_.size(); }
  void clearRequests() { requests_.clear(); }
  // Called for every request once its reply is queued: it may queue a plan for the next.
  void setRequestObserver(std::function<void(const SimRequest &)> observer) { observer_ = std::move(observer); }
  std::uint64_t strayBytes() const { return strayBytes_; }
  // Bytes the device has put on the line so far.
  std::uint64_t bytesSent() const { return bytesSent_; }

private:
  struct Byte {
    Clock::time_point at;
    std::uint8_t value;
  };
  // Bytes waiting to go out: the first piece of a reply at notBefore at the earliest,
  // the others `gap` after the piece before.
  struct Chunk {
    std::vector<std::uint8_t> bytes;
    Clock::time_point notBefore;
    std::chrono::nanoseconds gap{0};
    bool afterPrevious = false;
  };
  void onRequest(const SimRequest &request);
  // Adds the pieces of one reply, in the order replies fall due.
  void enqueue(std::vector<SimReplyPiece> pieces, Clock::time_point notBefore);
  // Lays on the line everything that has started by now.
  void settle(Clock::time_point now);
  // Puts bytes on the line from `start` on, paced when a baud rate is set.
  void place(const std::vector<std::uint8_t> &bytes, Clock::time_point start);
  Clock::time_point StartOf(const Chunk &chunk) const;
  // Notices a stream switched on by a handler or a test.
  void noticeStream(Clock::time_point now);
  // The same for the state's own streams (the converter's and the thermometer's, say),
  // whose frames go out like the stream's, each at its own period: one started or
  // given a new period by a handler or a test sends its next frame a period on.
  void noticeOwnStreams(Clock::time_point now);

  SimDeviceState state_;
  SimHandlerTable handlers_;
  SimReplyPlans plans_;
  int baud_ = 0;
  SimRequestCollector collector_;
  std::vector<SimRequest> requests_;
  std::function<void(const SimRequest &)> observer_;
  std::uint64_t strayBytes_ = 0;
  std::uint64_t bytesSent_ = 0;
  std::deque<Chunk> pending_;
  std::deque<Byte> line_; // in the order they arrive
  Clock::time_point lineFreeAt_{};
  std::optional<Clock::time_point> nextStreamAt_;
  Clock::time_point streamUntil_ = Clock::time_point::max();
  struct OwnStreamDue {
    std::chrono::milliseconds every{0}; // the period the due time was reckoned with
    Clock::time_point at;
  };
  std::map<std::uint8_t, OwnStreamDue> ownStreamsDue_;
};
