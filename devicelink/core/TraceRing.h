#pragma once
// The trace of debug mode: the GUI thread formats one line per frame or port note and
// appends it to TraceRing; the DebugPrint thread (ThDebugPrint.h) copies the new bytes
// to the log file. Tracing never waits for the disk and never blocks its caller.

#include "devicelink/frame/Frame.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

// A byte ring with one producer and one consumer and no lock: the producer alone moves
// the write position, the consumer alone the read position; each publishes its move
// with release order after its bytes are copied, and reads the other's with acquire.
// Empty when the positions are equal, so it holds at most Size - 1 bytes.
//
// Overrun: a line that does not fit the free space is dropped whole and counted; the
// lines already queued stay intact and the producer never waits.
class TTraceRing {
public:
  static constexpr int Size = 4000;

  TTraceRing();
  ~TTraceRing();
  TTraceRing(const TTraceRing &) = delete;
  TTraceRing &operator=(const TTraceRing &) = delete;

  // Producer: appends the n bytes as one piece, or nothing when they do not fit.
  bool Append(const char *bytes, std::size_t n);

  // Consumer: moves every unread byte, in order, into out (replacing its contents).
  std::size_t Take(std::string &out);
  // Consumer: sleeps until bytes may be there, Wake() is called or timeoutMs passes
  // (-1: no limit). Returns at once when bytes are already there.
  void WaitForData(int timeoutMs);
  // Any thread: ends a WaitForData.
  void Wake();

  int WritePosition() const { return write_.load(std::memory_order_acquire); }
  int ReadPosition() const { return read_.load(std::memory_order_acquire); }
  bool IsEmpty() const { return WritePosition() == ReadPosition(); }
  // Lines dropped because the ring was full.
  std::uint32_t DroppedLines() const { return dropped_.load(std::memory_order_relaxed); }

private:
  void Signal();

  char bytes_[Size];
  std::atomic<int> write_{0};
  std::atomic<int> read_{0};
  std::atomic<bool> consumerSleeping_{false};
  std::atomic<std::uint32_t> dropped_{0};
  int wakeFd_ = -1;
};

// The program's trace ring is its link session's Trace (LinkSession.h): TracePrint
// appends, DebugPrint drains.

// Composes a trace line into line: Text, then "%02X " for each byte of the frame from
// its first byte up to and including the first C0 after it, then "\r\n". The dump is
// at most 2048 bytes: a frame without such a C0 within its buffer gives no line and
// false. Text is taken as it is (already in the log's code page).
bool FormatTraceLine(const std::string &Text, const TFrameBuffer *Frame, std::string &line);

// Appends one line to the session's ring: Text (UTF-8, logged in Windows-1251) and, in the
// second form, the dump of Frame. GUI thread only; DebugMode is the caller's check.
void TracePrint(const char *Text);
void TracePrint(const char *Text, const TFrameBuffer &Frame);
