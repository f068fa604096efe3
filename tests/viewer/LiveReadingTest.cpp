// Live frames: collecting their bytes, telling readings from other frames and from
// damaged ones, and what a reading shows and stores.
#include "viewer/core/DataFile.h"
#include "viewer/core/LiveReading.h"

#include <QLocale>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using namespace viewer;

namespace {
using Bytes = std::vector<std::uint8_t>;

// A reading's payload: command, number 1, data length 8, BCD date and time, load.
Bytes Reading(std::uint8_t command, const Bytes &bcd, std::uint8_t loadLow, std::uint8_t loadHigh) {
  return {command, 0x01, 0x00, 0x00, 0x08, 0x00, bcd.at(0), bcd.at(1), bcd.at(2), bcd.at(3), bcd.at(4), bcd.at(5),
          loadLow, loadHigh};
}

// The frame as the receive path hands it over: the payload, its checksum right or not.
TReceivedFrame Received(const Bytes &payload, bool checksumRight = true) {
  TReceivedFrame frame;
  frame.Payload.Length = int(payload.size());
  std::memcpy(frame.Payload.Data, payload.data(), payload.size());
  frame.ChecksumRight = checksumRight;
  return frame;
}

const Bytes March5 = {0x08, 0x03, 0x05, 0x14, 0x07, 0x09}; // 05.03.2008 14:07:09

class LiveReadingTest : public ::testing::Test {
protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};
} // namespace

TEST_F(LiveReadingTest, CommandBitsTellReadingsFromOtherFrames) {
  struct Case {
    std::uint8_t command;
    TLiveFrameKind kind;
  } cases[] = {
      {0x0A, TLiveFrameKind::Reading},     {0x0E, TLiveFrameKind::Reading},
      {0x8A, TLiveFrameKind::Reading},     {0x2A, TLiveFrameKind::Reading},
      {0x0B, TLiveFrameKind::NoReading},   {0x02, TLiveFrameKind::NoReading},
      {0x08, TLiveFrameKind::NoReading},   {0x00, TLiveFrameKind::NoReading},
      {0x04, TLiveFrameKind::NoReading},   {0x4A, TLiveFrameKind::DeviceError},
      {0xCA, TLiveFrameKind::DeviceError}, {0x4B, TLiveFrameKind::NoReading},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ClassifyLiveFrame(Received(Reading(c.command, March5, 0x7B, 0x00))), c.kind)
        << std::hex << int(c.command);
}

TEST_F(LiveReadingTest, ShortOrWronglySummedReadingsAreDamaged) {
  EXPECT_EQ(ClassifyLiveFrame(Received(Reading(0x0A, March5, 0x7B, 0x00), false)), TLiveFrameKind::Damaged);
  Bytes shortReading = Reading(0x0A, March5, 0x7B, 0x00);
  shortReading.pop_back();
  EXPECT_EQ(ClassifyLiveFrame(Received(shortReading)), TLiveFrameKind::Damaged);
  // A device's error frame (command, header, error code) is too short as well: still
  // one bad packet, and nothing shown.
  EXPECT_EQ(ClassifyLiveFrame(Received({0x4A, 0x01, 0x00, 0x00, 0x01, 0x00, 0x05})), TLiveFrameKind::Damaged);
  // Frames that are no readings are not examined further.
  EXPECT_EQ(ClassifyLiveFrame(Received({0x0B, 0x01}, false)), TLiveFrameKind::NoReading);
  EXPECT_EQ(ClassifyLiveFrame(TReceivedFrame{}), TLiveFrameKind::NoReading);
  // Longer readings (a device that sends more data) are readings.
  Bytes longer = Reading(0x0A, March5, 0x7B, 0x00);
  longer.push_back(0x55);
  EXPECT_EQ(ClassifyLiveFrame(Received(longer)), TLiveFrameKind::Reading);
}

TEST_F(LiveReadingTest, ReadingShowsDateTimeAndLoadInTheUsersLocale) {
  struct Case {
    const char *what;
    Bytes bcd;
    std::uint8_t low, high;
    const char *text;
    bool stored;
  } cases[] = {
      {"plain", March5, 0x7B, 0x00, "05.03.2008  14:07:09    12,3 kH", true},
      {"negative", March5, 0x38, 0xFF, "05.03.2008  14:07:09    -20,0 kH", true},
      {"no value", March5, 0xFC, 0xFC, "05.03.2008  14:07:09    0,0 kH", true},
      {"month 13 and day 32 taken as 1", {0x09, 0x13, 0x32, 0x23, 0x59, 0x59}, 0x01, 0x00,
       "01.01.2009  23:59:59    0,1 kH", true},
      {"a clock never set: shown only", {0x00, 0x00, 0x00, 0x00, 0x00, 0x05}, 0x0A, 0x00,
       "01.01.2000  00:00:05    1,0 kH", false},
      {"hour 25: shown only", {0x08, 0x03, 0x05, 0x25, 0x00, 0x00}, 0x0A, 0x00, "05.03.2008  25:00:00    1,0 kH",
       false},
      {"30 February: shown only", {0x08, 0x02, 0x30, 0x10, 0x00, 0x00}, 0x0A, 0x00,
       "30.02.2008  10:00:00    1,0 kH", false},
      {"minute not BCD: shown only", {0x08, 0x03, 0x05, 0x10, 0x1A, 0x00}, 0x0A, 0x00,
       "05.03.2008  10:20:00    1,0 kH", false},
      {"largest load", March5, 0xFF, 0x7F, "05.03.2008  14:07:09    3276,7 kH", true},
      {"smallest load", March5, 0x00, 0x80, "05.03.2008  14:07:09    -3276,8 kH", true},
  };
  for (const Case &c : cases) {
    const TLiveReading r = DecodeLiveReading(Received(Reading(0x0A, c.bcd, c.low, c.high)).Payload);
    EXPECT_EQ(LiveIndicatorText(r), QString::fromUtf8(c.text)) << c.what;
    EXPECT_EQ(r.IsStored(), c.stored) << c.what;
  }
}

TEST_F(LiveReadingTest, StoredReadingCarriesItsTimeStampAndLoad) {
  const TLiveReading r = DecodeLiveReading(Received(Reading(0x8A, March5, 0x38, 0xFF)).Payload);
  EXPECT_TRUE(r.Alarm);
  EXPECT_EQ(r.Stamp(), PacketTimeStamp(2008, 3, 5, 14, 7, 9, 0));
  EXPECT_EQ(PacketTimeStamp(r.DateTime()), r.Stamp());
  EXPECT_EQ(r.Load, -20.0);
  EXPECT_FALSE(DecodeLiveReading(Received(Reading(0x0A, March5, 0, 0)).Payload).Alarm);
  // A load is the double nearest to its tenths, as the memory reader stores it.
  EXPECT_EQ(DecodeLiveReading(Received(Reading(0x0A, March5, 0x03, 0x00)).Payload).Load, 0.3);
}

TEST_F(LiveReadingTest, SeparatorsFollowTheLocale) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  const TLiveReading r = DecodeLiveReading(Received(Reading(0x0A, March5, 0x7B, 0x00)).Payload);
  EXPECT_EQ(LiveIndicatorText(r), "05/03/2008  14:07:09    12.3 kH");
}
