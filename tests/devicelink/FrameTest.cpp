/*
 * Pins the wire format by worked examples: C0 00, the payload and its checksum with C0 sent as DB
 * DC and DB as DB DD, then a closing C0. Small helpers turn byte lists into buffers, run one codec
 * step and hand the result back as bytes to compare. One table of examples is encoded forwards and
 * decoded back, the decoder getting each frame without its closing C0 and leaving the checksum at
 * the end. The remaining tests cover odd openings, short or false lengths, the checksum rule and
 * the buffer limit.
 */
#include "devicelink/frame/Frame.h"

#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace {
using Bytes = std::vector<std::uint8_t>;

// A length of 0 or more overrides the byte count, so Length can differ from what was copied; the
// rest of Data is zero.
TFrameBuffer Buffer(const Bytes &bytes, int length = -1) {
  TFrameBuffer buffer{};
  buffer.Length = length < 0 ? int(bytes.size()) : length;
  // An empty vector may give a null data pointer, which memcpy must not get even for no bytes.
  if (!bytes.empty()) std::memcpy(buffer.Data, bytes.data(), bytes.size());
  return buffer;
}

Bytes Contents(const TFrameBuffer &buffer) { return {buffer.Data, buffer.Data + buffer.Length}; }

// The output buffers start full of garbage, so what the codec leaves is visible.
Bytes Encode(const Bytes &payload) {
  TFrameBuffer frame;
  std::memset(&frame, 0xEE, sizeof frame);
  EncodeFrame(Buffer(payload), frame);
  return Contents(frame);
}

TFrameBuffer DecodeRaw(const TFrameBuffer &raw) {
  TFrameBuffer answer;
  std::memset(&answer, 0xEE, sizeof answer);
  DecodeFrame(raw, answer);
  return answer;
}

Bytes Decode(const Bytes &raw, int length = -1) { return Contents(DecodeRaw(Buffer(raw, length))); }

bool RestIsZero(const TFrameBuffer &buffer) {
  for (int i = buffer.Length; i < int(sizeof buffer.Data); ++i)
    if (buffer.Data[i] != 0) return false;
  return true;
}

struct CodecCase {
  const char *what;
  Bytes payload;
  Bytes frame;
};

// The checksum sums each byte XOR its position, counted from 1, modulo 256: six zero bytes give 1
// + 2 + 3 + 4 + 5 + 6 = 0x15, and C1 alone gives C1 XOR 1 = C0. The in-place test takes the second
// row by index, so the order of rows matters.
const CodecCase Examples[] = {
    {"identify request", {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x15, 0xC0}},
    {"command 0x01 to device 0xDBC0",
     {0x01, 0xC0, 0xDB, 0x00, 0x00, 0x00},
     {0xC0, 0x00, 0x01, 0xDB, 0xDC, 0xDB, 0xDD, 0x00, 0x00, 0x00, 0xA9, 0xC0}},
    {"checksum C0 is escaped", {0xC1}, {0xC0, 0x00, 0xC1, 0xDB, 0xDC, 0xC0}},
    {"checksum DB is escaped", {0xDA}, {0xC0, 0x00, 0xDA, 0xDB, 0xDD, 0xC0}},
    {"DC and DD alone are plain bytes", {0xDC, 0xDD}, {0xC0, 0x00, 0xDC, 0xDD, 0xBC, 0xC0}},
    {"empty payload", {}, {0xC0, 0x00, 0x00, 0xC0}},
};

TEST(FrameCodec, EncodesTheWorkedExamplesAndEscapes) {
  for (const auto &c : Examples) EXPECT_EQ(Encode(c.payload), c.frame) << c.what;
}

TEST(FrameCodec, DecodesAFrameWithoutItsClosingC0IntoPayloadAndChecksum) {
  for (const auto &c : Examples) {
    const Bytes raw(c.frame.begin(), c.frame.end() - 1);
    Bytes expected = c.payload;
    // The byte before the closing C0 is the checksum or the second half of its escape. Reading DC
    // as C0 and DD as DB works because no row has a plain checksum of DC or DD.
    expected.push_back(c.frame.end()[-2] == 0xDC ? 0xC0 : c.frame.end()[-2] == 0xDD ? 0xDB : c.frame.end()[-2]);
    EXPECT_EQ(Decode(raw), expected) << c.what;
  }
  // The worked example, literally.
  EXPECT_EQ(Decode({0xC0, 0x00, 0x01, 0xDB, 0xDC, 0xDB, 0xDD, 0x00, 0x00, 0x00, 0xA9}),
            (Bytes{0x01, 0xC0, 0xDB, 0x00, 0x00, 0x00, 0xA9}));
}

TEST(FrameCodec, EveryByteValueSurvivesAndOnlyC0AndDbAreEscaped) {
  Bytes payload(256);
  for (int i = 0; i < 256; ++i) payload[std::size_t(i)] = std::uint8_t(i);
  const Bytes frame = Encode(payload);
  const std::uint8_t checksum = FrameChecksum(payload.data(), int(payload.size()) + 1);
  const bool checksumEscaped = checksum == 0xC0 || checksum == 0xDB;
  // Opening 2, payload 256, 2 more for the escaped C0 and DB, closing 1, then the checksum. It
  // comes to 0 modulo 256 here, so the frame has 262 bytes.
  EXPECT_EQ(frame.size(), 2 + 256 + 2 + 1 + (checksumEscaped ? 2u : 1u));
  for (std::size_t i = 1; i + 1 < frame.size(); ++i) {
    EXPECT_NE(frame[i], 0xC0) << "C0 inside the frame at " << i;
    if (frame[i] == 0xDB) {
      EXPECT_TRUE(frame[i + 1] == 0xDC || frame[i + 1] == 0xDD) << i;
    }
  }
  Bytes expected = payload;
  expected.push_back(checksum);
  EXPECT_EQ(Decode(Bytes(frame.begin(), frame.end() - 1)), expected);
}

struct DecodeCase {
  const char *what;
  Bytes raw;
  Bytes decoded;
};

// One of the two opening marks is enough, C0 first or 00 second, and both bytes are dropped. A DB
// not followed by DC or DD is copied and the next byte is looked at afresh, which is how DB DB DC
// gives DB C0.
TEST(FrameCodec, DecodingRulesForOddFrames) {
  const DecodeCase cases[] = {
      {"C0 with any second byte: from the third byte on", {0xC0, 0x7F, 0x11, 0x22}, {0x11, 0x22}},
      {"second byte 00 without the C0", {0x55, 0x00, 0x11, 0x22}, {0x11, 0x22}},
      {"neither C0 nor 00", {0x55, 0x01, 0x11, 0x22}, {}},
      {"DB as the last counted byte is copied", {0xC0, 0x00, 0x11, 0xDB}, {0x11, 0xDB}},
      {"DB before a plain byte is copied, the byte examined normally",
       {0xC0, 0x00, 0xDB, 0x41, 0xDB, 0xDC},
       {0xDB, 0x41, 0xC0}},
      {"DB DB DC: the first DB stays, the pair becomes C0", {0xC0, 0x00, 0xDB, 0xDB, 0xDC}, {0xDB, 0xC0}},
      {"the closing C0 counted stays at the end", {0xC0, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0xC0},
       {0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0xC0}},
      {"only the opening bytes", {0xC0, 0x00}, {}},
  };
  for (const auto &c : cases) {
    const TFrameBuffer answer = DecodeRaw(Buffer(c.raw));
    EXPECT_EQ(Contents(answer), c.decoded) << c.what;
    EXPECT_TRUE(RestIsZero(answer)) << c.what;
  }
}

TEST(FrameCodec, DecodeLooksAtTheFirstTwoBytesWhateverTheLength) {
  // A Length of 1 or 0 leaves nothing to decode but must still clear the answer.
  EXPECT_EQ(Decode({0xC0, 0x00, 0x11}, 1), Bytes{});
  EXPECT_EQ(Decode({0x55, 0x01, 0x11}, 0), Bytes{});
  EXPECT_TRUE(RestIsZero(DecodeRaw(Buffer({0x55, 0x01, 0x11}))));
}

TEST(FrameCodec, ChecksumUsesThePositionsLowEightBits) {
  // With zero bytes each term is the position itself; a count of 258 covers the first 257.
  std::uint8_t bytes[300] = {};
  // Positions 1 .. 257: 1 + ... + 255 + 0 + 1 = 32641, mod 256 = 0x81.
  EXPECT_EQ(FrameChecksum(bytes, 258), 0x81);
  bytes[256] = 0x01;  // position 257 combines with 1: 1 XOR 1 = 0
  EXPECT_EQ(FrameChecksum(bytes, 258), 0x80);
}

TEST(FrameCodec, ChecksumOfNoBytesIsZero) {
  const std::uint8_t bytes[2] = {0x42, 0x43};
  // The count includes one byte that is not summed, so 1 already covers nothing.
  for (int n : {1, 0, -1, -100000}) EXPECT_EQ(FrameChecksum(bytes, n), 0) << n;
  EXPECT_EQ(FrameChecksum(nullptr, 5), 0);
  EXPECT_EQ(FrameChecksum(bytes, 2), 0x42 ^ 1);
}

// A frame takes four bytes beside the payload, plus one for each escape: 1022 bytes of C0 make 2 +
// 2044 + 1 + 1 = 2048, and one more would need 2050. What does not fit gives Length 0, not a cut
// frame.
TEST(FrameCodec, EncodeNeverWritesPastTheFrameBuffer) {
  struct SizeCase {
    const char *what;
    int length;
    std::uint8_t fill;
    std::vector<int> dbAt;  // positions holding DB instead of the fill
    int frameLength;        // 0: no frame
  };
  const SizeCase cases[] = {
      // DB at 8, 15 and 16 among C0s make the checksum C0: the worst case of 1021 bytes.
      {"1021 escaped bytes and an escaped checksum fit", 1021, 0xC0, {8, 15, 16}, 2 + 2 * 1021 + 2 + 1},
      {"1022 escaped bytes and a plain checksum fill the buffer", 1022, 0xC0, {}, 2048},
      {"1023 escaped bytes do not fit", 1023, 0xC0, {}, 0},
      {"2000 plain bytes fit", 2000, 0x11, {}, 2000 + 4},
      {"2048 plain bytes do not fit", 2048, 0x11, {}, 0},
      {"a Length past the buffer", 5000, 0x11, {}, 0},
      {"a negative Length is an empty payload", -7, 0x11, {}, 4},
  };
  for (const auto &c : cases) {
    TFrameBuffer payload;
    std::memset(payload.Data, c.fill, sizeof payload.Data);
    for (int i : c.dbAt) payload.Data[i] = 0xDB;
    payload.Length = c.length;
    TFrameBuffer frame;
    EncodeFrame(payload, frame);
    EXPECT_EQ(frame.Length, c.frameLength) << c.what;
    if (frame.Length > 0) {
      EXPECT_EQ(frame.Data[frame.Length - 1], 0xC0) << c.what;
    }
  }
}

TEST(FrameCodec, InputAndOutputMayBeOneBuffer) {
  // Encoding turns these 6 bytes into 12, so the encoder must not overwrite input it has yet to
  // read.
  TFrameBuffer buffer = Buffer({0x01, 0xC0, 0xDB, 0x00, 0x00, 0x00});
  EncodeFrame(buffer, buffer);
  EXPECT_EQ(Contents(buffer), Examples[1].frame);
  // A counted closing C0 would stay in the decoded bytes after the checksum.
  buffer.Length -= 1;
  DecodeFrame(buffer, buffer);
  EXPECT_EQ(Contents(buffer), (Bytes{0x01, 0xC0, 0xDB, 0x00, 0x00, 0x00, 0xA9}));
}
} // namespace
