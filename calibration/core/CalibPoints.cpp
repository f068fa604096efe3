/*
 * Does the fixed-point arithmetic that links converter codes and loads. A segment's K and B are
 * kept at its end point, so a lookup finds the segment between two neighbours and then uses the
 * upper one's values. The same line is solved both ways: for a code from a load, and for a load
 * from a code.
 */
#include "calibration/core/CalibPoints.h"

#include "calibration/core/CalibFrame.h"

namespace calibration {

namespace {
constexpr std::int32_t Scale = 16384; // K counts codes per tenth, times 2^14
constexpr int ExtraSegmentCodes = 10;
} // namespace

TCalibPoint PointAfter(const TCalibPoint &prev, std::int16_t adc, std::int16_t load, double current) {
  TCalibPoint p;
  p.Adc = adc;
  p.Load = load;
  p.Current = current;
  const std::int32_t dA = std::int32_t(adc) - prev.Adc;
  if (dA == 0) {
    p.B = load;
    p.K = 0;
    return p;
  }
  const std::int32_t dL = std::int32_t(load) - prev.Load;
  // From code 819 at load 0 to code 1019 at load 100, 101900 / 200 truncates to 509, so B is -409
  // and K is 200 * 16384 / 100 = 32768.
  p.B = std::int16_t(load - std::int32_t(adc) * dL / dA);
  p.K = dL == 0 ? 0 : dA * Scale / dL;
  return p;
}

std::int16_t RelayCodeFor(const TCalibTable &table, int points, int level) {
  std::int16_t code = 0;
  for (int i = 0; i < points && i + 1 < TablePoints; ++i) {
    const TCalibPoint &end = table[std::size_t(i + 1)];
    if (table[std::size_t(i)].Load < level && level <= end.Load)
      // In 64 bits: a steep segment's product would not fit 32.
      code = std::int16_t(std::int64_t(level - end.B) * end.K / Scale);
  }
  return code;
}

bool RelayLevelInRange(const TCalibTable &table, int points, int level) {
  return level >= table[0].Load && level <= table[std::size_t(points)].Load;
}

TStoredTable StoredTableOf(const TTableBlock &block) {
  TStoredTable table;
  const int last = block.LastIndex;
  // LastIndex is inclusive and must be at least 0, because entries.back() below needs an entry.
  std::vector<TTableEntry> entries(block.Entries.begin(), block.Entries.begin() + last + 1);
  for (const TTableEntry &e : entries) {
    TStoredRow row;
    row.Current = SensorCurrentOf(e.Adc);
    row.Load = e.K > 0 ? std::int16_t(std::int32_t(e.Adc) * Scale / e.K + e.B) : 0;
    row.Adc = e.Adc;
    row.K = e.K;
    row.B = e.B;
    table.Rows.push_back(row);
  }
  // The extra entry keeps the last one's K and B, which extends its line. After a last code of
  // 1019, relay code 1025 still finds a segment and, with K = 32768 and B = -409, gives 512 - 409
  // = 103.
  TTableEntry extra = entries.back();
  extra.Adc = std::int16_t(extra.Adc + ExtraSegmentCodes);
  entries.push_back(extra);

  const std::int32_t relay = block.RelayCode;
  for (int i = 0; i <= last; ++i) {
    const TTableEntry &end = entries[std::size_t(i + 1)];
    if (entries[std::size_t(i)].Adc < relay && relay <= end.Adc) {
      table.RelayLevel = end.K > 0 ? relay * Scale / end.K + end.B : 0;
      break;
    }
  }
  return table;
}

} // namespace calibration
