/*
 * Works out the text and colours of one table cell from the values passed in, keeping no state.
 * Both text functions test the zero date first, then the hardware-error stamp, and only then
 * format an ordinary value; for an error row Press is read as a flags word, not as a load.
 */
#include "viewer/core/TableCells.h"

#include "platform/core/LocaleFormat.h"
#include "viewer/core/DataFile.h"

#include <cmath>

namespace viewer {

QString HardwareErrorFlagsText(std::int64_t flags) {
  QString text;
  // Each text ends in a blank that parts it from the next: flags 0x0180 give "Дат.дав.отсут. Темп
  // -40 ". Bits without an entry add nothing.
  for (const TFlagText &flag : FlagTexts)
    if (flags & flag.Mask) text += QString::fromUtf16(flag.Text);
  return text;
}

QString DateCellText(std::int64_t dateMSecs) {
  if (dateMSecs == 0) return {};
  if (IsHardwareErrorStamp(dateMSecs)) return QStringLiteral("Апп.ошибка!");
  return FormatDateTime(QStringLiteral("dd/MM/yyyy  hh:mm:ss"), LinearMSecsToDateTime(dateMSecs), true);
}

QString PressCellText(std::int64_t dateMSecs, double press) {
  if (dateMSecs == 0) return {};
  if (IsHardwareErrorStamp(dateMSecs)) {
    // The flags word is the value truncated to an integer; a value no integer can
    // hold has no flags.
    const bool representable = std::isfinite(press) && std::fabs(press) < 9.0e18;
    return HardwareErrorFlagsText(representable ? std::int64_t(press) : 0);
  }
  if (press == -2000.0) return {};
  return FormatFixed(press, 1);
}

TCellColors TableCellColors(const TProgramSettings &settings, int recNo, bool selected) {
  if (!settings.ColorGrid) return selected ? TCellColors{clHighlight, clHighlightText} : TCellColors{clWindow, clWindowText};
  // Selection is tested before parity, so a selected row looks the same whether its number is odd
  // or even.
  if (selected) return {settings.SelectColor, settings.FontSelectColor};
  return recNo % 2 != 0 ? TCellColors{settings.Color1, settings.FontColor1}
                        : TCellColors{settings.Color2, settings.FontColor2};
}

} // namespace viewer
