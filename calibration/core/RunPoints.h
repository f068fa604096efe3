#pragma once
// Adding and deleting the points of a calibration run on the device, with what follows
// a refused or lost answer: the device's working table tells whether it took the
// command after all, and the run follows the device.

#include "calibration/core/CalibRun.h"
#include "devicelink/core/DeviceInfo.h"

#include <cstdint>

namespace calibration {

enum class TPointEnd {
  Added,       // the device holds the new point; the run has it too
  EqualLoad,   // the load equals the last point's: nothing sent
  LowerLoad,   // the load is below the last point's: nothing sent
  Failed,      // the device does not hold it: Result is the command's
};

struct TAddedPoint {
  TPointEnd End = TPointEnd::Failed;
  int Result = 0;          // Failed: the command's link result, for its box
  int TableReadResult = 0; // Added: the read of the device's table afterwards; when it
                           // failed the device's copy of the point is the program's own
  int Point = 0;           // Added: the new point's number
};

// Sends the point (0x17) at load (tenths) with the run's averaged code and current.
// When the command fails the device's working table is read: a device that holds the
// point took it and its answer was lost. The device's copy of the table is then the
// one read, otherwise it is read anew after the point; the program's own copy of the
// point is worked out from the point before it.
TAddedPoint AddRunPoint(TCalibRun &Run, TDeviceInfo &Device, std::int16_t load);

struct TDeletedPoint {
  bool Deleted = false; // the device no longer holds the last point; the run neither
  int Result = 0;       // otherwise the command's link result, for its box
  int Point = 0;        // Deleted: the number the point had
};

// Drops the last point (0x18); when the command fails, the device's table tells
// whether it was dropped all the same. With no points nothing is sent. A run left
// without points has nothing changed to store.
TDeletedPoint DeleteRunPoint(TCalibRun &Run, TDeviceInfo &Device);

} // namespace calibration
