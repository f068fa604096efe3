/*
 * Holds the clock the link waits by, and a wait loop that both reads and sleeps on it.
 */
#include "devicelink/core/LinkClock.h"

#include "platform/core/MessageBox.h"

#include <thread>

namespace {
class TSteadyClock : public TLinkClock {
public:
  TimePoint Now() override { return std::chrono::steady_clock::now(); }
  void Pause(Duration span) override { std::this_thread::sleep_for(span); }
};

TSteadyClock steadyClock;
TLinkClock *clockInForce = &steadyClock;
} // namespace

TLinkClock &LinkClock() { return *clockInForce; }

void SetLinkClock(TLinkClock *clock) { clockInForce = clock ? clock : &steadyClock; }

// The clock is picked once, so swapping it from a served window does not affect a wait under way.
void WaitServingWindows(int ms) {
  TLinkClock &clock = LinkClock();
  const TLinkClock::TimePoint end = clock.Now() + std::chrono::milliseconds(ms);
  while (clock.Now() < end) {
    ProcessMessages();
    clock.Pause(std::chrono::milliseconds(1));
  }
}
