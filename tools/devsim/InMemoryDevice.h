#pragma once
// A simulated device without a pty, for tests that run the link in memory: the same
// device state, command handlers and reply plans as DeviceSimulator, with the line in
// between kept as a queue of bytes, each stamped with the time it reaches the
// program. The program's side writes and reads at times it names (a test's clock),
// so nothing here sleeps or runs a thread. Not thread-safe: one thread drives it.

#include "SimDevice.h"
#include "SimReply.h"
#include "SimRequestCollector.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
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

  // Reply plans, one per request, used before the normal answer.
  void queueReply(const SimReply &reply, int times = 1);
  // Answers reach the program as on a line at this rate, 11 bit times per byte (0: at
  // once, after the plan's delay).
  void setBaud(int baud) { baud_ = baud; }
  // Bytes the device sends on its own, reaching the program at `at` (or, paced, from then on).
  void sendRaw(std::vector<std::uint8_t> bytes, Clock::time_point at);

  // The program's side of the line.
  void write(std::uint8_t byte, Clock::time_point now);
  // The program emptied its input ring: what had arrived by now is gone; bytes still
  // on their way come later.
  void flush(Clock::time_point now);
  std::size_t available(Clock::time_point now) const;
  // The next byte that has arrived by now, or 0 when none has.
  std::uint8_t read(Clock::time_point now);

  // What the device received, in order.
  const std::vector<SimRequest> &requests() const { return requests_; }
  std::size_t requestCount() const { return requests_.size(); }
  void clearRequests() { requests_.clear(); }
  // Called for every request once its reply is queued: it may queue a plan for the next.
  void setRequestObserver(std::function<void(const SimRequest &)> observer) { observer_ = std::move(observer); }
  std::uint64_t strayBytes() const { return strayBytes_; }

private:
  struct Byte {
    Clock::time_point at;
    std::uint8_t value;
  };
  void onRequest(const SimRequest &request);
  // Queues bytes from `start` on, paced when a baud rate is set; returns when the last
  // has arrived.
  Clock::time_point queue(const std::vector<std::uint8_t> &bytes, Clock::time_point start);

  SimDeviceState state_;
  SimHandlerTable handlers_;
  std::deque<SimReply> plans_;
  int baud_ = 0;
  SimRequestCollector collector_;
  std::vector<SimRequest> requests_;
  std::function<void(const SimRequest &)> observer_;
  std::uint64_t strayBytes_ = 0;
  std::deque<Byte> line_; // in the order they arrive
  Clock::time_point lineFreeAt_{};
};
