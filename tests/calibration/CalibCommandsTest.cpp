// The calibration commands against the simulated device in calibration mode, in
// memory with the test clock: what each sends, what it makes of the answer, and what
// it leaves after a failure.
#include "calibration/core/CalibCommands.h"
#include "calibration/core/CalibLink.h"
#include "devicelink/core/Link.h"
#include "tests/devicelink/MemoryLinkFixture.h"
#include "tools/devsim/SimCalibration.h"

using namespace calibration;

namespace {
// The tests call a command on device and then check both sides of the link: the result and values
// handed back, and the requests and state the simulator kept. Two-byte values travel low byte
// first, so a load of 250 is FA 00.
class CalibCommands : public MemoryLinkFixture {
protected:
  // The base SetUp comes first, because sim and device are used right after it. The number is set
  // on both sides so that the requests, which carry it as D2 04 00, name the simulated device.
  void SetUp() override {
    MemoryLinkFixture::SetUp();
    sim->addHandlers(CalibrationHandlers());
    device.DeviceNumber = 1234;
    sim->state().number = 1234;
  }

  // The data of the last request the device received with this command.
  Bytes LastData(std::uint8_t command) const {
    // A later request replaces an earlier one, and the result stays empty if the command never
    // arrived.
    Bytes data;
    for (const SimRequest &r : sim->requests())
      if (r.command() == command) data = r.data();
    return data;
  }

  // Repeated tries count as well, since the simulator keeps each as a request of its own.
  int CountOf(std::uint8_t command) const {
    int n = 0;
    for (const SimRequest &r : sim->requests()) n += r.command() == command;
    return n;
  }

  // Call this before AddCalibrationPoint: that request carries just the load, and the device takes
  // the code from its own reading.
  void SetReading(std::int16_t code) {
    sim->state().calibration.reading = code;
  }
};
} // namespace

TEST_F(CalibCommands, ARunOfPointsReadsBackAsTheDeviceWorkedItOut) {
  ASSERT_EQ(StartCalibration(device), lrOk);
  const SimRequest start = sim->requests().back();
  EXPECT_EQ(start.payload, (Bytes{0x14, 0xD2, 0x04, 0x00, 0x00, 0x00}));

  SetReading(1200);
  ASSERT_EQ(AddCalibrationPoint(device, 123), lrOk);
  EXPECT_EQ(LastData(0x17), (Bytes{0x7B, 0x00}));
  SetReading(2000);
  ASSERT_EQ(AddCalibrationPoint(device, 250), lrOk);

  TCalibTable table{};
  // Load and Current do not come from the device. These values show that ReadWorkTable fills Adc,
  // K and B and leaves the other two as they were.
  table[2].Load = 250;
  table[2].Current = 9.84;
  ASSERT_EQ(ReadWorkTable(device, table), lrOk);
  EXPECT_EQ(LastData(0x3F), (Bytes{0x00, 0x02, 0x08, 0x01}));
  EXPECT_EQ(table[0].Adc, 819);
  EXPECT_EQ(table[1].Adc, 1200);
  // PointAfter gives the same K and B for the same points, so the table kept by the program and
  // the one in the device agree.
  EXPECT_EQ(table[1].K, 50750);
  EXPECT_EQ(table[1].B, -264);
  EXPECT_EQ(table[2].Adc, 2000);
  EXPECT_EQ(table[2].K, 103206);
  EXPECT_EQ(table[2].B, -67);
  EXPECT_EQ(table[2].Load, 250);
  EXPECT_EQ(table[2].Current, 9.84);

  ASSERT_EQ(DeleteCalibrationPoint(device, 250), lrOk);
  EXPECT_EQ(LastData(0x18), (Bytes{0xFA, 0x00}));
  ASSERT_EQ(SetRelayLevel(device, 1198), lrOk);
  EXPECT_EQ(LastData(0x1B), (Bytes{0xAE, 0x04}));
  EXPECT_EQ(sim->state().calibration.relayCode, 1198);
  // Point 2 is gone; the zero point and point 1 remain.
  EXPECT_EQ(sim->state().calibration.lastIndex, 1);
}

TEST_F(CalibCommands, APointThatDidNotRiseIsRefusedWithResult9AndItsOwnText) {
  ASSERT_EQ(StartCalibration(device), lrOk);
  SetReading(700); // below the zero point's code
  EXPECT_EQ(AddCalibrationPoint(device, 10), lrPointRefused);
  EXPECT_EQ(CountOf(0x17), 3); // a device error is tried three times
  EXPECT_EQ(sim->state().calibration.lastIndex, 0);
  EXPECT_EQ(ShowLinkError("Ошибка", lrPointRefused, CalibrationLinkErrors), IDOK);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Ошибка ввода.\nВозможно значение АЦП не изменилось или стало меньше предыдущего");
  EXPECT_EQ(boxes[0].caption, "Ошибка");
  EXPECT_EQ(boxes[0].flags, MB_ICONWARNING);
}

TEST_F(CalibCommands, StoringTakesTheNewCodeOnlyFromASuccessfulAnswer) {
  sim->state().calibCode = 0x24D2;
  device.CalibCode = 0x24D2;
  ASSERT_EQ(StartCalibration(device), lrOk);
  ASSERT_EQ(FinishCalibration(device, true), lrOk);
  // The leading digit goes from 2 to 3 while the lower part, 0x4D2 = 1234, stays; the text shows
  // the two as 3-1234.
  EXPECT_EQ(device.CalibCode, 0x34D2);
  EXPECT_EQ(NewCalibCodeText(device.CalibCode), "Новый код тарировки 3-1234");

  // One queued reply for each of the three tries; with fewer, a later try would get the normal
  // answer and the store would succeed.
  sim->queueReply(SimReply::NoAnswer(), 3);
  EXPECT_EQ(FinishCalibration(device, true), lrNoAnswer);
  EXPECT_EQ(device.CalibCode, 0x34D2);
  sim->queueReply(SimReply::DeviceError(3), 3);
  EXPECT_EQ(FinishCalibration(device, true), 5);
  EXPECT_EQ(device.CalibCode, 0x34D2);

  // Failed tries are in this count too, so it is compared before and after. Finishing without
  // storing sends 0x1A in place of 0x19.
  const int stores = CountOf(0x19);
  ASSERT_EQ(FinishCalibration(device, false), lrOk);
  EXPECT_EQ(CountOf(0x19), stores);
  EXPECT_EQ(CountOf(0x1A), 1);
  EXPECT_EQ(device.CalibCode, 0x34D2);
}

TEST_F(CalibCommands, FailedReadsLeaveZerosOrTheTableAsItWas) {
  SimDeviceState &s = sim->state();
  s.saveInterval = 60;
  s.outputInterval = 1;
  s.calibration.word3 = 7;
  s.calibration.word4 = 0x8000;
  // Starting from -1 tells a value that was read from one left untouched.
  int save = -1, output = -1, word3 = -1, word4 = -1;
  ASSERT_EQ(ReadRecordParams(device, save, output, word3, word4), lrOk);
  EXPECT_EQ(save, 60);
  EXPECT_EQ(output, 1);
  EXPECT_EQ(word3, 7);
  // The words are unsigned: 0x8000 comes back as 32768, not as a negative number.
  EXPECT_EQ(word4, 0x8000);
  ASSERT_EQ(WriteRecordParams(device, 120, 1, 7, 0x8000), lrOk);
  EXPECT_EQ(LastData(0x16), (Bytes{0x78, 0x00, 0x01, 0x00, 0x07, 0x00, 0x00, 0x80}));

  sim->queueReply(SimReply::NoAnswer(), 3);
  EXPECT_EQ(ReadRecordParams(device, save, output, word3, word4), lrNoAnswer);
  EXPECT_EQ(save, 0);
  EXPECT_EQ(output, 0);
  EXPECT_EQ(word3, 0);
  EXPECT_EQ(word4, 0);

  TCalibTable table{};
  table[0] = {1, 2, 3, 4, 5.0};
  sim->queueReply(SimReply::NoAnswer(), 3);
  // Unlike ReadRecordParams, which zeroes its outputs, a failed table read changes nothing, so the
  // points already held outlast a lost answer.
  EXPECT_EQ(ReadWorkTable(device, table), lrNoAnswer);
  EXPECT_EQ(table[0].Adc, 1);
  EXPECT_EQ(table[0].K, 2);
  EXPECT_EQ(table[0].B, 3);
}

TEST_F(CalibCommands, TheStoredBlockIsReadWhole) {
  std::array<std::uint8_t, ParamBlockSize> block{};
  ASSERT_EQ(ReadMemoryBlock(device, ParamBlockAddress, ParamBlockSize, block.data()), lrOk);
  const auto expected = SimTableBlock(sim->state());
  EXPECT_TRUE(std::equal(block.begin(), block.end(), expected.begin()));
}
