/*
 * Copies the device's table entries into the program's points, index for index.
 */
#include "calibration/core/CalibTable.h"

namespace calibration {

void UnpackTableBlock(const TTableBlock &block, TCalibTable &table) {
  // The bound is inclusive, so LastIndex must stay below TablePoints.
  for (int i = 0; i <= block.LastIndex; ++i) {
    const TTableEntry &entry = block.Entries[std::size_t(i)];
    TCalibPoint &point = table[std::size_t(i)];
    point.Adc = entry.Adc;
    point.K = entry.K;
    point.B = entry.B;
  }
}

} // namespace calibration
