// The memory test's steps without a window: each frame's line, the end on the last
// page written with FFh, the verdict.
#include "devtest/core/MemoryTestRun.h"

#include "devicelink/core/ReceivedFrames.h"
#include "devicelink/frame/Frame.h"

#include <gtest/gtest.h>
#include <vector>

using namespace devtest;

namespace {
// A frame as the receive handler decodes it: the payload, the checksum, the closing C0.
TFrameBuffer Received(std::vector<std::uint8_t> data, std::uint8_t command = 0x36) {
  TFrameBuffer payload{};
  const std::uint8_t header[] = {command, 0xD2, 0x04, 0x00, std::uint8_t(data.size()), 0x00};
  std::copy(std::begin(header), std::end(header), payload.Data);
  std::copy(data.begin(), data.end(), payload.Data + 6);
  payload.Length = int(6 + data.size());
  TFrameBuffer wire{};
  EncodeFrame(payload, wire);
  return DecodeReceivedFrame(wire).Payload; // as the receive path hands it over
}
} // namespace

TEST(MemoryTest, EachFrameGivesItsLineAndOnlyTheLastPageWithFFhEnds) {
  struct Case {
    std::vector<std::uint8_t> data;
    int lastPage;
    const char *line;
    bool failed, ends;
  } cases[] = {
      {{0x05, 0x00, 0x55, 0x00}, 1023, "страница    5: запись байта 55h - OK", false, false},
      {{0x00, 0x00, 0x0A, 0x01}, 1023, "страница    0: запись байта 0Ah - Ошибка", true, false},
      {{0xFF, 0x03, 0xFF, 0x00}, 1023, "страница 1023: запись байта FFh - OK", false, true},
      {{0xFF, 0x03, 0xAA, 0x00}, 1023, "страница 1023: запись байта AAh - OK", false, false}, // not FFh yet
      {{0xFF, 0x03, 0xFF, 0x00}, 4092, "страница 1023: запись байта FFh - OK", false, false}, // a ТРМД goes on
      {{0xFC, 0x0F, 0xFF, 0x80}, 4092, "страница 4092: запись байта FFh - Ошибка", true, true},
      {{0xFF, 0x0F, 0xFF, 0x00}, 4092, "страница 4095: запись байта FFh - OK", false, false},
      {{0x34, 0x12, 0xC0, 0x00}, 1023, "страница 4660: запись байта C0h - OK", false, false}, // escaped on the wire
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<TMemoryStep> step = MemoryTestStep(Received(c.data), c.lastPage);
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(step->Line, QString::fromUtf8(c.line));
    EXPECT_EQ(step->Page, c.data[0] | c.data[1] << 8);
    EXPECT_EQ(step->Byte, c.data[2]);
    EXPECT_EQ(step->Failed, c.failed);
    EXPECT_EQ(step->Ends, c.ends);
  }
}

TEST(MemoryTest, AFrameTooShortForAStepIsNoStep) {
  EXPECT_FALSE(MemoryTestStep(Received({0xFF, 0x03, 0xFF}), 1023).has_value());
  EXPECT_FALSE(MemoryTestStep(Received({}), 1023).has_value());
  TFrameBuffer junk{};
  junk.Length = 5000; // never trusted beyond the buffer
  EXPECT_FALSE(MemoryTestStep(junk, 1023).has_value());
}

TEST(MemoryTest, LastPagesAndVerdicts) {
  EXPECT_EQ(MemoryTestLastPage(1), 1023);
  EXPECT_EQ(MemoryTestLastPage(2), 4092);
  EXPECT_EQ(MemoryVerdict(0), "Память исправна");
  EXPECT_EQ(MemoryVerdict(1), "Память неисправна");
  EXPECT_EQ(MemoryVerdict(2), "Память неисправна"); // an error-bit frame
}
