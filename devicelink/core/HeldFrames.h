#pragma once
// Frames the device sent on its own (live readings, calibration-mode frames, a test's
// reports) while a retried request dropped the late answers of its earlier tries. The
// request holds them for the program's receive path, which takes them before any byte
// the port holds, in order and once, as if they had come right after the request.

#include <cstdint>
#include <functional>
#include <vector>

// Holds one received frame: Count bytes from its opening C0 up to (not including) its
// closing C0, which is added.
void HoldReceivedFrame(const std::uint8_t *bytes, int count);
bool HeldFramesWaiting();
// The held frames' bytes, each frame from its opening to its closing C0; none is left.
std::vector<std::uint8_t> TakeHeldFrames();
// Forgets them (they belong to a link that is gone).
void DropHeldFrames();

// The receive path that takes held frames, until its owner withdraws it (the last one
// set is in force).
void SetHeldFramesReceiver(const void *owner, std::function<void()> receiver);
void WithdrawHeldFramesReceiver(const void *owner);
// Asks the receive path to take the held frames once the event loop runs again, that
// is after the request's caller has returned. Without an event loop nothing is asked.
void NotifyHeldFrames();
