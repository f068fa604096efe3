/*
 * Converts the load-axis maximum between the stored float, the edit's text and the up-down's
 * tenths, and supplies the other values the settings dialog shows. Both ways to a position end in
 * TenthsPosition, which limits the number before it becomes an int. The axis setters write one
 * value into every chart record, while EditedGraph hands out a single record for changes in place.
 * The sample table borrows its data-row colours from TableCellColors, so it follows the main
 * table's rules.
 */
#include "viewer/core/SetupValues.h"

#include "platform/core/DateTime.h"
#include "platform/core/LocaleFormat.h"
#include "platform/core/NumberText.h"

#include <cmath>

namespace viewer {

namespace {
constexpr double AxisMaxLimit = AxisMaxPositionMax / 10.0;

// A count of tenths brought into the up-down's range while it is still a double, so
// that no value (infinity included) reaches an integer conversion out of range.
int TenthsPosition(double tenths) {
  // The comparison is negated because every comparison with NaN is false: a plain "less than" test
  // would let NaN through to the integer conversion.
  if (!(tenths >= AxisMaxPositionMin)) return AxisMaxPositionMin; // NaN too
  if (tenths >= AxisMaxPositionMax) return AxisMaxPositionMax;
  return int(tenths);
}
} // namespace

double AxisMaxTaken(float leftAxisMax) {
  if (std::isnan(leftAxisMax)) return 0;
  return leftAxisMax > AxisMaxLimit ? AxisMaxLimit : double(leftAxisMax);
}

// For 0.7 the float gives 6.99999988, plus 0.01 is 7.00999988, truncated to 7; without the
// addition the position would be 6.
int AxisMaxPosition(float leftAxisMax) { return TenthsPosition(AxisMaxTaken(leftAxisMax) * 10 + 0.01); }

QString AxisMaxText(float leftAxisMax) { return FormatFixed(AxisMaxTaken(leftAxisMax), 1); }

std::optional<int> AxisMaxPositionOfText(const QString &text) {
  if (text.isEmpty()) return AxisMaxPositionMin;
  double value = 0;
  if (!TextToFloat(text, LocaleDecimalSeparator(), value)) return std::nullopt;
  // Truncated to the tenth, but a typed tenth that a double keeps just below itself
  // (2,3 × 10 = 22.999999999999996) is that tenth.
  return TenthsPosition(value * 10 + 1e-9);
}

float AxisMaxOfPosition(int position) { return float(position * 0.1); }

bool AxisMaxKeyAllowed(QChar key) {
  // The filter sees one character at a time, so digits and separators may come in any order; the
  // whole text is judged by AxisMaxPositionOfText.
  return key == u'\b' || key == LocaleDecimalSeparator() || (key >= u'0' && key <= u'9');
}

bool TimeWindowKeyAllowed(QChar key) { return key == u'\b' || (key >= u'0' && key <= u'9'); }

void SetLeftAxisAuto(TProgramSettings &settings, bool automatic) {
  for (TGraphSettings &g : settings.Graph) g.LeftAxisAuto = automatic;
}

void SetLeftAxisMax(TProgramSettings &settings, float maximum) {
  for (TGraphSettings &g : settings.Graph) g.LeftAxisMax = maximum;
}

void SetBottomAxisAuto(TProgramSettings &settings, bool automatic) {
  for (TGraphSettings &g : settings.Graph) g.BottomAxisAuto = automatic;
}

void SetBottomAxis(TProgramSettings &settings, int minutes) {
  for (TGraphSettings &g : settings.Graph) g.BottomAxis = minutes;
}

// The result refers into settings, so a change made through it takes effect there at once and it
// must not outlive that object.
TGraphSettings &EditedGraph(TProgramSettings &settings, int type) { return settings.Graph[ValidTypeGraph(type)]; }

TColor CustomColorValue(const QString &hex) {
  bool ok = false;
  const qulonglong value = hex.toULongLong(&ok, 16);
  // "FFFFFFFF" parses well but exceeds 0xFFFFFF, so it ends as white by the range test; an empty
  // or malformed text does so because ok is false.
  return ok && value <= 0xFFFFFFu ? TColor(value) : TColor(0x00FFFFFF);
}

std::array<TColor, 16> ColorDialogCustomColors() {
  static const char *const entries[16] = {
      "ColorA=F5AFBA", "ColorB=C9B8C8", "ColorC=71CCC8", "ColorD=4591C2", "ColorE=011BC9", "ColorF=AA2D3D",
      "ColorG=E12BB4", "ColorH=87DA9F", "ColorI=7E16F1", "ColorJ=EFF1BC", "ColorK=918D4D", "ColorL=D7E8F2",
      "ColorM=049393", "ColorN=21FAFA", "ColorO=D7D6D8", "ColorP=FFFFFFFF",
  };
  std::array<TColor, 16> colors{};
  // Section 1 is everything after the "=", so the parser gets just the hex digits.
  for (int i = 0; i < 16; ++i) colors[std::size_t(i)] = CustomColorValue(QString::fromLatin1(entries[i]).section(u'=', 1));
  return colors;
}

QString SampleGridText(int column, int row) {
  static const std::array<double, 7> loads = {234.4, 234.7, 145.6, 189.2, 234.4, 234.7, 145.6};
  if (row == 0) return column == 0 ? QStringLiteral("Дата") : QStringLiteral("Нагрузка,kH");
  if (row < 1 || row >= SampleGridRows) return {};
  if (column == 0) {
    TDateTime date = 0;
    TryEncodeDateTime({2008, 7, 24, 12, 35, 58, 0}, date);
    return FormatDateTime(QStringLiteral("dd.MM.yy hh:mm:ss"), date, true);
  }
  // Row 0 was answered above, so rows 1..7 map to loads 0..6.
  return FormatFixed(loads[std::size_t(row - 1)], 1);
}

TCellColors SampleGridCellColors(const TProgramSettings &settings, int row, bool selected) {
  if (row == 0) return {clBtnFace, clWindowText};
  // The grid row serves as the record number: row 1 is odd and takes Color1, row 2 takes Color2.
  return TableCellColors(settings, row, selected);
}

std::array<TColor, 6> TableSwatchColors(const TProgramSettings &s) {
  if (s.ColorGrid) return {s.Color1, s.Color2, s.SelectColor, s.FontColor1, s.FontColor2, s.FontSelectColor};
  return {clWindow, clWindow, clHighlight, clWindowText, clWindowText, clHighlightText};
}

} // namespace viewer
