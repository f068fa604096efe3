#pragma once
// The one-second watchdog of the live values: the rule as a function of what it looks
// at, so that the main windows' timers only apply the verdict.

#include "platform/core/DateTime.h"

#include <cstdint>

// Silence longer than this blanks the live values.
constexpr std::int64_t LiveSilenceLimitMs = 15'000;

struct TWatchdogVerdict {
  bool BlankLiveValues = false; // more than 15 s since the last frame
  bool LinkIdle = false;        // and the link goes idle (LinkState 0, the idle icon)
};

// More than 15 s since LastLiveFrameTime blanks the live values; for a ВСК-4М
// (DeviceKind 1) with live data on, while neither a request nor a memory read is under
// way, the link goes idle as well. With LiveDataOn false the watchdog only blanks.
TWatchdogVerdict LiveWatchdog(TDateTime Now, TDateTime LastLiveFrameTime, int DeviceKind, bool LiveDataOn,
                              bool RequestBusy, bool MemoryReading);
