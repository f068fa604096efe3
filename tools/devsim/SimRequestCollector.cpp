/*
 * Gathers bytes in raw_, where empty means no frame is open, until a closing FrameEnd makes feed
 * hand them to decode, which parts payload from checksum and stamps the times.
 */
#include "tools/devsim/SimRequestCollector.h"

#include "devicelink/frame/Frame.h"

#include <cstring>

std::optional<SimRequest> SimRequestCollector::feed(std::uint8_t byte, Clock::time_point now,
                                                    std::uint64_t &strayBytes) {
  if (raw_.empty()) {
    if (byte == FrameEnd) {
      raw_.push_back(byte);
      firstByteAt_ = now;
    } else {
      ++strayBytes;
    }
    return std::nullopt;
  }
  if (byte != FrameEnd) {
    raw_.push_back(byte);
    // Dropping the frame here also bounds what decode copies into its TFrameBuffer.
    if (raw_.size() == std::size_t(FrameBufferSize)) { // no frame of ours is this long
      strayBytes += raw_.size();
      raw_.clear();
    }
    return std::nullopt;
  }
  if (raw_.size() == 1) return std::nullopt;
  SimRequest request = decode(now);
  raw_.clear();
  return request;
}

SimRequest SimRequestCollector::decode(Clock::time_point now) const {
  TFrameBuffer frame{};
  frame.Length = int(raw_.size());
  std::memcpy(frame.Data, raw_.data(), raw_.size());
  TFrameBuffer decoded{};
  DecodeFrame(frame, decoded);

  SimRequest request;
  // The closing FrameEnd is not stored in raw_, so it is added to the count.
  request.wireBytes = raw_.size() + 1;
  request.firstByteAt = firstByteAt_;
  request.completedAt = now;
  if (decoded.Length > 0) {
    // The last decoded byte is the checksum: 6 decoded bytes give a 5-byte payload.
    const int n = decoded.Length - 1;
    request.payload.assign(decoded.Data, decoded.Data + n);
    request.checksumOk = decoded.Data[n] == FrameChecksum(decoded.Data, n + 1);
  }
  return request;
}
