#pragma once
// The time the link waits by: the request transaction's spans and pauses, the port
// search's and the connect's settling pauses. The steady clock and real sleeps unless
// a test sets a clock of its own, whose pauses only move its time on, so that a
// transaction, a memory read or a connect runs in memory in an instant.

#include <chrono>

class TLinkClock {
public:
  using TimePoint = std::chrono::steady_clock::time_point;
  using Duration = std::chrono::steady_clock::duration;

  virtual ~TLinkClock() = default;
  virtual TimePoint Now() = 0;
  // Lets the time pass (the calling thread sleeps, or a test's clock moves on).
  virtual void Pause(Duration span) = 0;
};

// The clock in force; the steady clock unless SetLinkClock gave another.
TLinkClock &LinkClock();
// nullptr brings the steady clock back. The caller keeps the clock alive meanwhile.
void SetLinkClock(TLinkClock *clock);

// Waits ms milliseconds of the link's clock while serving the windows every
// millisecond, so that they stay responsive.
void WaitServingWindows(int ms);
