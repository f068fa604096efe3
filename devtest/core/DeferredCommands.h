#pragma once
// Test commands asked for while another request waits for its answer. A request
// serves the windows while it waits, so a click then comes in the middle of it; the
// link refuses a second request at that moment, and a click that did nothing would
// leave the operator judging a device by a command it never got. Such a command is
// kept and runs, in order with any others, once no request waits.

#include <QTimer>
#include <deque>
#include <functional>

namespace devtest {

class TDeferredCommands {
public:
  TDeferredCommands();
  TDeferredCommands(const TDeferredCommands &) = delete;
  TDeferredCommands &operator=(const TDeferredCommands &) = delete;

  // False when no request waits: the caller goes on at once. True when one waits: the
  // command is kept for later, and the caller returns.
  bool Defer(std::function<void()> Command);
  // Runs what was kept, unless a request still waits (then it looks again shortly).
  void RunDue();
  bool Pending() const { return !commands_.empty(); }
  // Forgets what was kept (the device has gone).
  void Clear();

private:
  std::deque<std::function<void()>> commands_;
  QTimer look_;
  bool running_ = false;
};

} // namespace devtest
