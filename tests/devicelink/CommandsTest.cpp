// The shared device commands: the conversions alone, then the commands against a
// simulated device in memory (clock, live readings, parameter block).
#include "devicelink/core/Commands.h"
#include "devicelink/core/Link.h"
#include "tests/devicelink/MemoryLinkFixture.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <tuple>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {
// Checks the conversions between device bytes and program values on tables of literal cases, then
// runs the commands that use them over a simulated link. Clock cases are built with At and
// compared as the text Text gives; table cases are laid out byte by byte in ParamBlock and handed
// to the parsers. The link tests look at the last request the simulated device received and then
// at the decoded result. They also change the device's state between commands, so the order of
// steps inside a test matters.
QString Text(TDateTime value) { return FormatDateTime("dd.MM.yyyy hh:mm:ss", value); }

// A date that cannot be encoded marks the test as failed but does not stop it, so the caller still
// gets a value.
TDateTime At(int year, int month, int day, int hour, int minute, int second, int msec = 0) {
  TDateTime value = 0;
  EXPECT_TRUE(TryEncodeDateTime({year, month, day, hour, minute, second, msec}, value));
  return value;
}

TEST(Bcd, BytesAndNumbers) {
  EXPECT_EQ(ClockBcdValue(0x00), 0);
  EXPECT_EQ(ClockBcdValue(0x59), 59);
  EXPECT_EQ(ClockBcdValue(0x99), 99);
  // A half-byte above 9 makes the whole byte invalid, whether it is the low one (0x1A) or the high
  // one (0xA1).
  EXPECT_EQ(ClockBcdValue(0x1A), -1);
  EXPECT_EQ(ClockBcdValue(0xA1), -1);
  EXPECT_EQ(BcdByte(8), 0x08);
  EXPECT_EQ(BcdByte(59), 0x59);
  EXPECT_EQ(BcdByte(1999), 0x19); // first two digits
  EXPECT_EQ(BcdByte(100), 0x10);
  EXPECT_EQ(BcdByte(-3), 0x00);
}

// The six bytes run year, month, day, hour, minute, second; the expected text puts the day first.
struct ClockCase {
  const char *name;
  std::array<std::uint8_t, 6> bcd;
  const char *expected;
};

// Each field is corrected on its own and the others are kept. A bad value goes to the lowest one,
// not the nearest: month 13 becomes 1, hour 25 becomes 0, year 0xA9 becomes 2000. Only a day from
// 1 to 31 that its month lacks moves to the month's end.
TEST(DecodeDeviceClock, ReadsBcdAndCorrectsWhatIsOutOfRange) {
  const ClockCase cases[] = {
      {"plain", {0x08, 0x12, 0x31, 0x23, 0x59, 0x59}, "31.12.2008 23:59:59"},
      {"month 00", {0x08, 0x00, 0x15, 0x10, 0x20, 0x30}, "15.01.2008 10:20:30"},
      {"month 13", {0x08, 0x13, 0x15, 0x10, 0x20, 0x30}, "15.01.2008 10:20:30"},
      {"day 00", {0x08, 0x05, 0x00, 0x10, 0x20, 0x30}, "01.05.2008 10:20:30"},
      {"day 32", {0x08, 0x05, 0x32, 0x10, 0x20, 0x30}, "01.05.2008 10:20:30"},
      {"hour 24", {0x08, 0x05, 0x15, 0x24, 0x20, 0x30}, "15.05.2008 00:20:30"},
      {"hour 25", {0x08, 0x05, 0x15, 0x25, 0x20, 0x30}, "15.05.2008 00:20:30"},
      {"minute 60", {0x08, 0x05, 0x15, 0x10, 0x60, 0x30}, "15.05.2008 10:00:30"},
      {"minute 61", {0x08, 0x05, 0x15, 0x10, 0x61, 0x30}, "15.05.2008 10:00:30"},
      {"second 60", {0x08, 0x05, 0x15, 0x10, 0x20, 0x60}, "15.05.2008 10:20:00"},
      // Not BCD: out of range, so corrected like any other such value.
      {"month 0x1A", {0x08, 0x1A, 0x15, 0x10, 0x20, 0x30}, "15.01.2008 10:20:30"},
      {"minute 0x4F", {0x08, 0x05, 0x15, 0x10, 0x4F, 0x30}, "15.05.2008 10:00:30"},
      {"day 0x2B", {0x08, 0x05, 0x2B, 0x10, 0x20, 0x30}, "01.05.2008 10:20:30"},
      {"year 0xA9", {0xA9, 0x05, 0x15, 0x10, 0x20, 0x30}, "15.05.2000 10:20:30"},
      // A day past the end of its month: the month's last day.
      {"30 February", {0x09, 0x02, 0x30, 0x07, 0x08, 0x09}, "28.02.2009 07:08:09"},
      {"30 February, leap year", {0x08, 0x02, 0x30, 0x07, 0x08, 0x09}, "29.02.2008 07:08:09"},
      {"31 April", {0x09, 0x04, 0x31, 0x07, 0x08, 0x09}, "30.04.2009 07:08:09"},
      {"all zero", {0, 0, 0, 0, 0, 0}, "01.01.2000 00:00:00"},
      {"all 0xFF", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "01.01.2000 00:00:00"},
  };
  for (const ClockCase &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Text(DecodeDeviceClock(c.bcd.data())), c.expected);
  }
}

TEST(EncodeDeviceClock, WritesBcdFromTheYear2000) {
  using Clock6 = std::array<std::uint8_t, 6>;
  EXPECT_EQ(EncodeDeviceClock(At(2009, 3, 5, 7, 8, 9)), (Clock6{0x09, 0x03, 0x05, 0x07, 0x08, 0x09}));
  // The milliseconds are cut off, not rounded, so 59.999 seconds stay 59 and the date does not
  // roll over.
  EXPECT_EQ(EncodeDeviceClock(At(2008, 12, 31, 23, 59, 59, 999)), (Clock6{0x08, 0x12, 0x31, 0x23, 0x59, 0x59}));
  // Outside 2000 to 2099 the year does not survive a round trip: 1999 gives 0x19, its first two
  // digits, and 2100 gives 0x10, the first two digits of 100.
  EXPECT_EQ(EncodeDeviceClock(At(1999, 12, 31, 23, 59, 59)), (Clock6{0x19, 0x12, 0x31, 0x23, 0x59, 0x59}));
  EXPECT_EQ(EncodeDeviceClock(At(2100, 1, 2, 3, 4, 5)), (Clock6{0x10, 0x01, 0x02, 0x03, 0x04, 0x05}));
  // Every second of a day comes back as it went.
  for (int s = 0; s < 86'400; s += 3'607) {
    // The step is an hour and seven seconds, which gives 24 samples, one in each hour; the last is
    // 23:02:41. No milliseconds are set, so the comparison after decoding can be exact.
    const TDateTime value = At(2015, 6, 30, s / 3600, s / 60 % 60, s % 60);
    const auto bcd = EncodeDeviceClock(value);
    EXPECT_EQ(DecodeDeviceClock(bcd.data()), value) << s;
  }
}

// One table row as the device stores it: 2 + 4 + 2 bytes, all three values signed.
struct Entry {
  std::int16_t code;
  std::int32_t k;
  std::int16_t b;
};

// A raw parameter block for the parsers. Rows take 8 bytes each, so eleven of them fill bytes 0 to
// 87, right up to the last index at 88. Whatever is not put in stays zero.
struct ParamBlock {
  std::uint8_t bytes[ParamBlockSize] = {};

  ParamBlock(std::initializer_list<Entry> entries, unsigned lastIndex, unsigned relay, unsigned save = 0,
             unsigned output = 0) {
    int i = 0;
    for (const Entry &e : entries) {
      // The cast to 16 bits keeps the two's complement form of a negative code: -200 becomes
      // 0xFF38 and is stored as 38 FF.
      Put(8 * i, std::uint16_t(e.code), 2);
      Put(8 * i + 2, std::uint32_t(e.k), 4);
      Put(8 * i + 6, std::uint16_t(e.b), 2);
      ++i;
    }
    Put(88, lastIndex, 2);
    Put(92, relay, 2);
    Put(94, save, 2);
    Put(96, output, 2);
  }
  void Put(int at, std::uint32_t value, int width) {
    // Low byte first: 1600 is 0x0640, so a width of 2 stores 40 and then 06.
    for (int i = 0; i < width; ++i) bytes[at + i] = std::uint8_t(value >> (8 * i));
  }
};

struct LimitCase {
  const char *name;
  ParamBlock block;
  int limit;
};

// The relay level L picks the segment whose end is the first code not below L, and that end's
// entry gives the load as L * 16384 / K + B. For L = 250 the segment is 200 to 300, so 250 * 16384
// / 32768 + 50 = 175. A level outside the table, or a K that is zero or negative, gives 0.
TEST(ParseDeviceParams, LimitIsTheLoadAtTheRelayLevelOnItsSegment) {
  const std::initializer_list<Entry> three = {{100, 0, 0}, {200, 16384, 0}, {300, 32768, 50}};
  // Eleven entries 0, 100, ... 1000 of 1 tenth per code.
  const auto eleven = [](unsigned lastIndex, unsigned relay) {
    ParamBlock block({}, lastIndex, relay);
    for (int i = 0; i < 11; ++i) {
      block.Put(8 * i, std::uint32_t(100 * i), 2);
      // K = 16384 with B = 0 makes the load equal to the code, so the expected limit is the relay
      // level itself.
      block.Put(8 * i + 2, 16384, 4);
    }
    return block;
  };
  // The added entry carries the last segment's line a little past the last code: L = 305 gives
  // 152.5 + 50 = 202.5, cut to 202, while 311 is already outside. With last index 1 the table ends
  // at code 200, so 250 is outside as well.
  const LimitCase cases[] = {
      {"L = 250", ParamBlock(three, 2, 250), 175},
      {"L = 300, the segment's end", ParamBlock(three, 2, 300), 200},
      {"L = 305, in the added entry", ParamBlock(three, 2, 305), 202},
      {"L = 311, past the added entry", ParamBlock(three, 2, 311), 0},
      {"L = 100, the first code", ParamBlock(three, 2, 100), 0},
      {"L below the first code", ParamBlock(three, 2, 50), 0},
      {"K = 0 on the segment", ParamBlock({{100, 0, 0}, {200, 16384, 0}, {300, 0, 50}}, 2, 250), 0},
      {"negative K", ParamBlock({{100, 0, 0}, {200, -16384, 7}}, 1, 150), 0},
      {"negative codes", ParamBlock({{-200, 0, 0}, {-100, 16384, 300}, {100, 16384, 300}}, 2, 50), 350},
      {"last index 0", ParamBlock({{100, 32768, 1}}, 0, 104), 53},
      {"last index above 10", eleven(15, 1005), 1005},
      {"last index 0xFFFF", eleven(0xFFFF, 1005), 1005},
      {"entry beyond last index ignored", ParamBlock(three, 1, 250), 0},
  };
  for (const LimitCase &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseDeviceParams(c.block.bytes).Limit, c.limit);
  }
  const TDeviceParams intervals = ParseDeviceParams(ParamBlock(three, 2, 250, 0xFFFE, 7).bytes);
  // The intervals are unsigned 16-bit words; read as signed, 0xFFFE would come out as -2.
  EXPECT_EQ(intervals.SaveInterval, 0xFFFE);
  EXPECT_EQ(intervals.OutputInterval, 7);
}

TEST(ReadTableBlock, UnpacksEveryEntryAndTheFieldsAfterThem) {
  ParamBlock block({{819, 0, 0}, {1200, 50750, -264}, {-5, -1, 32767}}, 2, 1600, 60, 1);
  const TTableBlock table = ReadTableBlock(block.bytes);
  EXPECT_EQ(table.LastIndex, 2);
  EXPECT_EQ(table.RelayCode, 1600);
  EXPECT_EQ(table.SaveInterval, 60);
  EXPECT_EQ(table.OutputInterval, 1);
  // Row 2 holds negative values and the largest B to prove that the signs survive, and row 10,
  // which was never filled, must read as zeros.
  const std::pair<int, std::tuple<int, int, int>> expected[] = {
      {0, {819, 0, 0}}, {1, {1200, 50750, -264}}, {2, {-5, -1, 32767}}, {10, {0, 0, 0}}};
  for (const auto &[i, entry] : expected) {
    const TTableEntry &e = table.Entries[std::size_t(i)];
    EXPECT_EQ(std::make_tuple(int(e.Adc), int(e.K), int(e.B)), entry) << i;
  }
  // The block holds eleven entries: a larger last index reads as 10.
  EXPECT_EQ(ReadTableBlock(ParamBlock({}, 11, 0).bytes).LastIndex, 10);
  // 0xFFFF also shows that the index is read as unsigned: taken as -1, it would slip under the
  // upper bound.
  EXPECT_EQ(ReadTableBlock(ParamBlock({}, 0xFFFF, 0).bytes).LastIndex, 10);
}

struct RoundCase {
  double value;
  int digits;
  double expected;
};

// Only the first dropped digit counts, so 2.449 to one digit is 2.4; rounding step by step would
// go through 2.45 to 2.5.
TEST(RoundValue, HalfAwayFromZeroByTheFirstDroppedDigit) {
  const RoundCase cases[] = {
      {2.345, 1, 2.3}, {2.35, 1, 2.4}, {-2.35, 1, -2.4}, {2.5, 0, 3.0},   {-2.5, 0, -3.0},
      {2.449, 1, 2.4}, {0.05, 1, 0.1}, {175.0, 1, 175.0}, {12.345, 2, 12.35}, {-0.04, 1, 0.0},
  };
  for (const RoundCase &c : cases) {
    double value = c.value;
    RoundValue(value, c.digits);
    // Results such as 2.4 have no exact binary form, so the comparison allows a few last-place
    // units.
    EXPECT_DOUBLE_EQ(value, c.expected) << c.value << " to " << c.digits;
  }
  for (double odd : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300}) {
    double value = odd;
    RoundValue(value, 1);
    // Values that cannot be scaled and rounded must come back unchanged. NaN is not equal even to
    // itself and needs its own check.
    EXPECT_TRUE(value == odd || (std::isnan(value) && std::isnan(odd)));
  }
}

// Gives the simulated device a known number and a load that starts at 123 and grows by 5 with a
// reading every 25 ms, so that the live test can predict the values.
class CommandsTest : public MemoryLinkFixture {
protected:
  static constexpr std::uint32_t Number = 0x012345;

  SimDeviceState InitialState() const override {
    SimDeviceState state;
    state.number = Number;
    state.load = 123;
    state.loadStep = 5;
    state.liveEvery = 25ms;
    return state;
  }
  void SetUp() override {
    MemoryLinkFixture::SetUp();
    sim->sendLiveReadings();
    device.DeviceKind = 1;
    device.DeviceNumber = Number;
  }
};

TEST_F(CommandsTest, ClockIsSetAndReadBackAndKeepsRunning) {
  const TDateTime set = At(2009, 3, 5, 7, 8, 9);
  ASSERT_EQ(WriteDeviceClock(device, set), lrOk);
  const SimRequest write = sim->requests().back();
  // Command 0x02, the number low byte first, the length 6, then the clock in BCD from year to
  // second.
  EXPECT_EQ(write.payload, (Bytes{0x02, 0x45, 0x23, 0x01, 0x06, 0x00, 0x09, 0x03, 0x05, 0x07, 0x08, 0x09}));

  TDateTime read = 0;
  ASSERT_EQ(ReadDeviceClock(device, read, true), lrOk);
  EXPECT_EQ(sim->requests().back().payload, (Bytes{0x01, 0x45, 0x23, 0x01, 0x00, 0x00}));
  EXPECT_GE(read, set);
  EXPECT_LE(DateTimeToLinearMSecs(read) - DateTimeToLinearMSecs(set), 3000);

  // The clock runs on: a second later it reads a second further.
  sim->state().clockOffsetMs += 1000; // the second, on the device's clock
  TDateTime later = 0;
  ASSERT_EQ(ReadDeviceClock(device, later, true), lrOk);
  // The clock travels in whole seconds, but a shift of exactly 1000 ms moves the cut value by a
  // full second too, so the difference cannot fall short.
  EXPECT_GE(DateTimeToLinearMSecs(later) - DateTimeToLinearMSecs(read), 1000);
}

TEST_F(CommandsTest, ClockReadThatFailsGivesZero) {
  sim->queueReply(SimReply::NoAnswer());
  // A value that is not zero beforehand shows that the failed read itself clears it.
  TDateTime value = 12345.5;
  EXPECT_EQ(ReadDeviceClock(device, value, false), lrNoAnswer);
  EXPECT_EQ(value, 0.0);
  EXPECT_EQ(sim->requestCount(), 1u);

  sim->queueReply(SimReply::DeviceError(3));
  value = 12345.5;
  EXPECT_EQ(ReadDeviceClock(device, value, false), 5);
  EXPECT_EQ(value, 0.0);

  // A clock that reads 30 February is still a date.
  sim->setEcho(0x01, {0x09, 0x02, 0x30, 0x07, 0x5A, 0x09});
  ASSERT_EQ(ReadDeviceClock(device, value, true), lrOk);
  // Two corrections in one answer: the day moves to the end of February, and the minute byte 0x5A,
  // which is not BCD, becomes 0.
  EXPECT_EQ(Text(value), "28.02.2009 07:00:09");
}

// Takes the frames the port holds: each from its opening C0 00 to its closing C0,
// decoded without the checksum.
std::vector<Bytes> TakeFrames(TLinkPort &port) {
  std::vector<Bytes> frames;
  Bytes raw;
  while (port.InBuffUsed() > 0) {
    const auto byte = std::uint8_t(port.GetChar());
    // The opening C0 arrives while raw is empty and is stored; a C0 after at least two bytes
    // closes the frame and is left out. A frame cut off at the end of the buffer is consumed and
    // dropped.
    if (byte == 0xC0 && raw.size() > 1) {
      TFrameBuffer in{}, out{};
      in.Length = int(raw.size());
      std::copy(raw.begin(), raw.end(), in.Data);
      DecodeFrame(in, out);
      // The last decoded byte is the checksum.
      frames.emplace_back(out.Data, out.Data + out.Length - 1);
      raw.clear();
    } else {
      raw.push_back(byte);
    }
  }
  return frames;
}

TEST_F(CommandsTest, LiveReadingsComeUntilStoppedAndRequestsSkipThem) {
  ASSERT_EQ(StartCurrentData(device), lrOk);
  EXPECT_EQ(sim->requests().back().payload, (Bytes{0x04, 0x45, 0x23, 0x01, 0x00, 0x00}));
  EXPECT_TRUE(sim->state().liveOn);

  constexpr std::size_t ReadingFrame = 18; // C0 00, 14 payload bytes, checksum, C0
  ports.clock.Advance(100ms); // four periods
  // Asking for three readings out of four periods leaves room for one that has not fully arrived.
  ASSERT_GE(port.InBuffUsed(), 3 * ReadingFrame);
  const std::vector<Bytes> readings = TakeFrames(port);
  ASSERT_GE(readings.size(), 2u);
  const TDateTime deviceNow = SimDeviceClock(sim->state());
  for (std::size_t i = 0; i < 2; ++i) {
    const Bytes &r = readings[i];
    ASSERT_EQ(r.size(), 14u);
    EXPECT_EQ(Bytes(r.begin(), r.begin() + 6), (Bytes{0x0A, 0x45, 0x23, 0x01, 0x08, 0x00}));
    const TDateTime stamp = DecodeDeviceClock(r.data() + 6);
    EXPECT_LE(std::abs(DateTimeToLinearMSecs(deviceNow) - DateTimeToLinearMSecs(stamp)), 5000);
    // The load is a signed word, low byte first, after the six clock bytes: 123 in the first
    // reading, 128 in the second.
    EXPECT_EQ(std::int16_t(r[12] | r[13] << 8), 123 + 5 * int(i)); // the load ramps
  }

  // A clock read answered late sees readings first: they lack its command bit 0x01.
  sim->queueReply(SimReply::Delayed(150ms));
  const double receivedBefore = device.BytesReceived;
  TDateTime clock = 0;
  ASSERT_EQ(ReadDeviceClock(device, clock, true), lrOk);
  EXPECT_EQ(sim->requests().back().command(), 0x01);
  EXPECT_LE(std::abs(DateTimeToLinearMSecs(SimDeviceClock(sim->state())) - DateTimeToLinearMSecs(clock)), 3000);
  // Skipped readings count as received bytes but not as bad packets. The 16 bytes are the clock
  // answer: C0 00, 12 payload bytes, checksum, C0.
  EXPECT_GE(device.BytesReceived - receivedBefore, double(2 * ReadingFrame + 16));
  EXPECT_EQ(device.BadPackets, 0);

  ASSERT_EQ(StopCurrentData(device), lrOk);
  EXPECT_EQ(sim->requests().back().command(), 0x03);
  EXPECT_FALSE(sim->state().liveOn);
  // Readings that came before the stop must go first, or they would be taken for new ones.
  port.FlushInBuffer();
  ports.clock.Advance(100ms);
  EXPECT_EQ(port.InBuffUsed(), 0u) << "a reading after the stop";
}

TEST_F(CommandsTest, ParamsComeFromTheStoredTableBlock) {
  int save = -1, output = -1, limit = -1;
  ASSERT_EQ(ReadDeviceParams(device, save, output, limit), lrOk);
  EXPECT_EQ(sim->requests().back().payload,
            (Bytes{0x3F, 0x45, 0x23, 0x01, 0x04, 0x00, 0x00, 0x10, 0x08, 0x01}));
  EXPECT_EQ(save, 60);
  EXPECT_EQ(output, 1);
  EXPECT_EQ(limit, 150); // relay code 1600 on the default table: 16.0 - 1.0 kN

  SimDeviceState &s = sim->state();
  s.table = {};
  s.table[0] = {100, 0, 0};
  s.table[1] = {200, 16384, 0};
  s.table[2] = {300, 32768, 50};
  s.lastIndex = 2;
  s.relayCode = 250;
  s.saveInterval = 30;
  s.outputInterval = 5;
  ASSERT_EQ(ReadDeviceParams(device, save, output, limit), lrOk);
  EXPECT_EQ(save, 30);
  EXPECT_EQ(output, 5);
  // The same table and relay level as the "L = 250" case above, this time read over the link.
  EXPECT_EQ(limit, 175);

  // Silence for a whole minute covers every try, however many the command makes. Unlike a block
  // read, this one clears its results on failure.
  sim->setReplyUntil(SimReply::NoAnswer(), ports.clock.Now() + std::chrono::minutes(1));
  EXPECT_EQ(ReadDeviceParams(device, save, output, limit), lrNoAnswer);
  EXPECT_EQ(save, 0);
  EXPECT_EQ(output, 0);
  EXPECT_EQ(limit, 0);
}
} // namespace
