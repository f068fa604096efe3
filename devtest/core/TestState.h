#pragma once
// Tests mode and the test that runs: program-wide, on the GUI thread only. The main
// window reads them to refuse a disconnect or a close while a memory test runs.

#include "DateTime.h"

#include <array>
#include <cstdint>

namespace devtest {

// Values of TestState: the running test (there is no 7).
enum : int {
  tsNone = 0,
  tsIndicator = 1,
  tsClock = 2,
  tsRelay = 3,
  tsMemory = 4,      // memory of a ВСК-4М
  tsConverter = 5,
  tsThermometer = 6,
  tsUnitMemory = 8,  // memory of a ТРМД
  tsLeds = 9,
};

extern int TestsModeOn; // 1 while the test panel is shown
extern int TestState;

// What the tests keep between their handlers (TestRules.h for their meaning).
extern std::array<std::uint8_t, 5> IndicationBytes; // the indicator's segments and lamps
extern std::uint8_t LedBits;                        // the LEDs of a ТРМД
extern int ClockRunState;                           // -1 none, 1 started, 0 stopped
extern TDateTime PrevClockReading;                  // the clock test's previous poll; 0: none
extern TDateTime LastFrameTime;                     // the last frame of a streamed test, or its start
extern int MemoryErrorCount;                        // failing frames of the running memory test
extern int MemoryPage;                              // page of the last memory-test frame

// A memory test runs: it must not be interrupted.
bool MemoryTestRunning();

// While a memory test runs, shows "Дождитесь окончания теста памяти" and returns true:
// the caller does nothing else.
bool RefuseDuringMemoryTest();

} // namespace devtest
