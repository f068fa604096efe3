#pragma once
// The arithmetic of a calibration run as the device does it: the segment of a new
// point, the converter code of a relay level, and the stored table as its window shows
// it. All in integers, quotients truncated toward zero.

#include "calibration/core/CalibTable.h"
#include "devicelink/core/Commands.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace calibration {

// The program's own copy of a point taken at code adc with load (tenths) after prev:
// dA = adc − prev.Adc; dA 0 gives B = load and K = 0; otherwise with
// dL = load − prev.Load, B = load − adc · dL / dA (kept in 16 bits) and
// K = dA · 16384 / dL, or 0 when dL is 0.
TCalibPoint PointAfter(const TCalibPoint &prev, std::int16_t adc, std::int16_t load, double current);

// The converter code of a relay level (tenths) on the segment of table[0..points]
// whose loads hold it (table[i].Load < level ≤ table[i+1].Load):
// (level − B) · K / 16384 of that segment's end; 0 when it lies in none (a level equal
// to point 0's load among them).
std::int16_t RelayCodeFor(const TCalibTable &table, int points, int level);

// The relay level's range: from point 0's load to the last point's.
bool RelayLevelInRange(const TCalibTable &table, int points, int level);

// A row of the stored table's window.
struct TStoredRow {
  double Current = 0.0; // mA of the entry's code
  int Load = 0;         // tenths: Adc · 16384 / K + B (16 bits) when K > 0, else 0
  std::int16_t Adc = 0;
  std::int32_t K = 0;
  std::int16_t B = 0;
};

struct TStoredTable {
  std::vector<TStoredRow> Rows; // entries 0..LastIndex
  int RelayLevel = 0;           // tenths at the relay code; 0 in no segment
};

// Entries 0..LastIndex, and the relay level: the relay code's segment among the
// entries and one more past the last, 10 codes above it, so that a code just above
// the last point still lies in a segment.
TStoredTable StoredTableOf(const TTableBlock &block);

} // namespace calibration
