// Filling a device record from identify and sub-device answers: the parsing alone,
// then the two commands against a simulated device in memory.
#include "devicelink/core/Link.h"
#include "devicelink/core/Search.h"
#include "devicelink/frame/Signature.h"
#include "tests/devicelink/MemoryLinkFixture.h"

#include <string>

namespace {
TFrameBuffer AnswerOf(const Bytes &payload) {
  TFrameBuffer answer{};
  answer.Length = int(payload.size());
  std::copy(payload.begin(), payload.end(), answer.Data);
  return answer;
}

// Identify answer data: signature, unused, kind, unused, calibration code, text.
Bytes IdentifyData(std::uint8_t kind, std::uint16_t calib, const std::string &text) {
  Bytes data(DeviceSignature.begin(), DeviceSignature.end());
  // The calibration code goes low byte first, 0x3005 as 05 30. The text gets no terminating zero.
  data.insert(data.end(), {0x00, kind, 0x00, std::uint8_t(calib), std::uint8_t(calib >> 8)});
  data.insert(data.end(), text.begin(), text.end());
  return data;
}

struct IdentifyCase {
  const char *name;
  Bytes data;
  int kind;
  int calibCode;
  std::string version;
};

// The version text starts at the first lower-case "ve" and is cut to 99 characters; without a "ve"
// it is empty. The calibration code is kept for kind 1 and is 0 for kinds 2 and 0xFF, the latter
// read as -1.
TEST(ParseIdentifyAnswer, FillsKindNumberCalibrationCodeAndVersion) {
  const std::string longText = "ver " + std::string(146, 'x'); // 150 characters
  const IdentifyCase cases[] = {
      {"ВСК-4М", IdentifyData(1, 0x3005, "ВСК-4М ver 1.2"), 1, 0x3005, "ver 1.2"},
      {"ТРМД keeps no calibration code", IdentifyData(2, 0x3005, "ver 2"), 2, 0, "ver 2"},
      {"kind byte 0xFF", IdentifyData(0xFF, 0x3005, "ver"), -1, 0, "ver"},
      {"no ve in the text", IdentifyData(1, 7, "firmware 1.0, V E"), 1, 7, ""},
      {"the first ve counts", IdentifyData(1, 7, "a ve b ver 3"), 1, 7, "ve b ver 3"},
      {"150 characters keep 99", IdentifyData(1, 7, longText), 1, 7, longText.substr(0, 99)},
      {"answer of the header alone", {}, 0, 0, ""},
  };
  for (const IdentifyCase &c : cases) {
    SCOPED_TRACE(c.name);
    TDeviceInfo device{};
    // Garbage in the text and the signature makes a missing terminating zero or an unwritten field
    // show up.
    std::memset(device.VersionText, 'z', sizeof device.VersionText);
    std::uint8_t signature[5];
    std::memset(signature, 0xEE, sizeof signature);
    // The number travels in the answer's header, so it is expected even in the row without data.
    ParseIdentifyAnswer(AnswerOf(AnswerPayload({0x00, c.data}, 0x123456)), signature, device);
    EXPECT_EQ(device.DeviceNumber, 0x123456);
    EXPECT_EQ(device.DeviceKind, c.kind);
    EXPECT_EQ(device.CalibCode, c.calibCode);
    EXPECT_EQ(std::string(device.VersionText), c.version);
    EXPECT_EQ(signature[4], 0);
    EXPECT_EQ(HasDeviceSignature(signature), !c.data.empty());
  }
}

TEST(HasDeviceSignature, AcceptsOnlyTheWholeSignature) {
  std::uint8_t signature[5] = {DeviceSignature[0], DeviceSignature[1], DeviceSignature[2], DeviceSignature[3], 0};
  EXPECT_TRUE(HasDeviceSignature(signature));
  for (int i = 0; i < 4; ++i) {
    // Each byte is replaced by 0 and then has its top bit flipped. The 0 is a wrong value only
    // while the signature holds no zero byte.
    for (std::uint8_t wrong : {std::uint8_t(0), std::uint8_t(signature[i] ^ 0x80)}) {
      std::uint8_t other[5];
      std::memcpy(other, signature, 5);
      other[i] = wrong;
      EXPECT_FALSE(HasDeviceSignature(other)) << i;
    }
  }
}

// headerLength is kept apart from data so that a row can claim more or fewer bytes than it
// delivers.
struct SubDeviceCase {
  const char *name;
  int headerLength;         // data length the header names
  Bytes data;               // what came
  std::vector<int> numbers; // SubNumbers after
  // Index of the first kept entry whose status has bit 7 clear; 0 also stands for none found.
  int last;
};

// Packs an entry into four bytes, the number's low 24 bits lowest byte first, then the status:
// {0x0A0B0C, 0x00} becomes 0C 0B 0A 00.
Bytes Entries(std::initializer_list<std::pair<std::uint32_t, std::uint8_t>> entries) {
  Bytes data;
  for (const auto &[number, status] : entries)
    data.insert(data.end(), {std::uint8_t(number), std::uint8_t(number >> 8), std::uint8_t(number >> 16), status});
  return data;
}

// Entries are the whole groups of four bytes within both the header's length and the data
// received: 16 claimed and 8 received make two, and so do 10 of each. Unused slots become -1.
TEST(ParseSubDeviceAnswer, KeepsUpToFourEntriesAndMarksTheLastRecorded) {
  const Bytes three = Entries({{17, 0x80}, {25, 0x80}, {0x0A0B0C, 0x00}});
  // The entry with bit 7 clear is the fifth, past the four kept, so LastSubDevice comes out as 0,
  // not 4.
  const Bytes five = Entries({{1, 0x80}, {2, 0x80}, {3, 0x80}, {4, 0x80}, {5, 0x00}});
  const SubDeviceCase cases[] = {
      {"12 bytes: three entries", 12, three, {17, 25, 0x0A0B0C, -1}, 2},
      {"five entries: four kept", 20, five, {1, 2, 3, 4}, 0},
      {"first entry with bit 7 clear", 8, Entries({{9, 0x7F}, {8, 0x00}}), {9, 8, -1, -1}, 0},
      {"second entry with bit 7 clear", 12, Entries({{9, 0x81}, {8, 0x01}, {7, 0x00}}), {9, 8, 7, -1}, 1},
      {"10 bytes: two whole entries", 10, Bytes(three.begin(), three.begin() + 10), {17, 25, -1, -1}, 0},
      {"header names more than came", 16, Entries({{17, 0x80}, {25, 0x00}}), {17, 25, -1, -1}, 1},
      {"header names fewer than came", 4, three, {17, -1, -1, -1}, 0},
      {"no entries", 0, {}, {-1, -1, -1, -1}, 0},
  };
  for (const SubDeviceCase &c : cases) {
    SCOPED_TRACE(c.name);
    Bytes payload = AnswerPayload({0x21, c.data}, 0);
    // Bytes 4 and 5 hold the data length, low byte first, after the command and the three-byte
    // number.
    payload[4] = std::uint8_t(c.headerLength);
    payload[5] = std::uint8_t(c.headerLength >> 8);
    TDeviceInfo device{};
    // An index no row expects, so a parser that leaves the field alone fails.
    device.LastSubDevice = 3;
    ParseSubDeviceAnswer(AnswerOf(payload), device);
    EXPECT_EQ(std::vector<int>(device.SubNumbers, device.SubNumbers + 4), c.numbers);
    EXPECT_EQ(device.LastSubDevice, c.last);
  }
}

class DeviceRecordTest : public MemoryLinkFixture {
protected:
  SimDeviceState InitialState() const override {
    SimDeviceState state;
    state.kind = 2;
    state.number = 0x0A0B0C;
    // Not 0, so the CalibCode of 0 expected for kind 2 shows the code being discarded.
    state.calibCode = 0x1234;
    state.versionText = "TRMD ver 4.5";
    state.subDevices = {{101, 0x80}, {102, 0x00}};
    return state;
  }
};

// Identify has to come first: it stores kind 2 in the record, without which ReadSubDevices sends
// no request.
TEST_F(DeviceRecordTest, IdentifyAndSubDevicesFillTheRecord) {
  std::uint8_t signature[5] = {};
  ASSERT_EQ(IdentifyDevice(signature, device), lrOk);
  EXPECT_TRUE(HasDeviceSignature(signature));
  EXPECT_EQ(device.DeviceNumber, 0x0A0B0C);
  EXPECT_EQ(device.DeviceKind, 2);
  EXPECT_EQ(device.CalibCode, 0);
  EXPECT_STREQ(device.VersionText, "ver 4.5");
  const SimRequest identify = sim->requests().at(0);
  EXPECT_EQ(identify.payload, (Bytes{0x00, 0, 0, 0, 0, 0}));

  ASSERT_EQ(ReadSubDevices(device), lrOk);
  EXPECT_EQ(std::vector<int>(device.SubNumbers, device.SubNumbers + 4), (std::vector<int>{101, 102, -1, -1}));
  EXPECT_EQ(device.LastSubDevice, 1);
  EXPECT_EQ(sim->requests().at(1).payload, (Bytes{0x21, 0, 0, 0, 0, 0})); // number field 0
}

// Without an answer IdentifyDevice keeps the old number 5, but ReadSubDevices sets all four slots
// to -1, so the 44 is gone.
TEST_F(DeviceRecordTest, FailedRequestsLeaveTheRecordAsItWas) {
  device.DeviceKind = 2;
  device.DeviceNumber = 5;
  device.SubNumbers[0] = 44;
  // The silence runs on the simulated clock and has to outlast the tries of both commands.
  sim->setReplyUntil(SimReply::NoAnswer(), ports.clock.Now() + std::chrono::minutes(1));
  std::uint8_t signature[5] = {};
  EXPECT_EQ(IdentifyDevice(signature, device), lrNoAnswer);
  EXPECT_EQ(device.DeviceNumber, 5);
  EXPECT_EQ(signature[0], 0);
  EXPECT_EQ(ReadSubDevices(device), lrNoAnswer);
  EXPECT_EQ(std::vector<int>(device.SubNumbers, device.SubNumbers + 4), (std::vector<int>{-1, -1, -1, -1}));
  EXPECT_EQ(sim->requestCount(), 6u); // three tries each
}

// For these kinds the slots are filled without a request. Kind 1 lists its own number and goes
// first, so its 321 is still in the record when kind 0 has to clear it.
TEST_F(DeviceRecordTest, OnlyATrmdIsAskedForItsAttachedDevices) {
  for (int kind : {1, 0, 3, -1}) {
    SCOPED_TRACE(kind);
    device.DeviceKind = kind;
    device.DeviceNumber = 321;
    device.LastSubDevice = 2;
    EXPECT_EQ(ReadSubDevices(device), lrOk);
    EXPECT_EQ(std::vector<int>(device.SubNumbers, device.SubNumbers + 4),
              (std::vector<int>{kind == 1 ? 321 : -1, -1, -1, -1}));
    EXPECT_EQ(device.LastSubDevice, 0);
  }
  EXPECT_EQ(sim->requestCount(), 0u);
}
} // namespace
