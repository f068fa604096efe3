/*
 * Converts loads between entered numbers, whole tenths and up-down positions. The range check and
 * the position both go through LoadTenths, so they agree on how a number is cut to tenths.
 */
#include "calibration/core/PointValue.h"

#include "platform/core/LocaleFormat.h"
#include "platform/core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace calibration {

long long LoadTenths(double value) {
  const double tenths = std::trunc(value * 10.0 + 0.01);
  // Far beyond any load; kept in range so that the conversion stays defined.
  return (long long)std::clamp(tenths, -1e15, 1e15);
}

// Judged after the cut to tenths: 3276.7 gives 32767 and fits, 3276.8 gives 32768 and does not.
bool LoadFitsField(double value) {
  const long long tenths = LoadTenths(value);
  return tenths >= MinLoadTenths && tenths <= MaxLoadTenths;
}

int PositionForText(const QString &text, QChar decimalSeparator, int keep) {
  if (text.isEmpty()) return 0;
  double value = 0;
  if (!TextToFloat(text, decimalSeparator, value)) return keep;
  // Clamped before narrowing to int, so 5000 gives 32767.
  return int(std::clamp<long long>(LoadTenths(value), 0, MaxLoadTenths));
}

QString TextForPosition(int position) { return FormatFixed(std::int16_t(position) * 0.1, 1); }

} // namespace calibration
