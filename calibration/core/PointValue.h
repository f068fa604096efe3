#pragma once
// Loads entered with one decimal: the tenths of a kilonewton they become on the wire,
// the limit of a 16-bit field, and the up-down position of the point dialog.

#include <QChar>
#include <QString>

namespace calibration {

// Tenths of a kilonewton are sent as signed 16-bit numbers.
constexpr int MinLoadTenths = -32768;
constexpr int MaxLoadTenths = 32767;

// The integer part of value × 10 + 0.01: 12.3 gives 123, 12.35 gives 123. The small
// addition keeps 12.3, whose double lies just below it, from becoming 122.
long long LoadTenths(double value);

// A load in tenths fits the 16-bit field of the commands, where a larger one would
// wrap round.
bool LoadFitsField(double value);

// The point dialog's up-down position for the edit's text: 0 for an empty text, the
// tenths of a number (read as the class library reads one, TextToFloat) clamped to
// 0 .. 32767, or keep (the last position) when the text is no number.
int PositionForText(const QString &text, QChar decimalSeparator, int keep);

// The edit's text for an up-down position: one decimal, the locale's separator; the
// position counts as a signed 16-bit number.
QString TextForPosition(int position);

} // namespace calibration
