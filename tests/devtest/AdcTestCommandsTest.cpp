// What the converter's and thermometer's frames show, from frames as the receive
// handler has them.
#include "devtest/core/AdcTestCommands.h"

#include "devicelink/core/ReceivedFrames.h"
#include "devicelink/frame/Frame.h"

#include <gtest/gtest.h>
#include <vector>

using namespace devtest;

namespace {
// A frame's payload from the device as the receive path hands it over.
TFrameBuffer Received(std::uint8_t command, const std::vector<std::uint16_t> &words) {
  TFrameBuffer payload{}, wire{};
  const std::uint8_t header[] = {command, 0xD2, 0x04, 0x00, std::uint8_t(2 * words.size()), 0x00};
  for (std::uint8_t byte : header) payload.Data[payload.Length++] = byte;
  for (std::uint16_t word : words) {
    payload.Data[payload.Length++] = std::uint8_t(word & 0xFF);
    payload.Data[payload.Length++] = std::uint8_t(word >> 8);
  }
  EncodeFrame(payload, wire); // C0 00 ... C0
  return DecodeReceivedFrame(wire).Payload;
}

const QLocale Russian(QLocale::Russian, QLocale::Russia);
} // namespace

TEST(ConverterFrames, ShowTheSamplesAndTheCurrentOfTheirMean) {
  struct Case {
    std::vector<std::uint16_t> samples;
    int mean;
    const char *current, *currentC;
  } cases[] = {
      {std::vector<std::uint16_t>(16, 1000), 1000, "I = 4,9 mA", "I = 4.9 mA"},
      {std::vector<std::uint16_t>(16, 4063), 4063, "I = 20,0 mA", "I = 20.0 mA"},
      // 16015 in all: the mean is cut to 1000, not rounded to 1001
      {{1015, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000},
       1000, "I = 4,9 mA", "I = 4.9 mA"},
      // 123.05 mA exactly: rounds up as written, though its nearest double lies below
      {std::vector<std::uint16_t>(16, 25000), 25000, "I = 123,1 mA", "I = 123.1 mA"},
      // sixteen of the largest: the sum needs more than 16 bits
      {std::vector<std::uint16_t>(16, 65535), 65535, "I = 322,6 mA", "I = 322.6 mA"},
      {std::vector<std::uint16_t>(16, 0), 0, "I = 0,0 mA", "I = 0.0 mA"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.current);
    const TFrameBuffer frame = Received(0x0C, c.samples);
    const TConverterReading reading = ConverterReading(frame, Russian);
    EXPECT_EQ(reading.Mean, c.mean);
    EXPECT_EQ(reading.Current, c.current);
    EXPECT_EQ(ConverterReading(frame, QLocale::c()).Current, c.currentC);
  }
  const TFrameBuffer mixed = Received(0x0C, {1, 22, 333, 4444, 55555, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  EXPECT_EQ(ConverterReading(mixed, Russian).Samples,
            "1  22  333  4444  55555  6  7  8  9  10  11  12  13  14  15  16  ");
}

// A thermometer frame has the converter's bits too: during the converter test it is
// shown as one, its reading the first sample and nothing of its checksum taken for more.
TEST(ConverterFrames, AShortFrameGivesZerosPastItsData) {
  const TConverterReading reading = ConverterReading(Received(0x0D, {650}), Russian);
  EXPECT_EQ(reading.Samples, "650  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  ");
  EXPECT_EQ(reading.Mean, 40);
  EXPECT_EQ(reading.Current, "I = 0,2 mA");
}

TEST(ThermometerFrames, ShowRawTimesATenthLessForty) {
  struct Case {
    std::uint16_t raw;
    const char *shown, *shownC;
  } cases[] = {
      {650, "25,0", "25.0"}, {0, "-40,0", "-40.0"}, {395, "-0,5", "-0.5"}, {400, "0,0", "0.0"},
      {401, "0,1", "0.1"},   {65535, "6513,5", "6513.5"}, // taken unsigned, never grouped
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.raw);
    const TFrameBuffer frame = Received(0x0D, {c.raw});
    EXPECT_EQ(ThermometerText(frame, Russian), c.shown);
    EXPECT_EQ(ThermometerText(frame, QLocale::c()), c.shownC);
  }
}
