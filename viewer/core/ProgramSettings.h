#pragma once
// The viewer's settings block. Plug-ins receive the address of the live block, so
// every offset and reserved byte of both records is fixed.

#include "platform/core/ColorValue.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace viewer {

// A one-byte flag; any non-zero byte (a plug-in may write one) counts as true.
using Bool8 = std::uint8_t;

struct TGraphSettings {
  std::uint8_t Reserved0;
  Bool8 GraphPointVisible;
  Bool8 SetkaVisible;
  Bool8 Fon;
  TColor ColorFon;
  TColor ColorSetka;
  TColor ColorScale;
  TColor ColorGraph;
  std::uint8_t Reserved20[12];
  std::int32_t LineWidth;
  Bool8 GradientVisible;
  std::uint8_t Reserved37[3];
  TColor ColorStart;
  TColor ColorEnd;
  std::int32_t GradientDirect;
  std::uint8_t Reserved52[4];
  Bool8 View3D;
  Bool8 LeftAxisAuto;
  std::uint8_t Reserved58[2];
  float LeftAxisMax;
  float LeftAxisMin;
  Bool8 BottomAxisAuto;
  std::uint8_t Reserved69[3];
  std::int32_t BottomAxis;
};

struct TProgramSettings {
  std::int32_t TypeGraph;
  TGraphSettings Graph[3];
  Bool8 PanelFiles;
  Bool8 PanelIndication;
  Bool8 PanelTable;
  std::uint8_t Reserved235;
  Bool8 ColorGrid;
  std::uint8_t Reserved237[3];
  TColor Color1;
  TColor Color2;
  TColor SelectColor;
  TColor FontColor1;
  TColor FontColor2;
  TColor FontSelectColor;
  std::int32_t Orientation;
  std::int32_t FontSize;
  char Font[100]; // Windows-1251, NUL-terminated
  Bool8 FontItalic;
  Bool8 FontBold;
  Bool8 PageNumVisible;
  std::uint8_t Reserved375;
  std::int32_t MargLeft;
  std::int32_t MargTop;
  std::int32_t MargBottom;
  std::int32_t MargRight;
  std::int32_t ConfigPage;
  Bool8 ReportColor;
  std::uint8_t Reserved397[3];
};

static_assert(std::is_standard_layout_v<TProgramSettings> && std::is_trivially_copyable_v<TProgramSettings>);
static_assert(sizeof(TGraphSettings) == 76);
static_assert(offsetof(TGraphSettings, GraphPointVisible) == 1);
static_assert(offsetof(TGraphSettings, SetkaVisible) == 2);
static_assert(offsetof(TGraphSettings, Fon) == 3);
static_assert(offsetof(TGraphSettings, ColorFon) == 4);
static_assert(offsetof(TGraphSettings, ColorSetka) == 8);
static_assert(offsetof(TGraphSettings, ColorScale) == 12);
static_assert(offsetof(TGraphSettings, ColorGraph) == 16);
static_assert(offsetof(TGraphSettings, LineWidth) == 32);
static_assert(offsetof(TGraphSettings, GradientVisible) == 36);
static_assert(offsetof(TGraphSettings, ColorStart) == 40);
static_assert(offsetof(TGraphSettings, ColorEnd) == 44);
static_assert(offsetof(TGraphSettings, GradientDirect) == 48);
static_assert(offsetof(TGraphSettings, View3D) == 56);
static_assert(offsetof(TGraphSettings, LeftAxisAuto) == 57);
static_assert(offsetof(TGraphSettings, LeftAxisMax) == 60);
static_assert(offsetof(TGraphSettings, LeftAxisMin) == 64);
static_assert(offsetof(TGraphSettings, BottomAxisAuto) == 68);
static_assert(offsetof(TGraphSettings, BottomAxis) == 72);

static_assert(sizeof(TProgramSettings) == 400);
static_assert(offsetof(TProgramSettings, TypeGraph) == 0);
static_assert(offsetof(TProgramSettings, Graph) == 4);
static_assert(offsetof(TProgramSettings, PanelFiles) == 232);
static_assert(offsetof(TProgramSettings, PanelIndication) == 233);
static_assert(offsetof(TProgramSettings, PanelTable) == 234);
static_assert(offsetof(TProgramSettings, ColorGrid) == 236);
static_assert(offsetof(TProgramSettings, Color1) == 240);
static_assert(offsetof(TProgramSettings, Color2) == 244);
static_assert(offsetof(TProgramSettings, SelectColor) == 248);
static_assert(offsetof(TProgramSettings, FontColor1) == 252);
static_assert(offsetof(TProgramSettings, FontColor2) == 256);
static_assert(offsetof(TProgramSettings, FontSelectColor) == 260);
static_assert(offsetof(TProgramSettings, Orientation) == 264);
static_assert(offsetof(TProgramSettings, FontSize) == 268);
static_assert(offsetof(TProgramSettings, Font) == 272);
static_assert(offsetof(TProgramSettings, FontItalic) == 372);
static_assert(offsetof(TProgramSettings, FontBold) == 373);
static_assert(offsetof(TProgramSettings, PageNumVisible) == 374);
static_assert(offsetof(TProgramSettings, MargLeft) == 376);
static_assert(offsetof(TProgramSettings, MargTop) == 380);
static_assert(offsetof(TProgramSettings, MargBottom) == 384);
static_assert(offsetof(TProgramSettings, MargRight) == 388);
static_assert(offsetof(TProgramSettings, ConfigPage) == 392);
static_assert(offsetof(TProgramSettings, ReportColor) == 396);

// The one live settings block (its address goes to plug-ins) and the values kept
// beside it. SerialComNumber, InfoTop and InfoLeft live with the link state.
extern TProgramSettings ProgramSettings;
extern bool ParamRead; // live data on: sent after connecting to a kind-1 device

// A block holding every default: reserved bytes 0, the line chart chosen, all panels
// shown, only Graph[0] with point markers.
TProgramSettings DefaultProgramSettings();

// The chart type as an index of Graph[]: a stored value outside 0..2 means the line chart.
inline int ValidTypeGraph(std::int32_t typeGraph) { return typeGraph >= 0 && typeGraph <= 2 ? typeGraph : 0; }

// The report font's name in its 100-byte field: read up to the first NUL or the field's
// end, written as at most 99 Windows-1251 bytes and a NUL whatever the name's length.
QString ReportFontName(const TProgramSettings &settings);
void SetReportFontName(TProgramSettings &settings, const QString &name);

} // namespace viewer
