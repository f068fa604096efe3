#pragma once
// Time for the parameter window's tests without real time: the window's tick given by
// the test, and steps run from inside a device request or at a time on the link's
// clock, served by the waits of the requests as the program's own events would be.

#include "devicelink/core/LinkSession.h"
#include "devicelink/forms/UParam.h"
#include "tests/support/SimulatedPorts.h"
#include "tools/devsim/InMemoryDevice.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

// The window's one-second tick, as its timer gives it.
inline void TimerTick(TFParam &form) { QMetaObject::invokeMethod(form.Timer1, "timeout", Qt::DirectConnection); }

// Runs the step from inside the first request the device receives from now on, or
// each one: the receipt posts it and the request's wait for its answer serves it.
// ran() tells whether a request was still under way then.
class DuringRequests {
public:
  enum Which { First, Every };

  DuringRequests(InMemoryDevice &device, std::function<void()> step, Which which = First) : device_(device) {
    device_.setRequestObserver([this, which, step = std::move(step)](const SimRequest &) {
      if (which == First && posted_) return;
      posted_ = true;
      QTimer::singleShot(0, &context_, [this, step] {
        if (!Link().RequestBusy) return;
        ran_ = true;
        step();
      });
    });
  }
  ~DuringRequests() { device_.setRequestObserver({}); }
  DuringRequests(const DuringRequests &) = delete;
  DuringRequests &operator=(const DuringRequests &) = delete;

  bool ran() const { return ran_; }

private:
  InMemoryDevice &device_;
  QObject context_; // posted calls go with the helper
  bool posted_ = false;
  bool ran_ = false;
};

// Steps due at times on the link's clock, counted from now, each run once from the
// event loop when it is served at or after its time, as a timer due then would run (a
// request's wait serves it every millisecond of its clock).
class OnTheClock {
public:
  using Step = std::pair<TLinkClock::Duration, std::function<void()>>;

  OnTheClock(TestClock &clock, std::vector<Step> steps) : clock_(clock), start_(clock.Now()), steps_(std::move(steps)) {
    look_.setInterval(0);
    QObject::connect(&look_, &QTimer::timeout, [this] {
      while (next_ < steps_.size() && clock_.Now() - start_ >= steps_[next_].first) steps_[next_++].second();
      if (next_ == steps_.size()) look_.stop();
    });
    look_.start();
  }
  OnTheClock(const OnTheClock &) = delete;
  OnTheClock &operator=(const OnTheClock &) = delete;

  bool done() const { return next_ == steps_.size(); }

private:
  TestClock &clock_;
  TLinkClock::TimePoint start_;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  QTimer look_;
};
