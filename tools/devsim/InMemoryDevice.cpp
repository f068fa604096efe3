/*
 * Plays the far end of a serial line against times the caller passes in. Bytes written go to the
 * collector, and each request it completes is turned by a reply plan and the handlers into pieces
 * that wait in pending_. settle() moves what is due from there, and from the streams, onto line_
 * as time-stamped bytes, which available() and read() compare with their own time. Calls that
 * write, read, flush or set the stream settle first, so the device has caught up before they act.
 * Handlers, streams and the test share state_.
 */
#include "tools/devsim/InMemoryDevice.h"

#include "tools/devsim/DeviceSimulator.h"
#include "tools/devsim/SimResponder.h"

#include <algorithm>

InMemoryDevice::InMemoryDevice(SimDeviceState state) : state_(std::move(state)), handlers_(StandardHandlers()) {}

void InMemoryDevice::setHandler(std::uint8_t command, SimHandler handler) { handlers_[command] = std::move(handler); }

void InMemoryDevice::setEcho(std::uint8_t command, std::vector<std::uint8_t> data) {
  setHandler(command, EchoHandler(std::move(data)));
}

void InMemoryDevice::addHandlers(const SimHandlerTable &handlers) {
  for (const auto &[command, handler] : handlers) handlers_[command] = handler;
}

void InMemoryDevice::sendLiveReadings() {
  // Copies of the handlers in place now are wrapped, so a setHandler() for either command after
  // this call replaces the wrapper and its stream switching too.
  const SimHandler start = handlers_[0x04], stop = handlers_[0x03];
  setHandler(0x04, [start](const SimRequest &request, SimDeviceState &state) {
    std::optional<SimAnswer> answer = start ? start(request, state) : std::nullopt;
    // Reckoned after the wrapped handler has run, so a change it makes to the state counts. The
    // stream starts even when that handler gives no answer.
    state.streamEvery = LiveReadingPeriod(state);
    return answer;
  });
  setHandler(0x03, [stop](const SimRequest &request, SimDeviceState &state) {
    std::optional<SimAnswer> answer = stop ? stop(request, state) : std::nullopt;
    state.streamEvery = {};
    return answer;
  });
}

void InMemoryDevice::queueReply(const SimReply &reply, int times) { plans_.queue(reply, times); }

void InMemoryDevice::queueReplyTo(std::uint8_t command, const SimReply &reply, int times) {
  plans_.queue(reply, times, command);
}

void InMemoryDevice::setReplyUntil(const SimReply &reply, Clock::time_point until,
                                   std::optional<std::uint8_t> command) {
  plans_.setFor(reply, until, command);
}

void InMemoryDevice::sendRaw(std::vector<std::uint8_t> bytes, Clock::time_point at) {
  std::vector<SimReplyPiece> pieces;
  if (!bytes.empty()) pieces.push_back({std::move(bytes), {}});
  enqueue(std::move(pieces), at);
}

void InMemoryDevice::setStream(std::chrono::milliseconds every, std::vector<std::uint8_t> payload,
                               Clock::time_point from, Clock::time_point until) {
  // Frames of the old stream due up to `from` are laid down first, while its period and payload
  // are still in the state.
  settle(from);
  state_.streamEvery = std::max(std::chrono::milliseconds(0), every);
  state_.streamPayload = std::move(payload);
  streamUntil_ = until;
  // noticeStream() leaves a due time that is already set alone, so without this reset the new
  // stream would keep the old one's next time.
  nextStreamAt_.reset();
  noticeStream(from);
}

void InMemoryDevice::noticeStream(Clock::time_point now) {
  if (state_.streamEvery.count() <= 0) nextStreamAt_.reset();
  else if (!nextStreamAt_) nextStreamAt_ = now + state_.streamEvery; // a period after switching on
}

// Brings the due times in line with state_.ownStreams. With a period changed from 100 to 40 ms and
// noticed at 250, the old due time of 300 is dropped and the next frame falls at 290.
void InMemoryDevice::noticeOwnStreams(Clock::time_point now) {
  for (auto due = ownStreamsDue_.begin(); due != ownStreamsDue_.end();) {
    const auto stream = state_.ownStreams.find(due->first);
    const bool runs = stream != state_.ownStreams.end() && stream->second.every.count() > 0 && stream->second.frame;
    if (runs && stream->second.every == due->second.every) ++due;
    else due = ownStreamsDue_.erase(due); // stopped, or a new period: it starts anew
  }
  for (const auto &[key, stream] : state_.ownStreams)
    if (stream.every.count() > 0 && stream.frame && ownStreamsDue_.count(key) == 0)
      ownStreamsDue_[key] = {stream.every, now + stream.every};
}

// A reply due at 20 goes behind both pieces of one due at 10 and ahead of one due at 30. Replies
// due at the same time keep the order they were queued in.
void InMemoryDevice::enqueue(std::vector<SimReplyPiece> pieces, Clock::time_point notBefore) {
  // Replies go out in the order they fall due: a reply due earlier than one already
  // waiting goes ahead of it (but never between the pieces of one reply).
  auto at = std::find_if(pending_.begin(), pending_.end(),
                         [&](const Chunk &c) { return !c.afterPrevious && c.notBefore > notBefore; });
  bool first = true;
  for (SimReplyPiece &piece : pieces) {
    // Inserting into a deque invalidates its iterators, so the position is taken afresh from the
    // returned one. The first piece's own gap is not used.
    at = std::next(pending_.insert(at, Chunk{std::move(piece.bytes), notBefore, first ? std::chrono::nanoseconds(0) : piece.gap, !first}));
    first = false;
  }
}

InMemoryDevice::Clock::time_point InMemoryDevice::StartOf(const Chunk &chunk) const {
  if (chunk.afterPrevious) return lineFreeAt_ + chunk.gap;
  return baud_ > 0 ? std::max(chunk.notBefore, lineFreeAt_) : chunk.notBefore;
}

void InMemoryDevice::place(const std::vector<std::uint8_t> &bytes, Clock::time_point start) {
  if (baud_ > 0) start = std::max(start, lineFreeAt_);
  Clock::time_point at = start;
  bytesSent_ += bytes.size();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Measured from the start for each byte, so rounding does not add up. At 11000 baud a byte
    // takes 1 ms: three bytes started at 5 ms arrive at 6, 7 and 8.
    at = start + DeviceSimulator::WireTime(i + 1, baud_);
    line_.push_back({at, bytes[i]});
  }
  // Without pacing a reply due earlier than bytes already laid down (a raw piece
  // given for later) still arrives first: the line keeps the order of arrival.
  std::stable_sort(line_.begin(), line_.end(), [](const Byte &a, const Byte &b) { return a.at < b.at; });
  // Unpaced bytes may be laid down for an earlier time than the last ones, and the end of the line
  // must not move back.
  lineFreeAt_ = std::max(lineFreeAt_, at);
}

void InMemoryDevice::settle(Clock::time_point now) {
  // Drops streams a test has removed through state() before the at() below looks up their keys.
  noticeOwnStreams(now);
  for (;;) {
    const Chunk *front = pending_.empty() ? nullptr : &pending_.front();
    // An own stream's frame due by now, and no later than the stream's next one, goes
    // out the same way.
    const auto own = std::min_element(ownStreamsDue_.begin(), ownStreamsDue_.end(),
                                      [](const auto &a, const auto &b) { return a.second.at < b.second.at; });
    // On a tie the own stream goes before the main stream, but a reply due at the same moment goes
    // before both.
    if (own != ownStreamsDue_.end() && own->second.at <= now && (!nextStreamAt_ || own->second.at <= *nextStreamAt_) &&
        (!front || (!front->afterPrevious && front->notBefore > own->second.at))) {
      const Clock::time_point due = own->second.at;
      place(WireFrame(state_.ownStreams.at(own->first).frame(state_)), due);
      // Counted from the due time, not from now, so a late look catches up: with a 100 ms period
      // first due at 100, settling at 350 lays frames at 100, 200 and 300.
      own->second.at = due + own->second.every;
      continue;
    }
    const std::optional<Clock::time_point> frontStart = front ? std::optional(StartOf(*front)) : std::nullopt;
    // A stream frame due by now goes ahead of a reply that was not ready by then (and
    // never between the pieces of one).
    if (nextStreamAt_ && *nextStreamAt_ <= now && (!front || (!front->afterPrevious && front->notBefore > *nextStreamAt_))) {
      const Clock::time_point due = *nextStreamAt_;
      bool first = true;
      for (const std::vector<std::uint8_t> &piece : NextStreamPieces(state_)) {
        place(piece, first ? due : lineFreeAt_ + state_.liveSplitGap);
        first = false;
      }
      *nextStreamAt_ += state_.streamEvery;
      if (*nextStreamAt_ <= due) *nextStreamAt_ = due + state_.streamEvery;
      if (state_.streamEvery.count() <= 0) { // the frame was the stream's last
        nextStreamAt_.reset();
      } else if (*nextStreamAt_ >= streamUntil_) {
        state_.streamEvery = {};
        nextStreamAt_.reset();
      }
      continue;
    }
    if (!front || *frontStart > now) return;
    place(front->bytes, *frontStart);
    pending_.pop_front();
  }
}

void InMemoryDevice::write(std::uint8_t byte, Clock::time_point now) {
  settle(now);
  if (auto request = collector_.feed(byte, now, strayBytes_)) onRequest(*request);
}

void InMemoryDevice::onRequest(const SimRequest &request) {
  // Taken before the observer runs, so a plan the observer queues serves the next request.
  const SimReply plan = plans_.next(request.command(), request.completedAt);
  requests_.push_back(request);
  // On a real line the device hears the request's last byte a whole frame after its first.
  Clock::time_point at = request.completedAt;
  // Eight bytes written at once at 0 with 11000 baud are heard in full at 8 ms; a plan delay of 5
  // ms makes the answer due at 13.
  if (baud_ > 0) at = std::max(at, request.firstByteAt + DeviceSimulator::WireTime(request.wireBytes, baud_));
  at += plan.delay;
  enqueue(ReplyPieces(plan, request, state_, handlers_), at);
  // Must follow ReplyPieces(), which is given the handlers and the state: a handler may have just
  // switched a stream on or off.
  noticeStream(request.completedAt);
  noticeOwnStreams(request.completedAt);
  if (observer_) observer_(request);
}

void InMemoryDevice::flush(Clock::time_point now) {
  // Bytes that have arrived but were not yet laid on the line must be there to be discarded.
  settle(now);
  line_.erase(std::remove_if(line_.begin(), line_.end(), [now](const Byte &b) { return b.at <= now; }), line_.end());
}

std::size_t InMemoryDevice::available(Clock::time_point now) {
  settle(now);
  return std::size_t(std::find_if(line_.begin(), line_.end(), [now](const Byte &b) { return b.at > now; }) -
                     line_.begin());
}

std::uint8_t InMemoryDevice::read(Clock::time_point now) {
  settle(now);
  // A received byte can also be 0, so only available() tells the two cases apart.
  if (line_.empty() || line_.front().at > now) return 0;
  const std::uint8_t value = line_.front().value;
  line_.pop_front();
  return value;
}
