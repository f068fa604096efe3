/*
 * Holds the live settings block, builds a block of defaults, and moves the report font's name
 * between a QString and its fixed field.
 */
#include "viewer/core/ProgramSettings.h"

#include "platform/core/Cp1251.h"

#include <algorithm>
#include <cstring>

namespace viewer {

// Starts as zeros, not as the defaults; those have to be assigned from DefaultProgramSettings().
TProgramSettings ProgramSettings{};
bool ParamRead = false;

TProgramSettings DefaultProgramSettings() {
  TProgramSettings s{};
  s.TypeGraph = 0;
  for (int i = 0; i < 3; ++i) {
    TGraphSettings &g = s.Graph[i];
    g.ColorGraph = 0x000000FF;
    g.LineWidth = 0;
    g.GraphPointVisible = i == 0;
    g.View3D = false;
    g.Fon = true;
    g.ColorFon = 0x00FFFFFF;
    g.SetkaVisible = true;
    g.ColorSetka = 0x00808080;
    g.ColorScale = 0x00000000;
    g.GradientVisible = false;
    g.ColorStart = 0x00FFFFFF;
    g.ColorEnd = 0x00FF0000;
    g.GradientDirect = 0;
    g.LeftAxisAuto = false;
    g.LeftAxisMax = 5.0f;
    g.LeftAxisMin = 0.0f;
    g.BottomAxisAuto = false;
    g.BottomAxis = 3;
  }
  s.PanelFiles = true;
  s.PanelIndication = true;
  s.PanelTable = true;
  s.ColorGrid = false;
  s.Color1 = clWindow;
  s.Color2 = 0x00FCE4E8;
  s.SelectColor = 0x004080FF;
  s.FontColor1 = clWindowText;
  s.FontColor2 = clWindowText;
  s.FontSelectColor = clHighlightText;
  s.Orientation = 1;
  s.FontSize = 8;
  std::strcpy(s.Font, "Arial");
  s.FontItalic = false;
  s.FontBold = false;
  s.PageNumVisible = false;
  s.MargLeft = 15;
  s.MargTop = 15;
  s.MargBottom = 15;
  s.MargRight = 15;
  s.ConfigPage = 0;
  s.ReportColor = true;
  return s;
}

QString ReportFontName(const TProgramSettings &s) {
  // The length is bounded by the field because a plug-in can write to the live block and may leave
  // no NUL.
  return FromCp1251(QByteArray(s.Font, qsizetype(strnlen(s.Font, sizeof s.Font))));
}

void SetReportFontName(TProgramSettings &s, const QString &name) {
  const QByteArray bytes = ToCp1251(name);
  // At most 99 bytes are taken, so the last byte stays 0 after the clearing below.
  const std::size_t n = std::min<std::size_t>(std::size_t(bytes.size()), sizeof s.Font - 1);
  // The whole field is cleared before the copy; otherwise "Arial" written over a longer name would
  // leave the old tail in the block.
  std::memset(s.Font, 0, sizeof s.Font);
  std::memcpy(s.Font, bytes.constData(), n);
}

} // namespace viewer
