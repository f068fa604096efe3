#include "devtest/core/DeferredCommands.h"

#include "devicelink/core/LinkSession.h"

namespace devtest {

namespace {
// How often a kept command looks whether the wait is over: well below what a person
// notices, and a look costs nothing.
constexpr int LookMs = 20;
} // namespace

TDeferredCommands::TDeferredCommands() {
  look_.setSingleShot(true);
  look_.setInterval(LookMs);
  QObject::connect(&look_, &QTimer::timeout, [this] { RunDue(); });
}

bool TDeferredCommands::Defer(std::function<void()> Command) {
  if (!Link().RequestBusy) return false;
  commands_.push_back(std::move(Command));
  look_.start();
  return true;
}

void TDeferredCommands::RunDue() {
  // A command that waits itself lets the windows run, and with them this look.
  if (running_) return;
  running_ = true;
  while (!commands_.empty() && !Link().RequestBusy) {
    const std::function<void()> command = std::move(commands_.front());
    commands_.pop_front();
    command();
  }
  running_ = false;
  if (!commands_.empty()) look_.start();
}

void TDeferredCommands::Clear() {
  commands_.clear();
  look_.stop();
}

} // namespace devtest
