#include "InMemoryDevice.h"

#include "DeviceSimulator.h"
#include "SimResponder.h"

#include <algorithm>

InMemoryDevice::InMemoryDevice(SimDeviceState state) : state_(std::move(state)), handlers_(StandardHandlers()) {}

void InMemoryDevice::setHandler(std::uint8_t command, SimHandler handler) { handlers_[command] = std::move(handler); }

void InMemoryDevice::setEcho(std::uint8_t command, std::vector<std::uint8_t> data) {
  setHandler(command, EchoHandler(std::move(data)));
}

void InMemoryDevice::addHandlers(const SimHandlerTable &handlers) {
  for (const auto &[command, handler] : handlers) handlers_[command] = handler;
}

void InMemoryDevice::queueReply(const SimReply &reply, int times) {
  for (int i = 0; i < times; ++i) plans_.push_back(reply);
}

void InMemoryDevice::sendRaw(std::vector<std::uint8_t> bytes, Clock::time_point at) { queue(bytes, at); }

InMemoryDevice::Clock::time_point InMemoryDevice::queue(const std::vector<std::uint8_t> &bytes,
                                                         Clock::time_point start) {
  // One line: a piece starts once the one before it has gone out.
  if (baud_ > 0) start = std::max(start, lineFreeAt_);
  Clock::time_point at = start;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    at = start + DeviceSimulator::WireTime(i + 1, baud_);
    line_.push_back({at, bytes[i]});
  }
  // Later pieces may have been queued for an earlier time (a reading sent on its own):
  // the line keeps the order in which bytes arrive.
  std::stable_sort(line_.begin(), line_.end(), [](const Byte &a, const Byte &b) { return a.at < b.at; });
  lineFreeAt_ = std::max(lineFreeAt_, at);
  return at;
}

void InMemoryDevice::write(std::uint8_t byte, Clock::time_point now) {
  if (auto request = collector_.feed(byte, now, strayBytes_)) onRequest(*request);
}

void InMemoryDevice::onRequest(const SimRequest &request) {
  SimReply plan;
  if (!plans_.empty()) {
    plan = std::move(plans_.front());
    plans_.pop_front();
  }
  requests_.push_back(request);
  // On a real line the device hears the request's last byte a whole frame after its first.
  Clock::time_point at = request.completedAt;
  if (baud_ > 0) at = std::max(at, request.firstByteAt + DeviceSimulator::WireTime(request.wireBytes, baud_));
  at += plan.delay;
  bool first = true;
  for (const SimReplyPiece &piece : ReplyPieces(plan, request, state_, handlers_)) {
    at = queue(piece.bytes, first ? at : at + piece.gap);
    first = false;
  }
  if (observer_) observer_(request);
}

void InMemoryDevice::flush(Clock::time_point now) {
  line_.erase(std::remove_if(line_.begin(), line_.end(), [now](const Byte &b) { return b.at <= now; }), line_.end());
}

std::size_t InMemoryDevice::available(Clock::time_point now) const {
  return std::size_t(std::find_if(line_.begin(), line_.end(), [now](const Byte &b) { return b.at > now; }) -
                     line_.begin());
}

std::uint8_t InMemoryDevice::read(Clock::time_point now) {
  if (line_.empty() || line_.front().at > now) return 0;
  const std::uint8_t value = line_.front().value;
  line_.pop_front();
  return value;
}
