/*
 * Adds and deletes the run's last point on the device first, and changes the run only once the
 * device is known to have done it. That knowledge comes from the command's result or, if it
 * failed, from the point count in the working table. PointTable gets values worked out here, while
 * DeviceTable gets those read back.
 */
#include "calibration/core/RunPoints.h"

#include "calibration/core/CalibCommands.h"
#include "calibration/core/CalibPoints.h"
#include "calibration/core/CalibTable.h"
#include "devicelink/core/Link.h"

namespace calibration {

namespace {
// After a command that failed: whether the device's working table holds `points`
// points after all, with the block it holds.
bool DeviceHolds(TDeviceInfo &Device, int points, TTableBlock &block) {
  // LastIndex equals the number of points because entry 0 is the zero point.
  return ReadWorkBlock(Device, block) == lrOk && block.LastIndex == points;
}
} // namespace

TAddedPoint AddRunPoint(TCalibRun &Run, TDeviceInfo &Device, std::int16_t load) {
  TAddedPoint outcome;
  const int last = Run.PointTable[std::size_t(Run.PointCount)].Load;
  if (load <= last) {
    outcome.End = load == last ? TPointEnd::EqualLoad : TPointEnd::LowerLoad;
    return outcome;
  }

  TTableBlock held;
  const int result = AddCalibrationPoint(Device, load);
  const bool tableRead = result != lrOk;
  // With two points, a failed add still counts as done if the device now reports three.
  if (tableRead && !DeviceHolds(Device, Run.PointCount + 1, held)) {
    outcome.Result = result;
    return outcome;
  }

  Run.CalibrationChanged = true;
  // PointCount must be below MaxPoints on entry, since p indexes both tables.
  const int p = ++Run.PointCount;
  if (tableRead) UnpackTableBlock(held, Run.DeviceTable);
  else outcome.TableReadResult = ReadWorkTable(Device, Run.DeviceTable);

  TCalibPoint &own = Run.PointTable[std::size_t(p)];
  own = PointAfter(Run.PointTable[std::size_t(p - 1)], std::int16_t(Run.AveragedAdc), load, Run.SensorCurrent);
  TCalibPoint &device = Run.DeviceTable[std::size_t(p)];
  // The read failed and left the old entry in place, so the program's own values stand in for it.
  if (outcome.TableReadResult != lrOk) {
    device.Adc = own.Adc;
    device.K = own.K;
    device.B = own.B;
  }
  // The device's block carries neither load nor current. The load is needed later, as
  // DeleteRunPoint sends it to name the point.
  device.Load = load;
  device.Current = Run.SensorCurrent;
  outcome.End = TPointEnd::Added;
  outcome.Point = p;
  return outcome;
}

TDeletedPoint DeleteRunPoint(TCalibRun &Run, TDeviceInfo &Device) {
  TDeletedPoint outcome;
  if (Run.PointCount > 0) {
    outcome.Result = DeleteCalibrationPoint(Device, Run.DeviceTable[std::size_t(Run.PointCount)].Load);
    TTableBlock held;
    // If the table shows the deletion, Deleted is set although Result still holds the command's
    // error.
    if (outcome.Result == lrOk || DeviceHolds(Device, Run.PointCount - 1, held)) {
      outcome.Deleted = true;
      outcome.Point = Run.PointCount--;
    }
  }
  // Also reached when there was no point to delete.
  if (Run.PointCount == 0) Run.CalibrationChanged = false;
  return outcome;
}

} // namespace calibration
