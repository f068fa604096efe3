#pragma once
// The rules of the self-tests that need no window: which test runs, which indicator
// bit a shape stands for, the clock test's verdict, when a streamed test has fallen
// silent, and what a frame the device sends during the tests is for.

#include "platform/core/DateTime.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace devtest {

// Which test runs (a session's State): there is no 7.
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

// The indicator of a ВСК-4М: bytes 0-3 the digits (byte d − 1 for digit d, digit 1
// rightmost), bits 0-7 segments a-g and the decimal point; byte 4 the two lamps.
using TIndication = std::array<std::uint8_t, 5>;
// A shape's Tag names its bit: 10 × digit + segment (1-8), or 51 and 52 for the lamps.
constexpr int UpperLampTag = 51;
constexpr int LowerLampTag = 52;
// The 34 tags in order: digit 1's segments a to the point, ... digit 4's, the two lamps.
std::vector<int> IndicatorTags();
bool IndicatorBitSet(const TIndication &bytes, int tag);
void ToggleIndicatorBit(TIndication &bytes, int tag);

// The LEDs of a ТРМД: bit 0 red (Tag 0), bit 1 green (Tag 1).
constexpr int RedLedTag = 0;
constexpr int GreenLedTag = 1;

// What the last clock command did (a clock record's RunState).
enum : int { crsNone = -1, crsStopped = 0, crsStarted = 1 };
// A clock reading as the clock test shows it ("dd.MM.yy hh:mm:ss"), empty for 0.
QString TestClockText(TDateTime reading);
// The verdict after a poll: a started clock must have moved since the previous poll, a
// stopped one must not. Nothing (the text stays) without a previous reading or before
// any clock command.
std::optional<QString> ClockVerdict(int runState, TDateTime previous, TDateTime reading);

// How long a streamed test may stay without a complete frame: memory 5 s, converter
// three measuring intervals (the editor's value in seconds; 5 s for 0), thermometer
// 15 s; nothing for the other states.
std::optional<int> StreamSilenceLimitMs(int testState, int converterInterval);
// The test of testState has been silent for more than its limit at now.
bool TestFellSilent(int testState, int converterInterval, TDateTime lastFrame, TDateTime now);

// What a frame the device sends during the tests is for, by the running test and its
// command byte.
enum class TTestFrame {
  DeviceError, // the error bit 0x40: a bad packet, and a running memory test fails
  Thermometer, // a reading of the thermometer chip
  Converter,   // sixteen converter samples
  MemoryStep,  // one page of a memory test
  Dropped,     // not for the running test
};
TTestFrame ClassifyTestFrame(int testState, std::uint8_t command);

} // namespace devtest
