/*
 * Builds the starting state of a run, filling the zero point before copying the table.
 */
#include "calibration/core/CalibRun.h"

namespace calibration {

TCalibRun NewCalibRun() {
  TCalibRun run;
  run.PointTable[0].Adc = ZeroPointAdc;
  run.PointTable[0].Current = ZeroPointCurrent;
  run.DeviceTable = run.PointTable;
  run.AdcWindow.fill(-1);
  return run;
}

} // namespace calibration
