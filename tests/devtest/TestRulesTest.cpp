// The self-tests' rules without a device: indicator bits, the clock verdict, the
// silence limits of the streamed tests, what a frame during the tests is for, and the
// RTC RAM outcome.
#include "devtest/core/TestCommands.h"
#include "devtest/core/TestRules.h"

#include "devicelink/core/Link.h"

#include <gtest/gtest.h>

using namespace devtest;

// Feeds the rule functions with tables of cases and compares their results, with no window, port
// or waiting. Each rule gets the running state as a plain argument, so a row can put it in a state
// without starting a test. Moments are passed in as TDateTime values, so even an hour of silence
// is checked at once. SCOPED_TRACE names the row that failed.
TEST(IndicatorBits, EachShapeTogglesItsOwnBit) {
  const std::vector<int> tags = IndicatorTags();
  ASSERT_EQ(tags.size(), 34u);
  struct Case {
    int tag;
    std::size_t byte;
    std::uint8_t mask;
  } cases[] = {
      {11, 0, 0x01}, // digit 1 (rightmost), segment a
      {18, 0, 0x80}, // its decimal point
      {43, 3, 0x04}, // segment c of the leftmost digit
      {27, 1, 0x40}, // segment g of digit 2
      {51, 4, 0x01}, // upper lamp
      {52, 4, 0x02}, // lower lamp
  };
  // The tens of a tag choose the byte and the units the bit: tag 43 gives byte 4 - 1 = 3 and mask
  // 1 << (3 - 1) = 0x04. Tags 51 and 52 follow the same sum into byte 4. Whole arrays are
  // compared, so a toggle that also touched another bit would fail.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tag);
    TIndication bytes{};
    ToggleIndicatorBit(bytes, c.tag);
    TIndication expected{};
    expected[c.byte] = c.mask;
    EXPECT_EQ(bytes, expected);
    EXPECT_TRUE(IndicatorBitSet(bytes, c.tag));
    ToggleIndicatorBit(bytes, c.tag); // a second press takes it back
    EXPECT_EQ(bytes, TIndication{});
  }
  // Every tag names a bit of its own: all 34 set give four full digits and two lamps.
  TIndication all{};
  // A toggle flips its bit, so a tag listed twice would clear it again. With 34 tags for 4 * 8 + 2
  // bits, the full bytes below prove that none repeats and none is left out.
  for (int tag : tags) ToggleIndicatorBit(all, tag);
  EXPECT_EQ(all, (TIndication{0xFF, 0xFF, 0xFF, 0xFF, 0x03}));
  // Tags that name no bit change nothing.
  for (int tag : {0, 10, 19, 50, 53, 59, 61}) {
    SCOPED_TRACE(tag);
    TIndication bytes{};
    ToggleIndicatorBit(bytes, tag);
    EXPECT_EQ(bytes, TIndication{});
    // Asked of the fully set bytes, so the false answer comes from the tag and not from an empty
    // indication.
    EXPECT_FALSE(IndicatorBitSet(all, tag));
  }
}

TEST(ClockTest, VerdictAfterEachPoll) {
  const TDateTime a = 40000.5;
  // TDateTime counts days, so one second is 1/86400.
  const TDateTime b = a + 1.0 / 86400;
  struct Case {
    const char *what;
    int runState;
    TDateTime previous, reading;
    const char *verdict; // nullptr: the text stays
  } cases[] = {
      {"started and moving", crsStarted, a, b, "Часы исправны"},
      {"started and standing", crsStarted, a, a, "Часы не исправны"},
      {"stopped and moving", crsStopped, a, b, "Часы не исправны"},
      {"stopped and standing", crsStopped, a, a, "Часы исправны"},
      {"a failed read after a good one is a change", crsStarted, a, 0, "Часы исправны"},
      {"a failed read of a stopped clock", crsStopped, a, 0, "Часы не исправны"},
      {"first poll after a start", crsStarted, 0, b, nullptr},
      {"first poll after a failed read", crsStopped, 0, a, nullptr},
      {"no clock command yet", crsNone, a, b, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A running clock is good when the reading differs from the previous one, a stopped clock when
    // it does not. A previous value of 0 leaves nothing to compare with, so no verdict comes back.
    const std::optional<QString> verdict = ClockVerdict(c.runState, c.previous, c.reading);
    if (c.verdict == nullptr) EXPECT_FALSE(verdict.has_value());
    else EXPECT_EQ(verdict.value_or("none"), c.verdict);
  }
  TDateTime shown = 0;
  ASSERT_TRUE(TryEncodeDateTime({2009, 3, 5, 7, 8, 9, 0}, shown));
  EXPECT_EQ(TestClockText(shown), "05.03.09 07:08:09");
  // Zero is what a failed read gives, so it becomes an empty text and not the date of day 0.
  EXPECT_EQ(TestClockText(0), "");
}

TEST(StreamedTests, FallSilentAfterTheirLimit) {
  struct Case {
    int state, interval, limitMs;
  } cases[] = {
      {tsMemory, 1, 5000},       {tsUnitMemory, 20, 5000}, {tsConverter, 20, 60000},
      {tsConverter, 1, 3000},    {tsConverter, 0, 5000},   {tsThermometer, 20, 15000},
  };
  const TDateTime start = 40000.25;
  // Milliseconds become a fraction of a day. Near 40000 a double still resolves less than a
  // microsecond, so the 1 ms past the limit is not lost in rounding.
  const auto after = [start](int ms) { return start + ms / 86400000.0; };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " " << c.interval);
    // The converter may miss three intervals: 20 s gives 60000 ms, 1 s gives 3000 ms. Interval 0
    // would give no time at all, and 5000 ms applies.
    EXPECT_EQ(StreamSilenceLimitMs(c.state, c.interval), c.limitMs);
    EXPECT_FALSE(TestFellSilent(c.state, c.interval, start, after(c.limitMs))); // "more than"
    EXPECT_TRUE(TestFellSilent(c.state, c.interval, start, after(c.limitMs + 1)));
  }
  for (int state : {tsNone, tsIndicator, tsClock, tsRelay, tsLeds}) {
    SCOPED_TRACE(state);
    EXPECT_FALSE(StreamSilenceLimitMs(state, 1).has_value());
    EXPECT_FALSE(TestFellSilent(state, 1, start, after(3600000)));
  }
}

TEST(TestFrames, GoToTheRunningTestByTheirCommandBits) {
  struct Case {
    int state;
    std::uint8_t command;
    TTestFrame kind;
  } cases[] = {
      {tsThermometer, 0x0D, TTestFrame::Thermometer},
      {tsConverter, 0x0C, TTestFrame::Converter},
      {tsConverter, 0x0D, TTestFrame::Converter}, // a thermometer frame carries the converter's bits
      {tsThermometer, 0x0C, TTestFrame::Dropped},
      {tsMemory, 0x36, TTestFrame::MemoryStep},
      {tsUnitMemory, 0x37, TTestFrame::MemoryStep},
      {tsMemory, 0x35, TTestFrame::Dropped},
      {tsMemory, 0x76, TTestFrame::DeviceError},
      {tsConverter, 0x4C, TTestFrame::DeviceError},
      {tsNone, 0x40, TTestFrame::DeviceError},
      {tsNone, 0x36, TTestFrame::Dropped},
      {tsIndicator, 0x0D, TTestFrame::Dropped},
  };
  // The error bit 0x40 wins in the states tried, even with no test running. Otherwise the code
  // must hold the bits of the running test: 0x37 holds those of 0x36, while 0x35 lacks 0x02 and is
  // dropped.
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " " << int(c.command));
    EXPECT_EQ(ClassifyTestFrame(c.state, c.command), c.kind);
  }
}

TEST(RtcRam, EachPairGivesALineAndAnyErrorFailsTheTest) {
  TFrameBuffer answer{};
  // Six header bytes, with the length 8 low byte first, then four pairs of the byte written and
  // its result, where 0 means success.
  const std::uint8_t payload[] = {0x38, 0, 0, 0, 8, 0, 0x55, 0, 0xAA, 0, 0x0F, 1, 0xFF, 0};
  answer.Length = sizeof payload;
  std::copy(std::begin(payload), std::end(payload), answer.Data);
  TRtcRamOutcome outcome = RtcRamOutcome(answer);
  EXPECT_EQ(outcome.Lines, (QStringList{"Запись байта 55h - ОК", "Запись байта AAh - ОК", "Запись байта 0Fh - Ошибка",
                                        "Запись байта FFh - ОК"}));
  EXPECT_EQ(outcome.Lines[0].right(2), QString::fromUtf8("\u041E\u041A")); // Cyrillic О, К
  EXPECT_EQ(outcome.FailedLines, QStringList{"Запись байта 0Fh - Ошибка"});
  EXPECT_EQ(outcome.Verdict, "ОЗУ RTC не исправно");

  // Index 11 is the result of the third pair, 0Fh: 6 header bytes, two pairs of 2, then the byte
  // itself. Clearing it leaves no failed pair.
  answer.Data[11] = 0;
  EXPECT_EQ(RtcRamOutcome(answer).Verdict, "ОЗУ RTC исправно");
  EXPECT_TRUE(RtcRamOutcome(answer).FailedLines.isEmpty());
}
