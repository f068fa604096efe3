#pragma once
// The device's load table: the point record the program keeps, and the 264-byte table
// block in which the device holds its working table (0x0200, the calibration run in
// progress) and its stored table (0x1000, the one in force).
//
// Block layout, little-endian: entry i (i = 0..10) at 8·i as i16 converter code,
// i32 slope K (codes per tenth of a kilonewton, scaled by 16384), i16 offset B (tenths
// at code 0); u16 LastIndex at 88 (entries 0..LastIndex are valid); u16 relay code at
// 92; u16 save and port-output intervals (seconds) at 94 and 96.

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

constexpr int TablePoints = 11; // the zero point and up to ten more
using TCalibTable = std::array<TCalibPoint, TablePoints>;

constexpr std::uint16_t WorkTableAddress = 0x0200;
constexpr std::uint16_t StoredTableAddress = 0x1000;
constexpr int TableBlockSize = 264;
using TTableBlock = std::array<std::uint8_t, TableBlockSize>;

// The block's LastIndex, taken as 10 when it is larger: the block holds 11 entries.
int TableLastIndex(const TTableBlock &block);

// Entries 0..LastIndex of the block into Adc, K and B of table; the other fields and
// entries stay as they were.
void UnpackTableBlock(const TTableBlock &block, TCalibTable &table);

} // namespace calibration
