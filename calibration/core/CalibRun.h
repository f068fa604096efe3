#pragma once
// The state of a calibration run that the program keeps from start to exit: its own
// points, the device's copy of them, the relay level and whether a point was added
// since the start or the last store.

#include "calibration/core/CalibTable.h"

#include <array>

namespace calibration {

// Point 0, the zero point: code 819 at 4.0 mA and no load.
constexpr std::int16_t ZeroPointAdc = 819;
constexpr double ZeroPointCurrent = 4.0;
// Points after the zero point.
constexpr int MaxPoints = TablePoints - 1;
// The converter codes averaged for a new point.
constexpr int AdcWindowSize = 5;

struct TCalibRun {
  TCalibTable PointTable{};  // the program's own points; 0 the zero point
  TCalibTable DeviceTable{}; // Adc, K, B as the device's working table gives them
  int PointCount = 0;        // points after the zero point
  double RelayLevel = 0.0;   // kN as entered; 0: none set
  bool CalibrationChanged = false;
  std::array<int, AdcWindowSize> AdcWindow{}; // -1: an empty slot
  int AveragedAdc = 0;       // the window's rounded average: the code of a new point
  double SensorCurrent = 0.0; // mA, of the last frame's code
  int ShownLoad = 0;         // tenths, as last shown
};

// The run as the program starts it: the zero point in both tables, no points, no
// relay level, nothing changed, every window slot empty.
TCalibRun NewCalibRun();

} // namespace calibration
