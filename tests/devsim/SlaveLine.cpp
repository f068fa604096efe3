/*
 * Opens a serial port by its path, makes it raw and moves bytes through it with poll, so that a
 * write waits for room and a read ends at its deadline. All calls share the descriptor the
 * constructor opens, and a failed open leaves it negative, so isOpen() comes first. Reading a
 * frame is built on read(), one byte at a time, followed by decoding and the checksum test.
 */
#include "tests/devsim/SlaveLine.h"

#include "devicelink/frame/Frame.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

SlaveLine::SlaveLine(const QString &path) {
  fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) return;
  termios raw{};
  tcgetattr(fd_, &raw);
  cfmakeraw(&raw);
  // CSTOPB asks for two stop bits.
  raw.c_cflag |= CSTOPB;
  cfsetspeed(&raw, B115200);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(fd_, TCSANOW, &raw);
}

SlaveLine::~SlaveLine() {
  if (fd_ >= 0) ::close(fd_);
}

bool SlaveLine::write(const Bytes &bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += std::size_t(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd pfd{fd_, POLLOUT, 0};
      poll(&pfd, 1, 100);
    } else {
      return false;
    }
  }
  return true;
}

void SlaveLine::flush() { tcflush(fd_, TCIOFLUSH); }

SlaveLine::Bytes SlaveLine::read(std::size_t count, std::chrono::milliseconds limit) {
  Bytes bytes;
  const auto deadline = Clock::now() + limit;
  while (bytes.size() < count) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left < 0) break;
    pollfd pfd{fd_, POLLIN, 0};
    // The extra millisecond keeps a remainder cut to 0 from becoming a poll without a wait. A
    // timeout or an interrupted poll goes back to the deadline test.
    if (poll(&pfd, 1, int(left) + 1) <= 0) continue;
    // After a hangup, bytes still waiting are read out first.
    if (pfd.revents & (POLLHUP | POLLERR) && !(pfd.revents & POLLIN)) break;
    std::uint8_t buffer[4096];
    // Takes no more than was asked for, so later bytes stay in the port for the next call.
    const std::size_t want = std::min(sizeof buffer, count - bytes.size());
    const ssize_t n = ::read(fd_, buffer, want);
    if (n <= 0) {
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      break;
    }
    const auto now = Clock::now();
    if (bytes.empty()) first_ = now;
    last_ = now;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return bytes;
}

SlaveLine::Bytes SlaveLine::readFramePayload(std::chrono::milliseconds limit) {
  Bytes wire;
  for (;;) {
    // Each byte is a read() of its own, so afterwards both arrival times are those of the frame's
    // last byte.
    const Bytes next = read(1, limit);
    if (next.empty()) return {};
    if (next[0] == FrameEnd && wire.size() == 1) continue; // a lone frame end before the frame
    wire.push_back(next[0]);
    if (next[0] == FrameEnd && wire.size() > 2) break;
  }
  TFrameBuffer raw{}, payload{};
  raw.Length = int(wire.size()) - 1;
  std::copy(wire.begin(), wire.end() - 1, raw.Data);
  DecodeFrame(raw, payload);
  if (payload.Length < 1 || payload.Data[payload.Length - 1] != FrameChecksum(payload.Data, payload.Length)) return {};
  return Bytes(payload.Data, payload.Data + payload.Length - 1);
}
