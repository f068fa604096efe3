// Adding and deleting a run's points on a device in memory: the run follows what the
// device holds, also when the device's answer was lost after it acted, or when the
// table could not be read back.
#include "calibration/core/CalibCommands.h"
#include "calibration/core/CalibLink.h"
#include "calibration/core/RunPoints.h"
#include "devicelink/core/Link.h"
#include "devicelink/core/LinkSession.h"
#include "tests/support/SimulatedPorts.h"
#include "tools/devsim/SimCalibration.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace calibration;

namespace {
class RunPoints : public ::testing::Test {
protected:
  void SetUp() override {
    sim.addHandlers(CalibrationHandlers());
    port.OpenLine(3, 115200);
    Link().Port = &port;
    std::strcpy(device.PortName, "COM3");
    device.PortBaud = 115200;
    device.DeviceNumber = 1234;
    ASSERT_EQ(StartCalibration(device), lrOk);
  }
  void TearDown() override { Link().Port = nullptr; }

  // A point at the converter code the device measures now; the run's window holds it.
  TAddedPoint Add(std::int16_t code, std::int16_t load) {
    sim.state().calibration.reading = code;
    run.AveragedAdc = code;
    run.SensorCurrent = 4.0 + (code - ZeroPointAdc) * 0.01;
    return AddRunPoint(run, device, load);
  }
  int Requests(std::uint8_t command) const {
    int n = 0;
    for (const SimRequest &r : sim.requests()) n += r.command() == command;
    return n;
  }
  // Every request of `command` acts, but the first `lost` answers are lost.
  void LoseAnswers(std::uint8_t command, int lost) {
    const SimHandler act = CalibrationHandlers().at(command);
    sim.setHandler(command, [act, lost, calls = 0](const SimRequest &r, SimDeviceState &s) mutable {
      std::optional<SimAnswer> answer = act(r, s);
      return ++calls <= lost ? std::nullopt : answer;
    });
  }

  SimulatedPorts ports;
  InMemoryDevice &sim = ports.add(3, [] {
    SimDeviceState state;
    state.number = 1234;
    return state;
  }());
  SimulatedPort port{ports};
  TDeviceInfo device{};
  TCalibRun run = NewCalibRun();
};

TEST_F(RunPoints, APointTheDeviceTakesIsTheRunsWithTheDevicesSegment) {
  const TAddedPoint first = Add(1200, 123);
  ASSERT_EQ(first.End, TPointEnd::Added);
  EXPECT_EQ(first.Point, 1);
  EXPECT_EQ(first.TableReadResult, lrOk);
  const TAddedPoint second = Add(2000, 250);
  ASSERT_EQ(second.End, TPointEnd::Added);
  EXPECT_EQ(run.PointCount, 2);
  EXPECT_TRUE(run.CalibrationChanged);
  EXPECT_EQ(run.DeviceTable[2].Adc, 2000);
  EXPECT_EQ(run.DeviceTable[2].K, 103206);
  EXPECT_EQ(run.DeviceTable[2].B, -67);
  EXPECT_EQ(run.DeviceTable[2].Load, 250);
  EXPECT_EQ(run.PointTable[2].Adc, 2000);
  EXPECT_EQ(sim.state().calibration.lastIndex, 2);
}

TEST_F(RunPoints, ALoadNotAboveTheLastPointsIsRefusedWithoutAsking) {
  ASSERT_EQ(Add(1200, 123).End, TPointEnd::Added);
  const std::size_t requests = sim.requestCount();
  EXPECT_EQ(Add(1500, 123).End, TPointEnd::EqualLoad);
  EXPECT_EQ(Add(1500, 100).End, TPointEnd::LowerLoad);
  EXPECT_EQ(sim.requestCount(), requests);
  EXPECT_EQ(run.PointCount, 1);
}

TEST_F(RunPoints, AfterAFailedCommandTheDevicesTableDecides) {
  // Refused: the reading did not rise; the device's table still has one point.
  ASSERT_EQ(Add(1200, 123).End, TPointEnd::Added);
  const TAddedPoint refused = Add(1200, 200);
  EXPECT_EQ(refused.End, TPointEnd::Failed);
  EXPECT_EQ(refused.Result, lrPointRefused);
  EXPECT_EQ(run.PointCount, 1);

  // Taken, but its answer lost: the repeats are refused, and the table shows the point.
  LoseAnswers(0x17, 1);
  const TAddedPoint lost = Add(2000, 250);
  ASSERT_EQ(lost.End, TPointEnd::Added);
  EXPECT_EQ(lost.TableReadResult, lrOk);
  EXPECT_EQ(Requests(0x17), 1 + 3 + 3); // the first point, the refused one, the lost one
  EXPECT_EQ(run.PointCount, 2);
  EXPECT_EQ(run.DeviceTable[2].K, sim.state().calibration.table[2].k);
  EXPECT_EQ(run.DeviceTable[2].B, sim.state().calibration.table[2].b);

  // Deleted, but its answer lost: the table shows it gone.
  LoseAnswers(0x18, 1);
  const TDeletedPoint deleted = DeleteRunPoint(run, device);
  EXPECT_TRUE(deleted.Deleted);
  EXPECT_EQ(deleted.Point, 2);
  EXPECT_EQ(run.PointCount, 1);
  EXPECT_EQ(sim.state().calibration.lastIndex, 1);

  // Not delivered at all: the device still holds the point, and so does the run.
  sim.queueReply(SimReply::NoAnswer(), 3 + 3);
  const TDeletedPoint kept = DeleteRunPoint(run, device);
  EXPECT_FALSE(kept.Deleted);
  EXPECT_EQ(kept.Result, lrNoAnswer);
  EXPECT_EQ(run.PointCount, 1);
  EXPECT_TRUE(run.CalibrationChanged);
}

TEST_F(RunPoints, AFailedTableReadAfterAnAddKeepsTheProgramsOwnSegment) {
  ASSERT_EQ(Add(1200, 123).End, TPointEnd::Added);
  sim.queueReplyTo(0x3F, SimReply::NoAnswer(), 3);
  run.DeviceTable[2] = {-1, -1, -1, 0, 0.0};
  const TAddedPoint added = Add(2000, 250);
  ASSERT_EQ(added.End, TPointEnd::Added);
  EXPECT_EQ(added.TableReadResult, lrNoAnswer);
  EXPECT_EQ(run.DeviceTable[2].Adc, 2000);
  EXPECT_EQ(run.DeviceTable[2].K, 103206);
  EXPECT_EQ(run.DeviceTable[2].B, -67);
  EXPECT_EQ(run.DeviceTable[2].Load, 250);
}

TEST_F(RunPoints, DeletingTheLastPointLeavesNothingToStore) {
  EXPECT_FALSE(DeleteRunPoint(run, device).Deleted); // none: nothing sent
  EXPECT_EQ(Requests(0x18), 0);
  ASSERT_EQ(Add(1200, 123).End, TPointEnd::Added);
  const TDeletedPoint deleted = DeleteRunPoint(run, device);
  EXPECT_TRUE(deleted.Deleted);
  EXPECT_EQ(deleted.Point, 1);
  EXPECT_EQ(run.PointCount, 0);
  EXPECT_FALSE(run.CalibrationChanged);
}
} // namespace
