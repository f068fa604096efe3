#pragma once
// The point record the program keeps of its load table, and how the device's table
// block (read with the shared ReadTableBlock) fills it.

#include "devicelink/core/Commands.h"

#include <array>
#include <cstdint>

namespace calibration {

struct TCalibPoint {
  std::int16_t Adc = 0;     // converter code of the point
  std::int32_t K = 0;       // slope of the segment ending here, scaled by 16384; 0: none
  std::int16_t B = 0;       // load at code 0 on that segment, tenths of a kilonewton
  std::int16_t Load = 0;    // load of the point, tenths of a kilonewton
  double Current = 0.0;     // sensor current when the point was taken, mA
};

constexpr int TablePoints = TableEntries; // the zero point and up to ten more
using TCalibTable = std::array<TCalibPoint, TablePoints>;

// Entries 0..LastIndex of the block into Adc, K and B of table; the other fields and
// entries stay as they were.
void UnpackTableBlock(const TTableBlock &block, TCalibTable &table);

} // namespace calibration
