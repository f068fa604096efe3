#pragma once
// A simulated device on a pseudo-terminal published as COMn: the far end of a serial
// port for tests and for running the programs by hand (tools/devsim/main.cpp).
//
// One thread per simulator polls the pty master and the simulator's own wake event,
// decodes request frames with the programs' codec, records them, asks the handler of
// the command for an answer and sends it, paced like a real line when a baud rate is
// set. While live readings are on, or a stream of frames runs, it sends them on its own
// as whole frames, ahead of answers that have not started. Answers go out one after
// another in the order of the requests. Faults are
// plans (SimReply) queued for the next requests or set for a stretch of time.
//
// Every public member may be called from any thread. Handlers run on the simulator's
// thread with its lock held: they may change the state they are given but must not
// call the simulator (the request observer may).

#include "tools/devsim/PtyPort.h"
#include "tools/devsim/SimDevice.h"
#include "tools/devsim/SimReply.h"
#include "tools/devsim/SimRequestCollector.h"
#include "tools/devsim/SimResponder.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct termios;

struct SimOptions {
  int baud = 0;            // pace the output as on a line at this rate, 8N2; 0: no pacing
  bool packetMode = true;  // notice the program's flushes (pty packet mode)
};

struct SimCounters {
  std::uint64_t bytesReceived = 0;  // data bytes read from the program
  std::uint64_t bytesSent = 0;
  std::uint64_t strayBytes = 0;     // received outside a frame
  std::uint64_t flushes = 0;        // flushes of the port seen in packet mode
};

class DeviceSimulator {
public:
  using Clock = std::chrono::steady_clock;

  DeviceSimulator(const QString &folder, int portNumber, SimDeviceState state = {}, SimOptions options = {});
  // Stops the thread, removes the COMn entry and closes the pty.
  ~DeviceSimulator();
  DeviceSimulator(const DeviceSimulator &) = delete;
  DeviceSimulator &operator=(const DeviceSimulator &) = delete;

  bool isValid();
  QString portName() const { return portName_; }  // "COMn"
  QString linkPath() const { return linkPath_; }  // folder/COMn
  QString slavePath();                            // changes with reopen()

  // The device.
  SimDeviceState state() const;
  void updateState(const std::function<void(SimDeviceState &)> &change);
  void setHandler(std::uint8_t command, SimHandler handler);  // an empty handler: no answer
  void setEcho(std::uint8_t command, std::vector<std::uint8_t> data);

  // Faults. Queued plans are used first, one per request (those aimed at the request's
  // command before the others); then a plan set for a stretch of time; otherwise the
  // device answers normally.
  void queueReply(const SimReply &reply, int times = 1);
  void queueReplyTo(std::uint8_t command, const SimReply &reply, int times = 1);
  void setReplyFor(const SimReply &reply, std::chrono::milliseconds duration,
                   std::optional<std::uint8_t> command = std::nullopt);
  void clearReplies();

  // A stream of frames sent on its own while requests are answered (SimDeviceState's
  // streamEvery and streamPayload): whole frames, each going ahead of an answer that
  // has not started. A period of 0 stops it.
  void setStream(std::chrono::milliseconds every, std::vector<std::uint8_t> payload = {});

  // Bytes the device sends on its own, after what is already queued.
  void sendRaw(std::vector<std::uint8_t> bytes);
  void sendFrame(const std::vector<std::uint8_t> &payload);
  // Pieces sent one after another, each `gap` after the end of the one before, as a
  // frame split across the program's receive events.
  void sendInPieces(std::vector<std::vector<std::uint8_t>> pieces, std::chrono::milliseconds gap);

  // Pacing: 11 bit times per byte (start, 8 data, 2 stop bits); 0 turns it off.
  static constexpr int BitsPerByte = 11;
  void setBaud(int baud);
  // How long `bytes` take on the line, and how many have fully arrived within a span.
  static std::chrono::nanoseconds WireTime(std::size_t bytes, int baud);
  static std::size_t BytesOnWireWithin(std::chrono::nanoseconds span, int baud);

  // The port, as a user pulling and plugging an adapter would change it.
  void unpublish();  // COMn leaves the list; the pty stays open
  void publish();
  void hangUp();     // the pty goes: the program's open port fails; queued output is lost
  bool reopen();     // a new pty under the same COMn
  // The line settings the program has made on its end, as the master sees them.
  bool lineSettings(termios &settings);

  // What the device received, in order.
  std::vector<SimRequest> requests() const;
  std::size_t requestCount() const;
  bool waitForRequests(std::size_t count, std::chrono::milliseconds limit) const;
  void clearRequests();
  // Waits until everything queued for sending has been written.
  bool waitForOutputIdle(std::chrono::milliseconds limit) const;
  SimCounters counters() const;
  // CPU time the simulator's thread has used so far.
  std::chrono::nanoseconds threadCpuTime() const;

  // Called on the simulator's thread for every request, after it is recorded and its
  // reply queued, without the lock: it may call the simulator, e.g. to hang up.
  void setRequestObserver(std::function<void(const SimRequest &)> observer);

private:
  struct OutChunk {
    std::vector<std::uint8_t> bytes;
    Clock::time_point notBefore;       // used unless afterPrevious
    std::chrono::nanoseconds gap{0};   // pause after the previous chunk, when afterPrevious
    bool afterPrevious = false;
    bool started = false;
    Clock::time_point start;
    int baud = 0;
    std::size_t sent = 0;
  };

  void run();
  void runOnThread(const std::function<void()> &task);
  void runTasks();
  void wake();
  void readFromPort();
  void onRequest(SimRequest request);
  void queueReplyLocked(const SimReply &plan, const SimRequest &request);
  std::optional<Clock::time_point> pumpOutput();
  std::optional<Clock::time_point> pumpOwnFrames();
  void insertOwnFrameLocked(std::vector<std::vector<std::uint8_t>> pieces, Clock::time_point now);
  void enablePacketMode();

  const QString portName_;
  const QString linkPath_;
  const bool packetMode_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  SimDeviceState state_;
  SimHandlerTable handlers_;
  SimReplyPlans plans_;
  std::vector<SimRequest> requests_;
  SimCounters counters_;
  int baud_ = 0;
  std::deque<OutChunk> output_;
  Clock::time_point lineFreeAt_{};
  std::optional<Clock::time_point> nextLiveAt_;    // while live readings are on
  std::optional<Clock::time_point> nextStreamAt_;  // while the stream runs
  struct OwnStreamDue {
    std::chrono::milliseconds every{0};  // the period the due time was reckoned with
    std::optional<Clock::time_point> at;
  };
  std::map<std::uint8_t, OwnStreamDue> ownStreamsDue_; // SimDeviceState::ownStreams
  bool outputBlocked_ = false;
  std::deque<std::function<void()>> tasks_;
  std::uint64_t tasksQueued_ = 0;
  std::uint64_t tasksDone_ = 0;
  std::function<void(const SimRequest &)> observer_;

  // The simulator's thread only (after construction).
  PtyPort port_;
  std::unique_ptr<SimRequestCollector> collector_;
  bool flushSeen_ = false;

  int wakeFd_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
