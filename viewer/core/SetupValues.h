#pragma once
// What the settings dialog computes without a window: the load-axis maximum as the
// block's float, the edit's text and the up-down's tenths; the keys the two axis
// edits take; the axis limits written into all three chart records; the colour
// dialog's custom colours; the contents and colours of the sample chart and the
// sample table.

#include "platform/core/ColorValue.h"
#include "viewer/core/ProgramSettings.h"
#include "viewer/core/TableCells.h"

#include <QString>
#include <array>
#include <optional>

namespace viewer {

// The up-down of the load-axis maximum counts tenths of a kN.
inline constexpr int AxisMaxPositionMin = 0;
inline constexpr int AxisMaxPositionMax = 1000;
// The up-down of the time window counts minutes.
inline constexpr int TimeWindowMin = 1;
inline constexpr int TimeWindowMax = 1440;

// A stored maximum as the dialog takes it: NaN counts as 0 and anything above the
// up-down's 100.0 kN as 100.0, before it is ever turned into a count of tenths (a
// hand-edited INI file or a plug-in can put 1e10 or NaN into the block).
double AxisMaxTaken(float leftAxisMax);
// Its up-down position: tenths, 0.01 added so that a float just below its tenth
// (0.7 is kept as 0.699999988) counts as that tenth, within 0..1000.
int AxisMaxPosition(float leftAxisMax);
// Its text in the edit, one decimal with the locale's separator.
QString AxisMaxText(float leftAxisMax);

// The up-down position for the edit's text: 0 for an empty text, otherwise the number
// in tenths, truncated and limited to 0..1000 (a number too large for the up-down's
// 16-bit position as well). No position when the text is not a number.
std::optional<int> AxisMaxPositionOfText(const QString &text);
// The maximum a position stands for, as the block keeps it.
float AxisMaxOfPosition(int position);

// The load-axis maximum takes backspace, the locale's decimal separator and digits;
// the time window backspace and digits. Every other typed character is dropped.
bool AxisMaxKeyAllowed(QChar key);
bool TimeWindowKeyAllowed(QChar key);

// The axis limits are one setting held by each of the three chart records.
void SetLeftAxisAuto(TProgramSettings &settings, bool automatic);
void SetLeftAxisMax(TProgramSettings &settings, float maximum);
void SetBottomAxisAuto(TProgramSettings &settings, bool automatic);
void SetBottomAxis(TProgramSettings &settings, int minutes);

// The chart record the dialog edits for a chart type; a type outside 0..2 edits the
// line chart's.
TGraphSettings &EditedGraph(TProgramSettings &settings, int type);

// A custom colour of the colour dialog as its entries give it ("F5AFBA" in the
// system's 0x00BBGGRR order); "FFFFFFFF", no colour, and anything unreadable are white.
TColor CustomColorValue(const QString &hex);
// The dialog's sixteen custom colours, ColorA to ColorP.
std::array<TColor, 16> ColorDialogCustomColors();

// The sample chart's ten loads, one a second.
inline constexpr std::array<double, 10> SampleChartLoads = {217, 200, 211, 226, 225, 231, 246, 259, 260, 252};

// The sample table: a header row and seven rows dated 24.07.08 12:35:58.
inline constexpr int SampleGridColumns = 2;
inline constexpr int SampleGridRows = 8;
QString SampleGridText(int column, int row);
// Its colours: the header row button face with window text, the data rows as the
// main table paints a record of that number.
TCellColors SampleGridCellColors(const TProgramSettings &settings, int row, bool selected);

// The swatches of the page "Таблица" in the order row 1, row 2, selected row, font of
// row 1, font of row 2, font of the selected row: the table colours while they are
// on, the system colours the table then uses otherwise.
std::array<TColor, 6> TableSwatchColors(const TProgramSettings &settings);

} // namespace viewer
