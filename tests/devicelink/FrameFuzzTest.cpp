// Random frames and lengths, run under the sanitizers too: the codec must stay inside
// its buffers whatever Length claims, and encoding must round-trip.
#include "devicelink/frame/Frame.h"

#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include <memory>
#include <random>

namespace {
// Bytes the codec treats specially turn up far more often than by chance.
std::uint8_t RandomByte(std::mt19937 &random) {
  static constexpr std::uint8_t Special[] = {0xC0, 0xDB, 0xDC, 0xDD, 0x00};
  const unsigned pick = random() % 10;
  // Half of the picks take a byte from the table, one pick for each of its five entries, so the 5
  // and the table's size go together.
  return pick < 5 ? Special[pick] : std::uint8_t(random());
}

// About a quarter of the lengths are extremes, a quarter lie in -1000 to 4999, and half are 0 to
// 2048, which Data can hold.
int RandomLength(std::mt19937 &random) {
  static constexpr int Extremes[] = {INT_MIN, -1, 0, 1, 2, 3, 2047, 2048, 2049, 4096, INT_MAX};
  switch (random() % 4) {
  case 0: return Extremes[random() % std::size(Extremes)];
  case 1: return int(random() % 6000) - 1000;
  default: return int(random() % 2049);
  }
}

TEST(FrameFuzz, DecodeStaysInsideItsBuffersForAnyLength) {
  // The fixed seed gives the same frames on each run, so the round in a failure message can be
  // found again.
  std::mt19937 random(20240611);
  // Heap buffers of the exact size, so that the address sanitizer sees any overrun.
  auto raw = std::make_unique<TFrameBuffer>();
  auto answer = std::make_unique<TFrameBuffer>();
  for (int round = 0; round < 20000; ++round) {
    for (auto &b : raw->Data) b = RandomByte(random);
    // Without a C0 first or a 00 second nothing is decoded, so a third of the rounds are given the
    // opening.
    if (round % 3 == 0) raw->Data[0] = 0xC0;
    raw->Length = RandomLength(random);
    std::memset(answer.get(), 0xEE, sizeof *answer);
    DecodeFrame(*raw, *answer);

    // Length limited to the buffer, less the two opening bytes, is the most that may be decoded,
    // since unescaping can only shorten. A Length of 2049 allows 2046 bytes, INT_MIN none.
    const int counted = raw->Length < 0 ? 0 : std::min(raw->Length, 2048);
    ASSERT_GE(answer->Length, 0) << "round " << round;
    ASSERT_LE(answer->Length, std::max(0, counted - 2)) << "round " << round;
    if (raw->Data[0] != 0xC0 && raw->Data[1] != 0x00) {
      ASSERT_EQ(answer->Length, 0) << "round " << round;
    }
    for (int i = answer->Length; i < 2048; ++i) ASSERT_EQ(answer->Data[i], 0) << "round " << round << " at " << i;
  }
}

TEST(FrameFuzz, EncodeStaysInsideItsBufferForAnyLength) {
  std::mt19937 random(7);
  auto payload = std::make_unique<TFrameBuffer>();
  auto frame = std::make_unique<TFrameBuffer>();
  for (int round = 0; round < 5000; ++round) {
    for (auto &b : payload->Data) b = RandomByte(random);
    payload->Length = RandomLength(random);
    EncodeFrame(*payload, *frame);
    ASSERT_GE(frame->Length, 0);
    ASSERT_LE(frame->Length, 2048);
    // A Length of 0 means that no frame was made, so there are no end bytes to look at.
    if (frame->Length > 0) {
      ASSERT_EQ(frame->Data[0], 0xC0);
      ASSERT_EQ(frame->Data[frame->Length - 1], 0xC0);
    }
  }
}

TEST(FrameFuzz, EncodeThenDecodeGivesThePayloadAndItsChecksum) {
  std::mt19937 random(12345);
  auto payload = std::make_unique<TFrameBuffer>();
  auto frame = std::make_unique<TFrameBuffer>();
  auto decoded = std::make_unique<TFrameBuffer>();
  for (int round = 0; round < 5000; ++round) {
    // At most 1021 bytes, which fit even if all of them and the checksum are escaped: 2 + 2042 + 2
    // + 1 = 2047 of 2048.
    payload->Length = int(random() % 1022);
    for (int i = 0; i < payload->Length; ++i) payload->Data[i] = RandomByte(random);
    EncodeFrame(*payload, *frame);
    ASSERT_GT(frame->Length, 0) << "round " << round;
    for (int i = 1; i + 1 < frame->Length; ++i) ASSERT_NE(frame->Data[i], 0xC0) << "round " << round;

    frame->Length -= 1;  // as received: the closing C0 not counted
    DecodeFrame(*frame, *decoded);
    const int n = payload->Length;
    ASSERT_EQ(decoded->Length, n + 1) << "round " << round;
    ASSERT_EQ(std::memcmp(decoded->Data, payload->Data, std::size_t(n)), 0) << "round " << round;
    // The count passed is one more than the bytes covered, so n + 1 sums the n payload bytes.
    ASSERT_EQ(decoded->Data[n], FrameChecksum(payload->Data, n + 1)) << "round " << round;
  }
}
} // namespace
