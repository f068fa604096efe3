/*
 * Checks how a trace line is formatted, how the ring queues such lines as bytes, and which
 * argument lists count as a request for debugging. The formatting tests build a frame in memory
 * and compare the text, line end included. The ring tests append and take in turn on a ring of
 * their own, and each step counts on the write position and free space the one before it left.
 */
#include "devicelink/core/DebugArgument.h"
#include "devicelink/core/TraceRing.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {
TFrameBuffer Frame(std::initializer_list<std::uint8_t> bytes) {
  // Zeroed first, so the bytes behind the given ones are 00 and no leftover C0 can close a frame
  // by chance. The list must fit Data: the copy checks no bounds.
  TFrameBuffer frame{};
  frame.Length = int(bytes.size());
  std::copy(bytes.begin(), bytes.end(), frame.Data);
  return frame;
}

// The marker stands for a refused line, so a false result can't pass for a line that came out
// empty.
std::string Line(const std::string &text, const TFrameBuffer *frame) {
  std::string line;
  return FormatTraceLine(text, frame, line) ? line : std::string("<no line>");
}

TEST(TraceLine, DumpsTheFrameUpToTheFirstC0AfterItsFirstByte) {
  const TFrameBuffer identify = Frame({0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x15, 0xC0, 0x77, 0xC0});
  const TFrameBuffer noOpening = Frame({0x5A, 0x0B, 0xC0});
  const TFrameBuffer noClosing = Frame({0xC0, 0x00, 0x01});  // the rest of the buffer is 00
  struct Case {
    const char *what;
    std::string text;
    const TFrameBuffer *frame;
    std::string line;
  } cases[] = {
      {"identify request", "Write ", &identify, "Write C0 00 00 00 00 00 00 00 15 C0 \r\n"},
      {"answer line", "Read  ", &identify, "Read  C0 00 00 00 00 00 00 00 15 C0 \r\n"},
      {"a first byte other than C0 is dumped too", "Read  ", &noOpening, "Read  5A 0B C0 \r\n"},
      {"a note without a frame", "Close COM3", nullptr, "Close COM3\r\n"},
      {"no C0 after the first byte: no line", "Read  ", &noClosing, "<no line>"},
  };
  for (const auto &c : cases) EXPECT_EQ(Line(c.text, c.frame), c.line) << c.what;
}

TEST(TraceLine, DumpsAtMost2048Bytes) {
  TFrameBuffer frame{};
  std::memset(frame.Data, 0x11, sizeof frame.Data);
  frame.Data[0] = 0xC0;
  // Index 2047 is the 2048th byte, the last place where a closing C0 still counts; the 11 filling
  // holds no earlier one.
  frame.Data[2047] = 0xC0;
  std::string line;
  ASSERT_TRUE(FormatTraceLine("R", &frame, line));
  // One byte of text, three for each dumped byte (two digits and a space), two for CR LF: 6147.
  EXPECT_EQ(line.size(), 1 + 3 * 2048 + 2);
  EXPECT_EQ(line.substr(line.size() - 8), "11 C0 \r\n");

  frame.Data[2047] = 0x11;  // the closing C0 would be the 2049th byte
  EXPECT_FALSE(FormatTraceLine("R", &frame, line));
}

std::string TakeAll(TTraceRing &ring) {
  std::string out;
  ring.Take(out);
  return out;
}

TEST(TraceRingTest, WrapsAndDeliversBytesInOrder) {
  TTraceRing ring;
  const std::string first(3990, 'a');
  ASSERT_TRUE(ring.Append(first.data(), first.size()));
  EXPECT_EQ(ring.WritePosition(), 3990);
  EXPECT_EQ(TakeAll(ring), first);

  const std::string across = "0123456789ABCDEFGHIJ";  // passes position 3999
  // Taking the bytes left the write position at 3990, so 20 more run over the end: 3990 + 20 -
  // 4000 = 10.
  ASSERT_TRUE(ring.Append(across.data(), across.size()));
  EXPECT_EQ(ring.WritePosition(), 10);
  EXPECT_EQ(TakeAll(ring), across);
  EXPECT_TRUE(ring.IsEmpty());
}

TEST(TraceRingTest, ALineThatDoesNotFitIsDroppedWholeAndCounted) {
  TTraceRing ring;
  const std::string queued(3000, 'q');
  ASSERT_TRUE(ring.Append(queued.data(), queued.size()));

  // 999 bytes are free (one place always stays empty).
  const std::string tooLong(1000, 'x');
  EXPECT_FALSE(ring.Append(tooLong.data(), tooLong.size()));
  EXPECT_EQ(ring.DroppedLines(), 1u);
  const std::string fits(999, 'y');
  EXPECT_TRUE(ring.Append(fits.data(), fits.size()));
  // 3000 + 999 bytes fill the ring to its limit, so even a single byte is refused and counts as a
  // dropped line.
  EXPECT_FALSE(ring.Append("z", 1));
  EXPECT_EQ(ring.DroppedLines(), 2u);

  EXPECT_EQ(TakeAll(ring), queued + fits);
  // Once read, the space is free again; a line longer than the ring never fits.
  const std::string huge(TTraceRing::Size, 'h');
  EXPECT_FALSE(ring.Append(huge.data(), huge.size()));
  // The write position stands at 3999 here, so this line wraps at once: the limit depends on the
  // free space, not on where the line starts.
  EXPECT_TRUE(ring.Append(huge.data(), huge.size() - 1));
  EXPECT_EQ(ring.DroppedLines(), 3u);
}

TEST(DebugArgument, FirstArgumentBackslashDebugInAnyCase) {
  struct Case {
    std::vector<const char *> argv;
    bool debug;
  } cases[] = {
      {{"kalvero", "\\debug"}, true},
      {{"kalvero", "\\DEBUG"}, true},
      {{"kalvero", "\\DeBuG", "more"}, true},
      {{"kalvero"}, false},
      {{"kalvero", "x", "\\debug"}, false},  // second argument: no
      {{"kalvero", "debug"}, false},
      {{"kalvero", "/debug"}, false},
      {{"kalvero", "\\debug "}, false},
      {{"kalvero", "\\debugx"}, false},
  };
  for (const auto &c : cases) {
    QStringList list;
    for (const char *a : c.argv) list << QString::fromUtf8(a);
    // The counted array and the Qt list must agree. Entry 0 is the program's name, so entry 1
    // alone decides; the array has no closing null, so only the count bounds it.
    EXPECT_EQ(IsDebugArgument(int(c.argv.size()), c.argv.data()), c.debug) << list.join(' ').toStdString();
    EXPECT_EQ(IsDebugArgument(list), c.debug) << list.join(' ').toStdString();
  }
}
} // namespace
