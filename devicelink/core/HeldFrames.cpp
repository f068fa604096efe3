/*
 * Keeps frames in the link session as one run of bytes until the receive path takes them. Setting
 * a receiver calls nothing by itself: NotifyHeldFrames queues the call, and the receiver empties
 * the store through TakeHeldFrames.
 */
#include "devicelink/core/HeldFrames.h"

#include "devicelink/core/LinkSession.h"
#include "devicelink/frame/Frame.h"

#include <QCoreApplication>
#include <QMetaObject>

void HoldReceivedFrame(const std::uint8_t *bytes, int count) {
  if (bytes == nullptr || count <= 0) return;
  std::vector<std::uint8_t> &held = Link().Held.Bytes;
  held.insert(held.end(), bytes, bytes + count);
  held.push_back(FrameEnd);
}

bool HeldFramesWaiting() { return !Link().Held.Bytes.empty(); }

std::vector<std::uint8_t> TakeHeldFrames() {
  std::vector<std::uint8_t> taken;
  taken.swap(Link().Held.Bytes);
  return taken;
}

void DropHeldFrames() { Link().Held.Bytes.clear(); }

void SetHeldFramesReceiver(const void *owner, std::function<void()> receiver) {
  Link().Held.ReceiverOwner = owner;
  Link().Held.Receiver = std::move(receiver);
}

void WithdrawHeldFramesReceiver(const void *owner) {
  THeldFrames &held = Link().Held;
  // An earlier owner withdrawing late must not remove the receiver set after its own.
  if (owner != held.ReceiverOwner) return;
  held.ReceiverOwner = nullptr;
  held.Receiver = nullptr;
}

void NotifyHeldFrames() {
  QCoreApplication *app = QCoreApplication::instance();
  // One queued call serves all frames held before it runs.
  if (app == nullptr || Link().Held.Notified) return;
  Link().Held.Notified = true;
  // The session in force when the call comes (a test's may have ended meanwhile).
  QMetaObject::invokeMethod(
      app,
      [] {
        THeldFrames &held = Link().Held;
        // Cleared before the receiver runs, so a notice raised inside it queues a new call.
        held.Notified = false;
        if (held.Receiver && !held.Bytes.empty()) held.Receiver();
      },
      Qt::QueuedConnection);
}
