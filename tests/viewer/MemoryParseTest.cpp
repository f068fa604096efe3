/*
 * Checks how a memory image is scanned for recordings and turned into numbered rows. A recording
 * starts with a ten-byte header, FE FE, six BCD bytes of time and a two-byte interval, and goes on
 * in two-byte words, low byte first, some of which are markers and not values. Short cases are hex
 * text laid over an erased image; long ones and those at the image's end come from the simulator's
 * builder. The parse gets the image together with a used size, which bounds the scan.
 */
#include "tests/viewer/MemoryFixtures.h"
#include "tools/devsim/SimMemoryImage.h"
#include "viewer/core/MemoryParse.h"

#include <gtest/gtest.h>

using namespace viewer;

namespace {
// The used size is the length of the given bytes, so the erased filler behind them stays outside
// the scan.
std::vector<TRecordingRow> Parse(const QByteArray &bytes) {
  return ParseMemory(ImageWith(bytes), std::int32_t(bytes.size()));
}
} // namespace

TEST(BcdDateTime, DigitsMonthLengthsAndTimeRanges) {
  struct Case {
    const char *bytes;
    bool valid;
    DateTimeParts parts;
  };
  // A byte reads as two decimal digits, 0x59 as 59. With a low nibble above 9 only the high digit
  // counts, so 1F 3C 5B gives 01:03:05. The range check works on the result, which is why a day of
  // 1A is accepted as 1 and one of 0A is refused as 0.
  const Case cases[] = {
      {"07 05 15 12 34 56", true, {2007, 5, 15, 12, 34, 56, 0}},
      {"00 01 01 00 00 00", true, {2000, 1, 1, 0, 0, 0, 0}},
      {"99 12 31 23 59 59", true, {2099, 12, 31, 23, 59, 59, 0}},
      {"08 02 29 00 00 00", true, {2008, 2, 29, 0, 0, 0, 0}},   // a leap year
      {"07 02 29 00 00 00", false, {}},                         // not one
      {"00 02 29 00 00 00", true, {2000, 2, 29, 0, 0, 0, 0}},   // 2000 divides by 400
      {"07 04 31 00 00 00", false, {}},                         // 31 April
      {"07 04 30 00 00 00", true, {2007, 4, 30, 0, 0, 0, 0}},
      {"07 05 1A 12 34 56", true, {2007, 5, 1, 12, 34, 56, 0}}, // low nibble above 9: the high alone
      {"07 05 15 1F 3C 5B", true, {2007, 5, 15, 1, 3, 5, 0}},
      {"07 05 0A 12 34 56", false, {}},                         // reads as day 0
      {"07 05 A1 12 34 56", false, {}},                         // high nibble above 9
      {"A7 05 15 12 34 56", false, {}},
      {"07 05 15 12 34 F6", false, {}},
      {"07 00 15 12 34 56", false, {}},
      {"07 13 15 12 34 56", false, {}},
      {"07 05 00 12 34 56", false, {}},
      {"07 05 15 24 00 00", false, {}},                         // hour 0x24
      {"07 05 15 23 60 00", false, {}},
      {"07 05 15 23 00 60", false, {}},
  };
  for (const Case &c : cases) {
    const QByteArray b = Hex(c.bytes);
    std::array<std::uint8_t, 6> bytes;
    std::memcpy(bytes.data(), b.constData(), 6);
    // The -1 is a marker: a refused date must leave the caller's value as it was.
    TDateTime value = -1;
    EXPECT_EQ(DecodeBcdDateTime(bytes, value), c.valid) << c.bytes;
    if (c.valid) {
      const DateTimeParts p = DecodeDateTime(value);
      EXPECT_EQ(std::tie(p.year, p.month, p.day, p.hour, p.minute, p.second, p.msec),
                std::tie(c.parts.year, c.parts.month, c.parts.day, c.parts.hour, c.parts.minute, c.parts.second,
                         c.parts.msec))
          << c.bytes;
    } else {
      EXPECT_EQ(value, -1) << c.bytes;
    }
  }
}

TEST(MemoryParse, TwoHeadersGiveNumberedRowsWithTheirEndAndFirstValueOffset) {
  // Four bytes precede the first header, so it lies at 4 to 13 and its three values at 14 to 19;
  // the second header starts at 20 and its values at 30. The leading zero bytes belong to no
  // recording and are not reported as zero values.
  const QByteArray memory = Hex("00 00 00 00") + MayHeader() + Hex("64 00 65 00 66 00") +
                            Hex("FE FE 07 05 15 13 00 00 0A 00 01 00 02 00 03 00 04 00");
  const auto rows = Parse(memory);
  ASSERT_EQ(rows.size(), 2u);

  EXPECT_EQ(rows[0].Number, 1);
  EXPECT_FALSE(rows[0].Select);
  EXPECT_EQ(rows[0].BegRecord, Time(2007, 5, 15, 12, 34, 56));
  // The first value is taken at the start time, so three values span only two intervals: 20
  // seconds here.
  EXPECT_EQ(MSecs(rows[0].EndRecord), MSecs(rows[0].BegRecord) + 2 * 10'000);
  EXPECT_EQ(rows[0].Interval, 10);
  EXPECT_EQ(rows[0].QRec, 3);
  EXPECT_EQ(rows[0].Label, 4 + 10);
  EXPECT_EQ(rows[0].Comment, "OK");

  EXPECT_EQ(rows[1].Number, 2);
  EXPECT_EQ(rows[1].BegRecord, Time(2007, 5, 15, 13, 0, 0));
  EXPECT_EQ(MSecs(rows[1].EndRecord), MSecs(rows[1].BegRecord) + 3 * 10'000);
  EXPECT_EQ(rows[1].QRec, 4);
  EXPECT_EQ(rows[1].Label, 20 + 10);
}

TEST(MemoryParse, HeadersThatAreNoRecordingsAreStepedOver) {
  struct Case {
    const char *what;
    const char *bytes;
    int rows;
    int label; // of the one row expected
  };
  // Label shows where the scan picked up again. In the first case the real header begins at offset
  // 2, so its value is at 12. In the last the bad header and its one word fill 12 bytes, the good
  // header begins at 12 and its value is at 22.
  const Case cases[] = {
      {"FE FE FE FE: the scan goes on two bytes further", "FE FE FE FE 07 05 15 12 34 56 0A 00 01 00", 1, 12},
      {"a header followed directly by FE FE FE FE", "FE FE 07 05 15 12 34 56 0A 00 FE FE FE FE 01 00", 0, 0},
      {"hour 0x24", "FE FE 07 05 15 24 00 00 0A 00 01 00 02 00", 0, 0},
      {"31 April", "FE FE 07 04 31 12 00 00 0A 00 01 00 02 00", 0, 0},
      {"high nibble above 9", "FE FE 07 B5 15 12 00 00 0A 00 01 00", 0, 0},
      {"FF among the time bytes", "FE FE 07 05 15 FF 00 00 0A 00 01 00", 0, 0},
      {"FF in the interval", "FE FE 07 05 15 12 00 00 FF 00 01 00", 0, 0},
      {"FE FE at the first value word", "FE FE 07 05 15 12 00 00 0A 00 FE FE 01 00", 0, 0},
      {"FE FE pair across the interval and the first value", "FE FE 07 05 15 12 00 00 0A FE FE 00 01 00", 0, 0},
      {"FE FE pair begins at the last byte of the first value", "FE FE 07 05 15 12 00 00 0A 00 01 FE FE 00 01 00",
       0, 0},
      {"a bad header and then a good one", "FE FE 07 05 15 24 00 00 0A 00 01 00 FE FE 07 05 15 12 00 00 0A 00 01 00",
       1, 22},
  };
  for (const Case &c : cases) {
    const auto rows = Parse(Hex(c.bytes));
    // This has to be an ASSERT, since the lines below index the first row.
    ASSERT_EQ(int(rows.size()), c.rows) << c.what;
    if (c.rows == 1) {
      EXPECT_EQ(rows[0].Number, 1) << c.what; // rejected headers take no number
      EXPECT_EQ(rows[0].Label, c.label) << c.what;
    }
  }
}

TEST(MemoryParse, CommentsCountZerosOutOfRangeValuesAndHardwareErrors) {
  struct Case {
    const char *what;
    QByteArray bytes;
    int qrec;
    const char *comment;
  };
  // Zeros and FC FC words count as values and are also tallied in the comment; FB FB takes the
  // flags word after it along, and neither is a value. In "everything", FB FB 01 00 is skipped and
  // the six words left are three zeros, two FC FC and one 7.
  const Case cases[] = {
      {"two zeros and one out of range", MayHeader() + Hex("00 00 05 00 FC FC 00 00"), 4,
       "2-Нулевых значений 1-За пределами значений "},
      {"a hardware error inside", MayHeader() + Hex("05 00 FB FB 01 02 06 00"), 2, "Аппаратная ошибка! "},
      {"a hardware error before the header counts for it", Hex("FB FB 80 00") + MayHeader() + Hex("05 00"), 1,
       "Аппаратная ошибка! "},
      {"everything", MayHeader() + Hex("FB FB 01 00 00 00 FC FC FC FC 00 00 00 00 07 00"), 6,
       "Аппаратная ошибка! 3-Нулевых значений 2-За пределами значений "},
      {"words without value count nothing", MayHeader() + Hex("FF FF 55 55 AA AA 05 00 FF FF"), 1, "OK"},
  };
  for (const Case &c : cases) {
    const auto rows = Parse(c.bytes);
    ASSERT_EQ(rows.size(), 1u) << c.what;
    EXPECT_EQ(rows[0].QRec, c.qrec) << c.what;
    EXPECT_EQ(rows[0].Comment, QString::fromUtf8(c.comment)) << c.what;
  }
}

TEST(MemoryParse, ProblemCountsStartAgainWithEachRecording) {
  // The error and the zero lie inside the first recording and stay with it: the second header
  // starts from empty tallies. Only what comes before the first header is carried into a
  // recording, as the cases above show.
  const QByteArray memory = MayHeader() + Hex("00 00 FB FB 01 00 01 00") + Hex("FF FF") +
                            Hex("FE FE 07 05 15 13 00 00 0A 00 01 00");
  const auto rows = Parse(memory);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Comment, "Аппаратная ошибка! 1-Нулевых значений ");
  EXPECT_EQ(rows[1].Comment, "OK");
}

TEST(MemoryParse, ARecordingWithoutValuesHasNoRowButKeepsItsNumber) {
  // The header is valid but is followed only by markers and an error with its flags. Unlike a
  // rejected header, such a recording uses up a number, so the row that follows is number 2.
  const QByteArray memory = MayHeader() + Hex("FF FF 55 55 FB FB 00 01") +
                            Hex("FE FE 07 05 15 13 00 00 0A 00 01 00");
  const auto rows = Parse(memory);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Number, 2);
  EXPECT_EQ(rows[0].Comment, "OK"); // the empty recording's hardware error went with it
}

TEST(MemoryParse, OnlyTheUsedPartIsCut) {
  const QByteArray memory = MayHeader() + Hex("01 00 02 00 03 00 04 00");
  const std::vector<std::uint8_t> image = ImageWith(memory);
  // The values start at offsets 10, 12, 14 and 16. A used size of 14 takes in the first two; 15
  // reaches the first byte of the third.
  EXPECT_EQ(ParseMemory(image, 14).at(0).QRec, 2);
  EXPECT_EQ(ParseMemory(image, 15).at(0).QRec, 3); // a word begun inside the used part is read whole
  EXPECT_TRUE(ParseMemory(image, 10).empty());     // a header at the end of the used part has no value
  EXPECT_TRUE(ParseMemory(image, 0).empty());
  EXPECT_TRUE(ParseMemory(image, -1).empty());
  // The lowest int32 is tried because subtracting from it before its sign is checked would
  // overflow.
  EXPECT_TRUE(ParseMemory(image, std::numeric_limits<std::int32_t>::min()).empty());
}

TEST(MemoryParse, ALongRecordingEndsExactlyOnTime) {
  SimMemoryBuilder memory;
  memory.Header(2031, 12, 31, 23, 59, 59, 1);
  // The values run from 0 to 9,999 and so never equal a marker word such as 0x5555, which would
  // not be counted.
  for (int n = 0; n < 10'000; ++n) memory.Value(std::uint16_t(n));
  const SimMemoryImage built = memory.Build();
  const auto rows = ParseMemory(built.bytes, built.used);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].QRec, 10'000);
  EXPECT_EQ(MSecs(rows[0].EndRecord), MSecs(Time(2031, 12, 31, 23, 59, 59)) + 9'999'000);
  // 9,999 one-second steps are 2:46:39, which carries 23:59:59 into the next year at 02:46:38.
  // Comparing the TDateTime itself, not only its milliseconds, leaves no room for rounding that
  // builds up over the steps.
  EXPECT_EQ(rows[0].EndRecord, Time(2032, 1, 1, 2, 46, 38));
}

// The image is exactly the device's size on the heap, so that the sanitizer build
// catches any byte read past it.
TEST(MemoryParse, NothingIsReadPastTheImage) {
  {
    SimMemoryBuilder memory; // one recording to the very last byte
    memory.Header(2007, 5, 15, 12, 34, 56, 10);
    while (memory.Position() < MemoryImageSize) memory.Value(0x0102);
    // The used size is larger than the image's 270,336 bytes, so the parse has to stop at the
    // image's own end.
    const auto rows = ParseMemory(memory.Build().bytes, 300'000);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].QRec, (MemoryImageSize - 10) / 2);
  }
  {
    SimMemoryBuilder memory; // ... ending in a hardware error whose flags would lie past it
    memory.Header(2007, 5, 15, 12, 34, 56, 10);
    while (memory.Position() < MemoryImageSize - 2) memory.Value(0x0102);
    // The marker takes the last two bytes and leaves no room for its flags; such an error is not
    // reported, hence the "OK".
    memory.Word(0xFBFB);
    const auto rows = ParseMemory(memory.Build().bytes, 300'000);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Comment, "OK");
  }
  for (int fromEnd = 14; fromEnd >= 1; --fromEnd) {
    // A header this close to the end, the rest of the image as recorded bytes.
    SimMemoryBuilder memory;
    // The last 40 bytes are first filled with plain values and then partly overwritten, so
    // whatever lies before the header looks recorded, not erased.
    memory.At(MemoryImageSize - 40);
    for (int k = 0; k < 20; ++k) memory.Value(0x0101);
    // Bytes that would fall past the end must be dropped by the builder; the size check below
    // makes sure the image did not grow.
    memory.At(MemoryImageSize - fromEnd).Bytes({0xFE, 0xFE, 0x07, 0x05, 0x15, 0x12, 0x34, 0x56, 0x0A, 0x00,
                                                0x01, 0x00, 0x02, 0x00});
    const std::vector<std::uint8_t> image = memory.Build().bytes;
    ASSERT_EQ(image.size(), std::size_t(MemoryImageSize));
    const auto rows = ParseMemory(image, 300'000);
    // A whole value fits from 12 bytes before the end on; closer, the header is cut.
    ASSERT_EQ(rows.size(), fromEnd >= 12 ? 1u : 0u) << fromEnd;
    if (!rows.empty()) {
      // Ten header bytes leave four for two values at 14 from the end. At 13 the second value has
      // only its first byte inside the image and is not counted.
      EXPECT_EQ(rows[0].QRec, fromEnd >= 14 ? 2 : 1) << fromEnd;
      EXPECT_EQ(rows[0].Label, MemoryImageSize - fromEnd + 10) << fromEnd;
    }
  }
}

// Runs the simulator's own image through the parse, so a change to the demo recordings has to be
// matched here.
TEST(MemoryParse, TheSimulatorsDemoMemoryHoldsThreeRecordings) {
  const SimMemoryImage demo = DemoMemoryImage(25);
  const auto rows = ParseMemory(demo.bytes, demo.used);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(std::tie(rows[0].Number, rows[0].Interval, rows[0].QRec), std::tuple(1, 10, 360));
  EXPECT_EQ(rows[0].Comment, "OK");
  EXPECT_EQ(std::tie(rows[1].Number, rows[1].Interval, rows[1].QRec), std::tuple(2, 1, 600));
  EXPECT_EQ(rows[1].Comment, "Аппаратная ошибка! 3-За пределами значений ");
  EXPECT_EQ(std::tie(rows[2].Number, rows[2].Interval, rows[2].QRec), std::tuple(3, 60, 1440));
  EXPECT_EQ(rows[2].Comment, "10-Нулевых значений ");
  // Another device number must give other bytes, or reads from two simulated devices could not be
  // told apart.
  EXPECT_NE(DemoMemoryImage(17).bytes, demo.bytes);
}
