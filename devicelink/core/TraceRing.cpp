/*
 * Turns trace texts and frames into log lines and hands them from the tracing thread to the log
 * thread through a fixed byte ring. A trace call converts the text, formats the line and appends
 * it whole; the reader waits for data and then takes everything unread in order. The eventfd only
 * ends the reader's sleep, while the bytes travel through the ring and its two atomic positions.
 */
#include "devicelink/core/TraceRing.h"

#include "devicelink/core/LinkSession.h"
#include "platform/core/Cp1251.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>


TTraceRing::TTraceRing() { wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }

TTraceRing::~TTraceRing() {
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

bool TTraceRing::Append(const char *bytes, std::size_t n) {
  if (n == 0) return true;
  const int w = write_.load(std::memory_order_relaxed);
  const int r = read_.load(std::memory_order_acquire);
  // Adding Size keeps the count positive once the write position has wrapped: w = 100 and r = 3900
  // give (100 - 3900 + 4000) % 4000 = 200 bytes used, so up to 3799 more fit.
  const std::size_t used = std::size_t((w - r + Size) % Size);
  if (n > std::size_t(Size - 1) - used) {
    dropped_.fetch_add(1, std::memory_order_relaxed);
    return false;
  }
  // The copy splits at the end of the array: 50 bytes at w = 3980 put 20 there and 30 at the
  // start. Without a wrap the second length is 0.
  const std::size_t first = std::min(n, std::size_t(Size - w));
  std::memcpy(bytes_ + w, bytes, first);
  std::memcpy(bytes_, bytes + first, n - first);
  // seq_cst pairs with the consumer's check in WaitForData: either it sees the new
  // position or we see it asleep and wake it.
  write_.store(int((std::size_t(w) + n) % Size), std::memory_order_seq_cst);
  if (consumerSleeping_.load(std::memory_order_seq_cst)) Signal();
  return true;
}

std::size_t TTraceRing::Take(std::string &out) {
  out.clear();
  const int r = read_.load(std::memory_order_relaxed);
  const int w = write_.load(std::memory_order_acquire);
  if (r == w) return 0;
  if (r < w) {
    out.append(bytes_ + r, std::size_t(w - r));
  } else {
    out.append(bytes_ + r, std::size_t(Size - r));
    out.append(bytes_, std::size_t(w));
  }
  // Published only after the copy, since the producer may overwrite these bytes from here on.
  read_.store(w, std::memory_order_release);
  return out.size();
}

void TTraceRing::WaitForData(int timeoutMs) {
  if (wakeFd_ < 0) {
    // No event to wait on: fall back to a short poll.
    poll(nullptr, 0, timeoutMs < 0 || timeoutMs > 1 ? 1 : timeoutMs);
    return;
  }
  // Set before the check: an append between the check and the poll would otherwise see no sleeper
  // and send no signal.
  consumerSleeping_.store(true, std::memory_order_seq_cst);
  if (write_.load(std::memory_order_seq_cst) == read_.load(std::memory_order_relaxed)) {
    pollfd pfd{wakeFd_, POLLIN, 0};
    while (poll(&pfd, 1, timeoutMs) < 0 && errno == EINTR) {
    }
  }
  consumerSleeping_.store(false, std::memory_order_relaxed);
  std::uint64_t count = 0;
  // Resets the event's counter, so that piled-up signals count as one and the next poll can sleep.
  // The descriptor is non-blocking, so the read returns at once when nothing was signalled.
  while (::read(wakeFd_, &count, sizeof count) < 0 && errno == EINTR) {
  }
}

void TTraceRing::Wake() { Signal(); }

void TTraceRing::Signal() {
  if (wakeFd_ < 0) return;
  const std::uint64_t one = 1;
  while (::write(wakeFd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

bool FormatTraceLine(const std::string &Text, const TFrameBuffer *Frame, std::string &line) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  line = Text;
  if (Frame != nullptr) {
    constexpr int Limit = int(sizeof Frame->Data);
    line.reserve(Text.size() + 3 * Limit + 2);
    for (int p = 0;; ++p) {
      if (p == Limit) return false;
      const std::uint8_t byte = Frame->Data[p];
      line += Hex[byte >> 4];
      line += Hex[byte & 0x0F];
      line += ' ';
      // A C0 in first place opens the frame and must not end the dump: C0 01 C0 is written out as
      // all three bytes.
      if (byte == FrameEnd && p > 0) break;
    }
  }
  line += "\r\n";
  return true;
}

namespace {
// The texts are UTF-8 in the source; the log is Windows-1251.
std::string LogText(const char *Text) {
  if (Text == nullptr) return {};
  bool ascii = true;
  for (const char *c = Text; *c != '\0' && ascii; ++c) ascii = static_cast<unsigned char>(*c) < 0x80;
  if (ascii) return Text;
  return ToCp1251(QString::fromUtf8(Text)).toStdString();
}

void AppendLine(const char *Text, const TFrameBuffer *Frame) {
  std::string line;
  if (FormatTraceLine(LogText(Text), Frame, line)) Link().Trace.Append(line.data(), line.size());
}
} // namespace

void TracePrint(const char *Text) { AppendLine(Text, nullptr); }

void TracePrint(const char *Text, const TFrameBuffer &Frame) { AppendLine(Text, &Frame); }
