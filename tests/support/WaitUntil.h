#pragma once
// Waits for a condition with a bounded limit instead of sleeping a fixed time.

#include "platform/core/MessageBox.h"

#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <functional>
#include <thread>

// A condition that costs a request to another process can be looked at less often.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(5),
               std::chrono::milliseconds every = std::chrono::milliseconds(1)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    std::this_thread::sleep_for(every);
  }
  return true;
}

// The same while serving the application's events, for conditions that windows, timers
// or the port's events bring about.
inline bool WaitServing(const std::function<bool()> &condition, int limitMs = 5000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The same in an event loop, idle between its looks at the condition as the program's
// own loop is: an event another thread posts (the serial port's) runs at once, not at
// the next look.
inline bool WaitInEventLoop(const std::function<bool()> &condition, int limitMs = 5000) {
  if (condition()) return true;
  QEventLoop loop;
  QTimer look, limit;
  look.setInterval(1);
  limit.setSingleShot(true);
  limit.setInterval(limitMs);
  QObject::connect(&look, &QTimer::timeout, &loop, [&] {
    if (condition()) loop.quit();
  });
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  look.start();
  limit.start();
  loop.exec();
  return condition();
}
