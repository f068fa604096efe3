/*
 * Pins the bytes of the requests that read a device's memory and the way answers become a used
 * size and an image. Requests are built into a frame buffer and compared up to its length; answers
 * are assembled from hex text and handed to the functions that take them apart. Both share one
 * layout: a command byte, three bytes of device number, a two-byte data length and the data, with
 * numbers low byte first.
 */
#include "tests/viewer/DataFileBytes.h"
#include "viewer/core/MemoryImage.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace viewer;

namespace {
QByteArray Payload(const TFrameBuffer &buffer) {
  return QByteArray(reinterpret_cast<const char *>(buffer.Data), buffer.Length);
}

// The payload must fit into the buffer's Data; nothing here checks its length before the copy.
TFrameBuffer Answer(const QByteArray &payload) {
  TFrameBuffer answer{};
  answer.Length = int(payload.size());
  std::memcpy(answer.Data, payload.constData(), std::size_t(payload.size()));
  return answer;
}

TDeviceInfo Device(int kind, int number) {
  TDeviceInfo device{};
  device.DeviceKind = kind;
  device.DeviceNumber = number;
  return device;
}
} // namespace

TEST(MemoryRequests, PageAndUsedSizeRequestsHaveTheirExactBytes) {
  TFrameBuffer request{};
  // Filling the buffer with 0xEE first makes a byte that the builder forgets to write show up in
  // the comparison.
  std::memset(request.Data, 0xEE, sizeof request.Data);
  BuildPageRequest(request, PageCommand, 0x7A123456, 1023); // only the three low bytes of the number
  EXPECT_EQ(Payload(request), Hex("1F 56 34 12 02 00 FF 03"));
  // The closing number is 1024 (00 04), one past the last real page, 1023 (FF 03).
  BuildPageRequest(request, PageCommand, 0, ClosingPageNumber);
  EXPECT_EQ(Payload(request), Hex("1F 00 00 00 02 00 00 04"));
  BuildUsedSizeRequest(request, 0x00C0DB, 1);
  EXPECT_EQ(Payload(request), Hex("1E DB C0 00 01 00 01"));
}

TEST(MemoryRequests, AnIndicatorIsAskedByItsNumberAUnitByTheListPosition) {
  const TDeviceInfo indicator = Device(1, 1234);
  const TDeviceInfo unit = Device(2, 77);
  // Kind 1 gets selector 0 whatever the list position and is addressed by its number; kind 2
  // passes the position on and has its pages requested under number 0.
  EXPECT_EQ(UsedSizeSelector(indicator, 2), 0);
  EXPECT_EQ(PageRequestNumber(indicator), 1234);
  EXPECT_EQ(UsedSizeSelector(unit, 1), 1);
  EXPECT_EQ(PageRequestNumber(unit), 0);
}

TEST(MemoryAnswers, UsedSizeIsTakenOnlyFromAnAnswerThatHoldsIt) {
  std::int32_t used = -5;
  EXPECT_TRUE(UsedSizeFromAnswer(Answer(Hex("1E 01 00 00 04 00 10 27 00 00")), used));
  EXPECT_EQ(used, 10000);
  EXPECT_TRUE(UsedSizeFromAnswer(Answer(Hex("1E 01 00 00 04 00 FF FF FF FF")), used));
  // The size is signed, so four FF bytes are a successful read of -1; limiting it to a usable
  // range is a separate step.
  EXPECT_EQ(used, -1);
  EXPECT_FALSE(UsedSizeFromAnswer(Answer(Hex("1E 01 00 00 02 00 10 27")), used));
  // A refused answer sets the size to 0 instead of leaving the earlier -1 in place.
  EXPECT_EQ(used, 0);
}

TEST(MemoryAnswers, APageLandsAtItsPlaceAndAShortOneLeavesTheRestErased) {
  std::vector<std::uint8_t> image = ErasedMemoryImage();
  ASSERT_EQ(image.size(), 270'336u);

  // The length 0x010A is 266: two bytes of page number and 264 of page data.
  QByteArray full = Hex("1F 01 00 00 0A 01 FF 03"); // data bytes 0..1 are not looked at
  for (int k = 0; k < MemoryPageSize; ++k) full.append(char(k));
  EXPECT_TRUE(CopyPageFromAnswer(Answer(full), 1023, image));
  EXPECT_EQ(image[1023 * 264], 0);
  EXPECT_EQ(image[1023 * 264 + 263], 263 & 0xFF);
  // The last byte of the page before is still erased, so the copy did not start too early.
  EXPECT_EQ(image[1022 * 264 + 263], 0xFF);

  const QByteArray shortAnswer = Hex("1F 01 00 00 05 00 02 00 11 22 33");
  // The length 5 leaves three data bytes after the page number. They are copied to the start of
  // page 2 even though the result is false.
  EXPECT_FALSE(CopyPageFromAnswer(Answer(shortAnswer), 2, image));
  EXPECT_EQ(image[2 * 264 + 2], 0x33);
  EXPECT_EQ(image[2 * 264 + 3], 0xFF);

  EXPECT_FALSE(CopyPageFromAnswer(Answer(full), 1024, image)); // one past the image
  EXPECT_FALSE(CopyPageFromAnswer(Answer(full), -1, image));
}

TEST(MemoryAnswers, TheUsedSizeNeverReachesPastTheImage) {
  EXPECT_EQ(UsableMemorySize(300'000, MemoryImageSize), MemoryImageSize);
  EXPECT_EQ(UsableMemorySize(270'336, MemoryImageSize), 270'336);
  EXPECT_EQ(UsableMemorySize(100, MemoryImageSize), 100);
  EXPECT_EQ(UsableMemorySize(0, MemoryImageSize), 0);
  EXPECT_EQ(UsableMemorySize(-7, MemoryImageSize), 0);
}
