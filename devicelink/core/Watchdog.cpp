/*
 * Compares the two times in milliseconds: a silence of exactly 15 000 ms still passes, and the
 * idle flag is set only together with the blanking one.
 */
#include "devicelink/core/Watchdog.h"

TWatchdogVerdict LiveWatchdog(TDateTime Now, TDateTime LastLiveFrameTime, int DeviceKind, bool LiveDataOn,
                              bool RequestBusy, bool MemoryReading) {
  TWatchdogVerdict verdict;
  const std::int64_t silence = DateTimeToLinearMSecs(Now) - DateTimeToLinearMSecs(LastLiveFrameTime);
  if (silence <= LiveSilenceLimitMs) return verdict;
  verdict.BlankLiveValues = true;
  verdict.LinkIdle = DeviceKind == 1 && LiveDataOn && !RequestBusy && !MemoryReading;
  return verdict;
}
