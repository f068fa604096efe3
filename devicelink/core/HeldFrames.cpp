#include "HeldFrames.h"

#include "Frame.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {
std::vector<std::uint8_t> held;
const void *receiverOwner = nullptr;
std::function<void()> receiver;
bool notified = false; // a call to the receiver is on its way
} // namespace

void HoldReceivedFrame(const std::uint8_t *bytes, int count) {
  if (bytes == nullptr || count <= 0) return;
  held.insert(held.end(), bytes, bytes + count);
  held.push_back(FrameEnd);
}

bool HeldFramesWaiting() { return !held.empty(); }

std::vector<std::uint8_t> TakeHeldFrames() {
  std::vector<std::uint8_t> taken;
  taken.swap(held);
  return taken;
}

void DropHeldFrames() { held.clear(); }

void SetHeldFramesReceiver(const void *owner, std::function<void()> r) {
  receiverOwner = owner;
  receiver = std::move(r);
}

void WithdrawHeldFramesReceiver(const void *owner) {
  if (owner != receiverOwner) return;
  receiverOwner = nullptr;
  receiver = nullptr;
}

void NotifyHeldFrames() {
  QCoreApplication *app = QCoreApplication::instance();
  if (app == nullptr || notified) return;
  notified = true;
  QMetaObject::invokeMethod(
      app,
      [] {
        notified = false;
        if (receiver && HeldFramesWaiting()) receiver();
      },
      Qt::QueuedConnection);
}
