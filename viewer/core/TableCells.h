#pragma once
// What one cell of the table shows: its text and its colours. A row is known by its
// Date (milliseconds since 1899-12-30, as the data set holds it) and its Press.

#include "platform/core/ColorValue.h"
#include "viewer/core/ProgramSettings.h"

#include <QString>
#include <array>
#include <cstdint>

namespace viewer {

// The texts of the hardware-error flag bits, in the order in which they are joined.
struct TFlagText {
  std::uint16_t Mask;
  const char16_t *Text;
};
inline constexpr std::array<TFlagText, 4> FlagTexts = {{
    {0x0001, u"Uп<20B "}, // U and B Latin, п Cyrillic
    {0x0080, u"Дат.дав.отсут. "},
    {0x0100, u"Темп -40 "},
    {0x0200, u"Блокировка "},
}};

// The texts of the set bits of a flags word, joined in table order.
QString HardwareErrorFlagsText(std::int64_t flags);

// Column 0: empty for the date-time 0, "Апп.ошибка!" for a hardware-error row,
// otherwise "dd.MM.yyyy  hh:mm:ss" with the locale's separators (two blanks).
QString DateCellText(std::int64_t dateMSecs);

// Column 1: empty for the date-time 0 and for a load of exactly -2000.0; the flag
// texts of a hardware-error row; otherwise the load with one decimal.
QString PressCellText(std::int64_t dateMSecs, double press);

struct TCellColors {
  TColor Brush;
  TColor Font;
  bool operator==(const TCellColors &) const = default;
};

// The colours of a row: odd and even records (1-based record number) in the table
// colours when ColorGrid is on, the system window colours otherwise; the selected
// row in the selection colours.
TCellColors TableCellColors(const TProgramSettings &settings, int recNo, bool selected);

} // namespace viewer
