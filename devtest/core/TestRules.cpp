/*
 * Makes the decisions of the self-tests from the arguments alone and keeps no state between calls.
 * TTestSession::TakeFrame asks ClassifyTestFrame where a frame belongs, and its Tick uses
 * ClockVerdict and TestFellSilent. The indicator functions share TagBit, so a tag without a bit
 * reads as off and toggles nothing.
 */
#include "devtest/core/TestRules.h"

namespace devtest {

namespace {
constexpr std::uint8_t ErrorBit = 0x40;
constexpr std::uint8_t ThermometerBits = 0x0D;
constexpr std::uint8_t ConverterBits = 0x0C;
constexpr std::uint8_t MemoryBits = 0x36;

bool HasAll(std::uint8_t command, std::uint8_t bits) { return (command & bits) == bits; }

// The byte and bit a tag stands for; false for a tag that names none.
bool TagBit(int tag, int &byte, int &bit) {
  // Tag 38 gives byte 2, bit 7, and tag 51 gives byte 4, bit 0. Tag 30 gives bit -1 and tag 5
  // gives byte -1, and both are refused.
  byte = tag / 10 - 1;
  bit = tag % 10 - 1;
  if (byte >= 0 && byte < 4) return bit >= 0 && bit < 8;
  return byte == 4 && (bit == 0 || bit == 1);
}
} // namespace

std::vector<int> IndicatorTags() {
  std::vector<int> tags;
  for (int digit = 1; digit <= 4; ++digit)
    for (int segment = 1; segment <= 8; ++segment) tags.push_back(10 * digit + segment);
  tags.push_back(UpperLampTag);
  tags.push_back(LowerLampTag);
  return tags;
}

bool IndicatorBitSet(const TIndication &bytes, int tag) {
  int byte = 0, bit = 0;
  return TagBit(tag, byte, bit) && (bytes[std::size_t(byte)] >> bit & 1) != 0;
}

void ToggleIndicatorBit(TIndication &bytes, int tag) {
  int byte = 0, bit = 0;
  if (TagBit(tag, byte, bit)) bytes[std::size_t(byte)] ^= std::uint8_t(1u << bit);
}

QString TestClockText(TDateTime reading) {
  return reading == 0 ? QString() : FormatDateTime(QStringLiteral("dd.MM.yy hh:mm:ss"), reading);
}

std::optional<QString> ClockVerdict(int runState, TDateTime previous, TDateTime reading) {
  // SwitchClock zeroes the previous reading, so the first successful poll after a command only
  // sets the baseline and the second can judge.
  if (previous == 0 || runState == crsNone) return std::nullopt;
  const bool moved = reading != previous;
  const bool sound = runState == crsStarted ? moved : !moved;
  return sound ? QStringLiteral("Часы исправны") : QStringLiteral("Часы не исправны");
}

std::optional<int> StreamSilenceLimitMs(int testState, int converterInterval) {
  switch (testState) {
  case tsMemory:
  case tsUnitMemory: return 5000;
  // An interval of 10 gives 30000 ms.
  case tsConverter: return converterInterval == 0 ? 5000 : 3 * converterInterval * 1000;
  case tsThermometer: return 15000;
  default: return std::nullopt;
  }
}

bool TestFellSilent(int testState, int converterInterval, TDateTime lastFrame, TDateTime now) {
  const std::optional<int> limit = StreamSilenceLimitMs(testState, converterInterval);
  // The comparison is strict: with a 5000 ms limit, 5000 ms of silence still passes and 5001 does
  // not.
  return limit && DateTimeToLinearMSecs(now) - DateTimeToLinearMSecs(lastFrame) > *limit;
}

TTestFrame ClassifyTestFrame(int testState, std::uint8_t command) {
  // This comes before the state checks because an error frame can carry a test's bits as well:
  // 0x76 contains all of 0x36 but is a device error.
  if (command & ErrorBit) return TTestFrame::DeviceError;
  // The bit sets overlap, so the running test has to decide: 0x0D is a thermometer frame during
  // the thermometer test and a converter frame during the converter test.
  if (testState == tsThermometer && HasAll(command, ThermometerBits)) return TTestFrame::Thermometer;
  if (testState == tsConverter && HasAll(command, ConverterBits)) return TTestFrame::Converter;
  if ((testState == tsMemory || testState == tsUnitMemory) && HasAll(command, MemoryBits)) return TTestFrame::MemoryStep;
  return TTestFrame::Dropped;
}

} // namespace devtest
