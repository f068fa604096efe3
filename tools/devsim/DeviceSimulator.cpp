/*
 * Plays a serial device on the master side of a pseudo-terminal, with one thread that reads
 * requests, queues answers and periodic frames, and writes them at the pace of a real line. Each
 * loop pass in run() does the queued tasks, adds own frames that are due, writes what has fallen
 * due and then sleeps until the next deadline, a wake() or port activity. Requests, reply plans,
 * device state and the output queue are shared with callers under mutex_. Once the thread runs,
 * port_ is touched on it alone, so public methods that need the port go through runOnThread().
 */
#include "tools/devsim/DeviceSimulator.h"

#include "devicelink/frame/Frame.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <pthread.h>
#include <ctime>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

using namespace std::chrono;

namespace {
constexpr nanoseconds PacingStep = microseconds(500);
}

DeviceSimulator::DeviceSimulator(const QString &folder, int portNumber, SimDeviceState state, SimOptions options)
    : portName_("COM" + QString::number(portNumber)), linkPath_(QDir(folder).filePath(portName_)),
      packetMode_(options.packetMode), state_(std::move(state)),
      handlers_(StandardHandlers()), baud_(std::max(0, options.baud)), port_(folder, portNumber),
      collector_(std::make_unique<SimRequestCollector>()) {
  // The thread starts last because run() uses the wake descriptor and the port at once. The
  // descriptor is non-blocking, so draining it cannot stall the loop.
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  enablePacketMode();
  thread_ = std::thread([this] { run(); });
}

// The stop flag is set before the wake, so the loop sees it as soon as ppoll returns. The join
// comes before the close because the thread still polls wakeFd_ until it ends.
DeviceSimulator::~DeviceSimulator() {
  stop_.store(true);
  wake();
  thread_.join();
  if (wakeFd_ >= 0) ::close(wakeFd_);
  // port_ unpublishes and closes itself.
}

// In packet mode each read from the master starts with a control byte, which is how readFromPort()
// learns of the other side's flushes. reopen() has to call this again.
void DeviceSimulator::enablePacketMode() {
  if (!packetMode_ || !port_.isValid()) return;
  int on = 1;
  ioctl(port_.masterFd(), TIOCPKT, &on);
}

// The eventfd counter stays readable until it is read, so a wake sent just before ppoll is not
// lost, and several wakes merge into one.
void DeviceSimulator::wake() {
  if (wakeFd_ < 0) return;
  const std::uint64_t one = 1;
  while (::write(wakeFd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

// Blocks until the task has run, so tasks may capture the caller's locals by reference. The caller
// must not hold mutex_. On the simulator's own thread, as from a request observer, the task runs
// directly, since waiting there would wait for itself.
void DeviceSimulator::runOnThread(const std::function<void()> &task) {
  if (std::this_thread::get_id() == thread_.get_id()) {
    task();
    return;
  }
  std::unique_lock lock(mutex_);
  // Tasks run in queue order, so a ticket is simply a position: ticket 3 is finished once
  // tasksDone_ reaches 3.
  const std::uint64_t ticket = ++tasksQueued_;
  tasks_.push_back(task);
  lock.unlock();
  wake();
  lock.lock();
  changed_.wait(lock, [&] { return tasksDone_ >= ticket; });
}

void DeviceSimulator::runTasks() {
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard lock(mutex_);
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // Runs without the lock, because tasks such as the one in hangUp() take mutex_ themselves. The
    // count goes up only afterwards, so a waiter finds the results complete.
    task();
    {
      std::lock_guard lock(mutex_);
      ++tasksDone_;
    }
    changed_.notify_all();
  }
}

void DeviceSimulator::run() {
  // Sleeps end within a microsecond or so of their deadline, which pacing relies on.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  while (!stop_.load()) {
    runTasks();
    // Comes before pumpOutput() so that a frame queued here can be written in the same pass.
    const std::optional<Clock::time_point> liveDue = pumpOwnFrames();
    std::optional<Clock::time_point> due = pumpOutput();

    bool waitWritable = false;
    {
      std::lock_guard lock(mutex_);
      waitWritable = outputBlocked_;
    }
    if (waitWritable) due.reset(); // POLLOUT wakes us
    if (liveDue && (!due || *liveDue < *due)) due = liveDue;
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {port_.masterFd(), short(POLLIN | (waitWritable ? POLLOUT : 0)), 0}};
    timespec timeout{};
    timespec *limit = nullptr;
    if (due) {
      // A deadline already past gives zero, as ppoll rejects a negative timeout. 1.5 s left
      // becomes tv_sec 1 and tv_nsec 500000000. With no deadline the limit stays null and only a
      // descriptor ends the wait.
      const auto left = std::max(nanoseconds(0), duration_cast<nanoseconds>(*due - Clock::now()));
      timeout.tv_sec = time_t(left.count() / 1'000'000'000);
      timeout.tv_nsec = long(left.count() % 1'000'000'000);
      limit = &timeout;
    }
    if (ppoll(fds, 2, limit, nullptr) < 0 && errno != EINTR) continue;
    if (fds[0].revents & POLLIN) {
      std::uint64_t count = 0;
      while (::read(wakeFd_, &count, sizeof count) < 0 && errno == EINTR) {
      }
    }
    if (fds[1].revents & POLLOUT) {
      std::lock_guard lock(mutex_);
      outputBlocked_ = false;
    }
    if (fds[1].revents & (POLLIN | POLLPRI)) readFromPort();
  }
}

void DeviceSimulator::readFromPort() {
  std::uint8_t buffer[4096];
  for (;;) {
    const ssize_t n = ::read(port_.masterFd(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    const Clock::time_point now = Clock::now();
    const std::uint8_t *data = buffer;
    std::size_t size = std::size_t(n);
    if (packetMode_) {
      // Each read is one packet: a control byte alone, or 0 and the data.
      if (buffer[0] != TIOCPKT_DATA) {
        // The flag is kept until the next complete request takes it in onRequest(). It needs no
        // lock, being used on this thread only.
        if (buffer[0] & (TIOCPKT_FLUSHREAD | TIOCPKT_FLUSHWRITE)) {
          flushSeen_ = true;
          std::lock_guard lock(mutex_);
          ++counters_.flushes;
        }
        continue;
      }
      ++data;
      --size;
    }
    std::vector<SimRequest> complete;
    {
      std::lock_guard lock(mutex_);
      counters_.bytesReceived += size;
      for (std::size_t i = 0; i < size; ++i)
        if (auto request = collector_->feed(data[i], now, counters_.strayBytes)) complete.push_back(std::move(*request));
    }
    // Handled after the lock is released, since onRequest() takes mutex_ itself. One read can
    // complete several requests, which are answered in order of arrival.
    for (SimRequest &request : complete) onRequest(std::move(request));
  }
}

// If two requests complete after one flush, only the first is marked. The answer is queued before
// the observer is called, so changes the observer makes to replies or state count from the next
// request on. The observer is copied and called without the lock, which lets it use the
// simulator's other methods.
void DeviceSimulator::onRequest(SimRequest request) {
  request.flushedBefore = flushSeen_;
  flushSeen_ = false;
  std::function<void(const SimRequest &)> observer;
  {
    std::lock_guard lock(mutex_);
    queueReplyLocked(plans_.next(request.command(), request.completedAt), request);
    requests_.push_back(request);
    observer = observer_;
  }
  changed_.notify_all();
  if (observer) observer(request);
}

void DeviceSimulator::queueReplyLocked(const SimReply &plan, const SimRequest &request) {
  // On a real line the device hears the request's last byte a whole frame after its first.
  Clock::time_point anchor = request.completedAt;
  // A pseudo-terminal hands bytes over at once, so the wire time has to be added here. At 10 bits
  // a byte, 8 bytes at 9600 baud put the anchor at least 8.33 ms after the first byte; a slower
  // sender's later completion time wins.
  if (baud_ > 0) anchor = std::max(anchor, request.firstByteAt + WireTime(request.wireBytes, baud_));
  anchor += plan.delay;

  bool first = true;
  for (SimReplyPiece &piece : ReplyPieces(plan, request, state_, handlers_)) {
    OutChunk chunk;
    chunk.bytes = std::move(piece.bytes);
    chunk.notBefore = anchor;
    // Only the first piece waits for the anchor. Later ones are timed from the end of the piece
    // before them plus their gap.
    chunk.afterPrevious = !first;
    chunk.gap = first ? nanoseconds(0) : piece.gap;
    output_.push_back(std::move(chunk));
    first = false;
  }
  // Called on the simulator's thread, which pumps the output before it waits again.
}

// Queues a live reading and a stream frame when one is due; returns when the next is.
std::optional<DeviceSimulator::Clock::time_point> DeviceSimulator::pumpOwnFrames() {
  std::lock_guard lock(mutex_);
  const Clock::time_point now = Clock::now();
  std::optional<Clock::time_point> next;
  // Switching off clears the due time, so switching on again starts with a full period. pieces()
  // is called only when a frame is due.
  auto pump = [&](bool on, nanoseconds period, std::optional<Clock::time_point> &dueAt, auto pieces) {
    if (!on) {
      dueAt.reset();
      return;
    }
    if (!dueAt) dueAt = now + period; // the first one a period after switching on
    if (now >= *dueAt) {
      insertOwnFrameLocked(pieces(), now);
      *dueAt += period;
      // Adding the period to the old due time avoids drift: with a 100 ms period due at 100, a
      // pass at 103 sets 200. A pass at 250 sends one frame and sets 350.
      if (*dueAt <= now) *dueAt = now + period; // fell behind: no burst
    }
    if (!next || *dueAt < *next) next = dueAt;
  };
  pump(state_.liveOn, LiveReadingPeriod(state_), nextLiveAt_, [this] { return NextLiveReadingPieces(state_); });
  pump(state_.streamEvery.count() > 0, state_.streamEvery, nextStreamAt_,
       [this] { return NextStreamPieces(state_); });
  // Dropping the entry makes the loop below create a fresh one without a due time. A change from
  // 100 ms to 50 ms thus gives the next frame 50 ms from now.
  for (auto due = ownStreamsDue_.begin(); due != ownStreamsDue_.end();) {
    const auto stream = state_.ownStreams.find(due->first);
    const bool runs = stream != state_.ownStreams.end() && stream->second.every.count() > 0 && stream->second.frame;
    if (runs && stream->second.every == due->second.every) ++due;
    else due = ownStreamsDue_.erase(due); // stopped, or a new period: it starts anew
  }
  for (auto &[key, stream] : state_.ownStreams) {
    if (stream.every.count() <= 0 || !stream.frame) continue;
    OwnStreamDue &due = ownStreamsDue_[key];
    due.every = stream.every;
    pump(true, stream.every, due.at, [this, &stream] { return std::vector<std::vector<std::uint8_t>>{WireFrame(stream.frame(state_))}; });
  }
  return next;
}

void DeviceSimulator::insertOwnFrameLocked(std::vector<std::vector<std::uint8_t>> pieces, Clock::time_point now) {
  // The device measures while it prepares an answer: its own frame goes ahead of an
  // answer that is not ready yet, never into a frame already on its way, and never
  // ahead of an answer that was ready first (which only waits for the line).
  auto waiting = std::find_if(output_.begin(), output_.end(), [now](const OutChunk &c) {
    // Finds the first group of chunks that is neither begun nor ready; skipping chunks with
    // afterPrevious keeps a split frame together. With none found, the frame goes to the end. If
    // an answer is due in 50 ms and a 20 ms frame goes out at 40 ms, the answer starts at 60 ms.
    return c.sent == 0 && !c.afterPrevious && c.notBefore > now;
  });
  if (waiting != output_.end()) waiting->started = false; // its start follows the frame
  bool first = true;
  for (std::vector<std::uint8_t> &piece : pieces) {
    OutChunk chunk;
    chunk.bytes = std::move(piece);
    chunk.notBefore = now;
    chunk.afterPrevious = !first;
    chunk.gap = first ? nanoseconds(0) : nanoseconds(state_.liveSplitGap);
    waiting = std::next(output_.insert(waiting, std::move(chunk)));
    first = false;
  }
}

// Writes what is due; returns when the next byte falls due, if anything is queued.
std::optional<DeviceSimulator::Clock::time_point> DeviceSimulator::pumpOutput() {
  bool drained = false;
  std::optional<Clock::time_point> next;
  {
    std::lock_guard lock(mutex_);
    while (!output_.empty() && !outputBlocked_) {
      OutChunk &chunk = output_.front();
      const Clock::time_point now = Clock::now();
      if (!chunk.started) {
        chunk.started = true;
        chunk.baud = baud_;
        // The start may lie in the past when the thread wakes late. Bytes are counted from it, so
        // the delay is caught up and does not add up over chunks. The rate is fixed here too, so
        // setBaud() does not alter a chunk under way.
        chunk.start = chunk.afterPrevious ? lineFreeAt_ + chunk.gap : std::max(chunk.notBefore, lineFreeAt_);
        if (chunk.baud == 0) chunk.start = std::max(chunk.start, now);
      }
      std::size_t due = 0;
      if (now >= chunk.start) {
        due = chunk.bytes.size();
        // Byte k (from 1) has fully arrived k byte times after the start.
        if (chunk.baud > 0) due = std::min(due, BytesOnWireWithin(now - chunk.start, chunk.baud));
      }
      if (due > chunk.sent) {
        const ssize_t n = port_.isValid() ? ::write(port_.masterFd(), chunk.bytes.data() + chunk.sent, due - chunk.sent)
                                          : ssize_t(due - chunk.sent);  // hung up: the bytes are lost
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
          // A full buffer ends the loop until run() sees POLLOUT and clears the flag; an
          // interrupted write is tried again at once.
          outputBlocked_ = errno == EAGAIN;
          continue;
        }
        if (n < 0) {
          // Any other error drops the rest of the chunk, so that it cannot hold up the queue
          // behind it.
          chunk.sent = chunk.bytes.size();
        } else {
          chunk.sent += std::size_t(n);
          counters_.bytesSent += std::uint64_t(n);
        }
      }
      if (chunk.sent < chunk.bytes.size()) {
        // Wake for the first byte and the last one exactly and in between for about
        // every PacingStep, as a UART's receive FIFO hands bytes on in small groups.
        const std::size_t perStep = std::max<std::size_t>(1, BytesOnWireWithin(PacingStep, chunk.baud));
        // At 10 bits a byte, 115200 baud gives steps of 5 bytes. At 9600 baud less than one byte
        // fits into a step, so the minimum of 1 keeps the target moving ahead.
        const std::size_t target = chunk.sent == 0 ? 1 : std::min(chunk.bytes.size(), chunk.sent + perStep);
        next = chunk.start + WireTime(target, chunk.baud);
        break;
      }
      lineFreeAt_ = chunk.baud > 0 ? chunk.start + WireTime(chunk.bytes.size(), chunk.baud) : now;
      output_.pop_front();
    }
    drained = output_.empty();
  }
  if (drained) changed_.notify_all();
  return next;
}

nanoseconds DeviceSimulator::WireTime(std::size_t bytes, int baud) {
  if (baud <= 0) return nanoseconds(0);
  const __int128 bits = __int128(bytes) * BitsPerByte * 1'000'000'000;
  // Rounding up matches the rounding down in BytesOnWireWithin(). At 10 bits a byte and 9600 baud
  // one byte takes 1041667 ns, which converts back to 1 byte; 1041666 ns would give 0 and wake the
  // thread too soon. The 128-bit product leaves room for the factor of a billion.
  return nanoseconds(std::int64_t((bits + baud - 1) / baud));  // rounded up: never early
}

std::size_t DeviceSimulator::BytesOnWireWithin(nanoseconds span, int baud) {
  if (baud <= 0 || span.count() <= 0) return 0;
  return std::size_t(__int128(span.count()) * baud / (__int128(BitsPerByte) * 1'000'000'000));
}

bool DeviceSimulator::isValid() {
  bool valid = false;
  runOnThread([&] { valid = port_.isValid(); });
  return valid;
}

QString DeviceSimulator::slavePath() {
  QString path;
  runOnThread([&] { path = port_.slavePath(); });
  return path;
}

SimDeviceState DeviceSimulator::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

// The change runs with mutex_ held, so it must not call methods of the simulator that lock it.
void DeviceSimulator::updateState(const std::function<void(SimDeviceState &)> &change) {
  {
    std::lock_guard lock(mutex_);
    change(state_);
  }
  wake(); // live readings may have been switched
}

void DeviceSimulator::setHandler(std::uint8_t command, SimHandler handler) {
  std::lock_guard lock(mutex_);
  handlers_[command] = std::move(handler);
}

void DeviceSimulator::setEcho(std::uint8_t command, std::vector<std::uint8_t> data) {
  setHandler(command, EchoHandler(std::move(data)));
}

void DeviceSimulator::queueReply(const SimReply &reply, int times) {
  std::lock_guard lock(mutex_);
  plans_.queue(reply, times);
}

void DeviceSimulator::queueReplyTo(std::uint8_t command, const SimReply &reply, int times) {
  std::lock_guard lock(mutex_);
  plans_.queue(reply, times, command);
}

void DeviceSimulator::setReplyFor(const SimReply &reply, milliseconds duration, std::optional<std::uint8_t> command) {
  std::lock_guard lock(mutex_);
  plans_.setFor(reply, Clock::now() + duration, command);
}

void DeviceSimulator::clearReplies() {
  std::lock_guard lock(mutex_);
  plans_.clear();
}

// A period of zero or less stops the stream. A new period for a running stream takes effect after
// the frame already scheduled, unlike the streams in ownStreams, which start anew.
void DeviceSimulator::setStream(milliseconds every, std::vector<std::uint8_t> payload) {
  updateState([&](SimDeviceState &state) {
    state.streamEvery = std::max(milliseconds(0), every);
    state.streamPayload = std::move(payload);
  });
}

// The bytes join the end of the queue. Only its front is ever written, so an answer still waiting
// out its delay holds them back.
void DeviceSimulator::sendRaw(std::vector<std::uint8_t> bytes) {
  if (bytes.empty()) return;
  {
    std::lock_guard lock(mutex_);
    OutChunk chunk;
    chunk.bytes = std::move(bytes);
    chunk.notBefore = Clock::now();
    output_.push_back(std::move(chunk));
  }
  wake();
}

void DeviceSimulator::sendFrame(const std::vector<std::uint8_t> &payload) { sendRaw(WireFrame(payload)); }

// All pieces are queued under one lock, so nothing gets between them. Empty pieces are skipped
// without adding a gap: A, empty, B has a single gap.
void DeviceSimulator::sendInPieces(std::vector<std::vector<std::uint8_t>> pieces, milliseconds gap) {
  {
    std::lock_guard lock(mutex_);
    bool first = true;
    for (std::vector<std::uint8_t> &piece : pieces) {
      if (piece.empty()) continue;
      OutChunk chunk;
      chunk.bytes = std::move(piece);
      chunk.notBefore = Clock::now();
      chunk.afterPrevious = !first;
      chunk.gap = first ? nanoseconds(0) : nanoseconds(gap);
      output_.push_back(std::move(chunk));
      first = false;
    }
  }
  wake();
}

void DeviceSimulator::setBaud(int baud) {
  std::lock_guard lock(mutex_);
  baud_ = std::max(0, baud);
}

void DeviceSimulator::unpublish() {
  runOnThread([this] { port_.unpublish(); });
}

void DeviceSimulator::publish() {
  runOnThread([this] { port_.publish(); });
}

// Drops a half-received request and all unsent output, and forgets when the line was last busy so
// that later output does not wait for it. The notification releases callers of
// waitForOutputIdle().
void DeviceSimulator::hangUp() {
  runOnThread([this] {
    port_.hangUp();
    collector_->reset();
    std::lock_guard lock(mutex_);
    output_.clear();
    outputBlocked_ = false;
    lineFreeAt_ = {};
  });
  changed_.notify_all();
}

bool DeviceSimulator::reopen() {
  bool ok = false;
  runOnThread([&] {
    collector_->reset();
    ok = port_.reopen();
    enablePacketMode();
  });
  return ok;
}

bool DeviceSimulator::lineSettings(termios &settings) {
  bool ok = false;
  runOnThread([&] { ok = port_.isValid() && tcgetattr(port_.masterFd(), &settings) == 0; });
  return ok;
}

std::vector<SimRequest> DeviceSimulator::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t DeviceSimulator::requestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

// The count covers all requests since the last clearRequests(), including those that came before
// the call. Returns false when the limit passes first.
bool DeviceSimulator::waitForRequests(std::size_t count, milliseconds limit) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
}

void DeviceSimulator::clearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

// Idle means that the last byte has been written or dropped, not that the other side has read it.
bool DeviceSimulator::waitForOutputIdle(milliseconds limit) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return output_.empty(); });
}

SimCounters DeviceSimulator::counters() const {
  std::lock_guard lock(mutex_);
  return counters_;
}

nanoseconds DeviceSimulator::threadCpuTime() const {
  clockid_t clock;
  timespec used{};
  if (pthread_getcpuclockid(const_cast<std::thread &>(thread_).native_handle(), &clock) != 0 ||
      clock_gettime(clock, &used) != 0)
    return nanoseconds(0);
  return seconds(used.tv_sec) + nanoseconds(used.tv_nsec);
}

// The observer runs on the simulator's thread, so no input or output is handled until it returns.
// A call already under way uses its own copy and may still be running after this returns.
void DeviceSimulator::setRequestObserver(std::function<void(const SimRequest &)> observer) {
  std::lock_guard lock(mutex_);
  observer_ = std::move(observer);
}
