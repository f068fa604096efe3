#pragma once
// What the operator sets on a device's own outputs (a ВСК-4М's indicator, a ТРМД's
// LEDs) and what the device has of it. Every setting goes out whole, so only the last
// one matters: settings made while a send waits for its answer go out together right
// after it. The window shows what the device received: the value on its way while a
// send waits, else the last one the device took; a setting the device did not take is
// forgotten, so that the window never shows what the device does not.

#include "devicelink/core/Link.h"

#include <functional>

namespace devtest {

template <typename T>
class TDeviceOutput {
public:
  // What the window shows.
  const T &Shown() const { return sending_ ? onTheWay_ : taken_; }
  const T &Wanted() const { return wanted_; }
  // A setting waits to go out.
  bool Due() const { return due_; }

  // A new setting, to go out with the next Flush even when it equals the last one.
  void Set(const T &value) {
    wanted_ = value;
    due_ = true;
  }
  template <typename Edit>
  void Change(Edit edit) {
    edit(wanted_);
    due_ = true;
  }

  // Sends what is wanted until the device has taken the last setting. Inside a send of
  // its own it only returns: the send under way takes the new setting up after it.
  // lrOk when everything went out; lrRequestRefused when another request waits (the
  // setting stays due: the caller tries again once that wait is over); any other
  // failure forgets what the device did not take. beforeSend runs with the value on its
  // way, so that the window can show it while the send waits.
  int Flush(const std::function<int(const T &)> &send, const std::function<void()> &beforeSend = {}) {
    if (sending_) return lrOk;
    int result = lrOk;
    while (due_) {
      onTheWay_ = wanted_;
      due_ = false;
      sending_ = true;
      if (beforeSend) beforeSend();
      result = send(onTheWay_);
      sending_ = false;
      if (result == lrOk) {
        taken_ = onTheWay_;
      } else if (result == lrRequestRefused) {
        due_ = true;
        break;
      } else {
        wanted_ = taken_;
        due_ = false;
        break;
      }
    }
    return result;
  }

private:
  T taken_{};
  T wanted_{};
  T onTheWay_{};
  bool due_ = false;
  bool sending_ = false;
};

} // namespace devtest
