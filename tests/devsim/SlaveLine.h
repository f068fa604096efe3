#pragma once
// The program's end of a simulated port, opened through its COMn entry like a serial
// port: raw, non-blocking, with reads bounded in time.

#include <QString>
#include <chrono>
#include <cstdint>
#include <vector>

class SlaveLine {
public:
  using Bytes = std::vector<std::uint8_t>;
  using Clock = std::chrono::steady_clock;

  explicit SlaveLine(const QString &path);
  ~SlaveLine();
  SlaveLine(const SlaveLine &) = delete;
  SlaveLine &operator=(const SlaveLine &) = delete;

  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  bool write(const Bytes &bytes);
  void flush();  // tcflush of both directions, as the programs do before a request

  // Reads until count bytes have come or the limit has passed; arrival times of the
  // first and the last byte are kept.
  Bytes read(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5));
  // The payload (checksum removed) of the next whole frame, a lone frame end before it
  // skipped; empty when no whole frame comes (each byte within the limit) or its
  // checksum is wrong.
  Bytes readFramePayload(std::chrono::milliseconds limit = std::chrono::seconds(5));
  Clock::time_point firstByteAt() const { return first_; }
  Clock::time_point lastByteAt() const { return last_; }

private:
  int fd_ = -1;
  Clock::time_point first_;
  Clock::time_point last_;
};
