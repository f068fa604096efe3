#pragma once
// The frames a ВСК-4М sends on its own in calibration mode, and what the main window
// shows of each: the command byte has all bits of 0x0B set; data 6..7 are the load the
// device works out (u16 tenths; FC FC above its last point), data 8..9 the converter
// code (u16). Data 0..5 (its clock) are not used.

#include "calibration/core/CalibRun.h"
#include "devicelink/core/ReceivedFrames.h"
#include "devicelink/frame/Frame.h"

#include <QString>
#include <cstdint>

namespace calibration {

enum class TCalibFrameKind {
  Other,       // no calibration-mode frame: passed over
  Damaged,     // too short or a wrong checksum: counted as a bad packet, nothing shown
  DeviceError, // the error bit 0x40: counted as a bad packet
  Values,
};

TCalibFrameKind ClassifyCalibFrame(const TReceivedFrame &Frame);

struct TCalibFrameValues {
  std::uint16_t Code = 0;   // the converter code of the frame
  bool AboveTable = false;  // the load bytes were FC FC
  std::uint16_t Load = 0;   // tenths, when not AboveTable
};
TCalibFrameValues DecodeCalibFrame(const TFrameBuffer &Payload);

// Sensor current in mA of a converter code: code × 2500/4096 / 124.
double SensorCurrentOf(int code);

// What one frame changes in the run and shows.
struct TShownValues {
  QString Load;     // "12,3", or ">25,0" above the last point
  QString Current;  // "4,92"
  QString Pressure; // "0,92"
};

// Moves the code into the run's AdcWindow (the first code fills all five slots),
// works out AveragedAdc (rounded half away from zero), SensorCurrent and ShownLoad
// (above the table: the load of the last point), and returns the texts.
TShownValues TakeFrameValues(TCalibRun &run, const TCalibFrameValues &frame, double limitPress);

} // namespace calibration
