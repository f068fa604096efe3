/*
 * Carries the program settings, the main window's bounds and the ParamRead flag between memory and
 * an INI file. ReadViewerIni passes the matching field of DefaultProgramSettings as the default
 * for each setting, and WriteViewerIni stores the same keys and finishes with UpdateFile. The
 * chart records share one pair of helpers, called once per section. Reader and writer are tied
 * only by section and key names, so a key renamed on one side alone would no longer carry its
 * value over to the next start.
 */
#include "viewer/core/ViewerIni.h"

#include "devicelink/core/LinkIni.h"
#include "platform/core/FormBoundsIni.h"
#include "platform/core/IniFile.h"
#include "platform/core/ProgramFolder.h"

namespace viewer {

namespace {
const QString FormSection = QStringLiteral("Form");
const QString TablSection = QStringLiteral("Tabl");
const QString ReportSection = QStringLiteral("Report");

// Sections are numbered from 1 while the array starts at 0: Graph[0] is kept in "Graph1", Graph[2]
// in "Graph3".
QString GraphSection(int index) { return QStringLiteral("Graph%1").arg(index + 1); }

// The result is exactly 1 or 0, whatever nonzero value the default holds.
Bool8 ReadFlag(const TIniFile &ini, const QString &section, const QString &key, Bool8 defaultValue) {
  return ini.ReadBool(section, key, defaultValue != 0) ? 1 : 0;
}

// Here d supplies the defaults and g receives the values. Each field listed is assigned, so
// nothing g held before in these fields survives the read.
void ReadGraph(const TIniFile &ini, const QString &section, const TGraphSettings &d, TGraphSettings &g) {
  g.ColorGraph = ini.ReadInteger(section, "ColorGraph", d.ColorGraph);
  g.LineWidth = ini.ReadInteger(section, "LineWidth", d.LineWidth);
  g.GraphPointVisible = ReadFlag(ini, section, "GraphPointVisible", d.GraphPointVisible);
  g.View3D = ReadFlag(ini, section, "View3D", d.View3D);
  g.Fon = ReadFlag(ini, section, "Fon", d.Fon);
  g.ColorFon = ini.ReadInteger(section, "ColorFon", d.ColorFon);
  g.SetkaVisible = ReadFlag(ini, section, "SetkaVisible", d.SetkaVisible);
  g.ColorSetka = ini.ReadInteger(section, "ColorSetka", d.ColorSetka);
  g.ColorScale = ini.ReadInteger(section, "ColorScale", d.ColorScale);
  g.GradientVisible = ReadFlag(ini, section, "GradientVisible", d.GradientVisible);
  g.ColorStart = ini.ReadInteger(section, "ColorStart", d.ColorStart);
  g.ColorEnd = ini.ReadInteger(section, "ColorEnd", d.ColorEnd);
  g.GradientDirect = ini.ReadInteger(section, "GradientDirect", d.GradientDirect);
  g.LeftAxisAuto = ReadFlag(ini, section, "LeftAxisAuto", d.LeftAxisAuto);
  // The INI value comes as a double and is narrowed to the block's float. It is not limited here;
  // AxisMaxTaken brings an excessive or NaN maximum into range when the dialog uses it.
  g.LeftAxisMax = float(ini.ReadFloat(section, "LeftAxisMax", d.LeftAxisMax));
  g.LeftAxisMin = float(ini.ReadFloat(section, "LeftAxisMin", d.LeftAxisMin));
  g.BottomAxisAuto = ReadFlag(ini, section, "BottomAxisAuto", d.BottomAxisAuto);
  g.BottomAxis = ini.ReadInteger(section, "BottomAxis", d.BottomAxis);
}

// Writes the same keys, with the same kinds of value, that ReadGraph asks for; a new chart setting
// needs a line in both.
void WriteGraph(TIniFile &ini, const QString &section, const TGraphSettings &g) {
  ini.WriteInteger(section, "ColorGraph", g.ColorGraph);
  ini.WriteInteger(section, "LineWidth", g.LineWidth);
  ini.WriteBool(section, "GraphPointVisible", g.GraphPointVisible);
  ini.WriteBool(section, "View3D", g.View3D);
  ini.WriteBool(section, "Fon", g.Fon);
  ini.WriteInteger(section, "ColorFon", g.ColorFon);
  ini.WriteBool(section, "SetkaVisible", g.SetkaVisible);
  ini.WriteInteger(section, "ColorSetka", g.ColorSetka);
  ini.WriteInteger(section, "ColorScale", g.ColorScale);
  ini.WriteBool(section, "GradientVisible", g.GradientVisible);
  ini.WriteInteger(section, "ColorStart", g.ColorStart);
  ini.WriteInteger(section, "ColorEnd", g.ColorEnd);
  ini.WriteInteger(section, "GradientDirect", g.GradientDirect);
  ini.WriteBool(section, "LeftAxisAuto", g.LeftAxisAuto);
  ini.WriteFloat(section, "LeftAxisMax", double(g.LeftAxisMax));
  ini.WriteFloat(section, "LeftAxisMin", double(g.LeftAxisMin));
  ini.WriteBool(section, "BottomAxisAuto", g.BottomAxisAuto);
  ini.WriteInteger(section, "BottomAxis", g.BottomAxis);
}
} // namespace

QString ViewerIniPath() { return ProgramIniPath(); }

void ReadViewerIni(const QString &path, const QSize &screenSize, TProgramSettings &s, TFormBounds &mainForm,
                   bool &paramRead, const std::function<void(TFormBounds &)> &takeBounds) {
  const TIniFile ini(path);
  const TProgramSettings d = DefaultProgramSettings();

  // The bounds are read first because two later steps work on them: the takeBounds callback and
  // ReadInfoCorner. The rectangle passed along covers the whole screen from its top-left corner.
  mainForm = ReadFormBounds(ini, {0, 0, screenSize.width(), screenSize.height()});
  // The callback may change the bounds, and mainForm keeps what it leaves. It runs before any
  // field of s is filled, so it must not count on the settings being loaded. Calling an empty
  // std::function would throw, hence the test.
  if (takeBounds) takeBounds(mainForm);
  // The type is checked on reading because it later selects an element of the Graph array; a
  // hand-edited number must not reach it as an index.
  s.TypeGraph = ValidTypeGraph(ini.ReadInteger(FormSection, "TypeGraph", d.TypeGraph));
  // ParamRead is not part of TProgramSettings, so its default is given here: true when the file
  // does not say otherwise.
  paramRead = ini.ReadBool(FormSection, "ParamRead", true);
  s.PanelFiles = ReadFlag(ini, FormSection, "PanelFiles", d.PanelFiles);
  s.PanelIndication = ReadFlag(ini, FormSection, "PanelIndication", d.PanelIndication);
  s.PanelTable = ReadFlag(ini, FormSection, "PanelTable", d.PanelTable);

  // The port number is not handed back through any parameter of this function, just as
  // WriteSerialComNumber below takes nothing but the INI file.
  ReadSerialComNumber(ini);
  // It receives mainForm, so it must stay after the bounds have been read and adjusted.
  ReadInfoCorner(ini, mainForm);

  // The table colours are read even when ColorGrid is off, so they are at hand when the user turns
  // it on again.
  s.ColorGrid = ReadFlag(ini, TablSection, "ColorGrid", d.ColorGrid);
  s.Color1 = ini.ReadInteger(TablSection, "Color1", d.Color1);
  s.Color2 = ini.ReadInteger(TablSection, "Color2", d.Color2);
  s.SelectColor = ini.ReadInteger(TablSection, "SelectColor", d.SelectColor);
  s.FontColor1 = ini.ReadInteger(TablSection, "FontColor1", d.FontColor1);
  s.FontColor2 = ini.ReadInteger(TablSection, "FontColor2", d.FontColor2);
  s.FontSelectColor = ini.ReadInteger(TablSection, "FontSelectColor", d.FontSelectColor);

  // The bound 3 matches the three chart records and the loop in WriteViewerIni; each record has
  // its own defaults.
  for (int i = 0; i < 3; ++i) ReadGraph(ini, GraphSection(i), d.Graph[i], s.Graph[i]);

  // The font name goes through SetReportFontName and ReportFontName, here and on writing, while
  // the other report settings are plain fields.
  SetReportFontName(s, ini.ReadString(ReportSection, "Font", ReportFontName(d)));
  s.FontSize = ini.ReadInteger(ReportSection, "FontSize", d.FontSize);
  s.FontItalic = ReadFlag(ini, ReportSection, "FontItalic", d.FontItalic);
  s.FontBold = ReadFlag(ini, ReportSection, "FontBold", d.FontBold);
  // Orientation and margins are taken as they stand. ReportLayout deals with odd values: any
  // nonzero orientation is landscape and a negative margin counts as 0.
  s.Orientation = ini.ReadInteger(ReportSection, "Orientation", d.Orientation);
  s.MargLeft = ini.ReadInteger(ReportSection, "MargLeft", d.MargLeft);
  s.MargTop = ini.ReadInteger(ReportSection, "MargTop", d.MargTop);
  s.MargBottom = ini.ReadInteger(ReportSection, "MargBottom", d.MargBottom);
  s.MargRight = ini.ReadInteger(ReportSection, "MargRight", d.MargRight);
  s.ConfigPage = ini.ReadInteger(ReportSection, "ConfigPage", d.ConfigPage);
  s.ReportColor = ReadFlag(ini, ReportSection, "ReportColor", d.ReportColor);
  s.PageNumVisible = ReadFlag(ini, ReportSection, "PageNumVisible", d.PageNumVisible);
}

// The settings are written as they are, without range checks; those belong to reading and to the
// code that uses the values.
bool WriteViewerIni(const QString &path, const TProgramSettings &s, const TFormBounds &mainForm, bool paramRead) {
  TIniFile ini(path);

  WriteFormBounds(ini, mainForm);
  ini.WriteInteger(FormSection, "TypeGraph", s.TypeGraph);
  ini.WriteBool(FormSection, "ParamRead", paramRead);
  ini.WriteBool(FormSection, "PanelFiles", s.PanelFiles);
  ini.WriteBool(FormSection, "PanelIndication", s.PanelIndication);
  ini.WriteBool(FormSection, "PanelTable", s.PanelTable);

  WriteSerialComNumber(ini);
  WriteInfoCorner(ini);

  ini.WriteBool(TablSection, "ColorGrid", s.ColorGrid);
  ini.WriteInteger(TablSection, "Color1", s.Color1);
  ini.WriteInteger(TablSection, "Color2", s.Color2);
  ini.WriteInteger(TablSection, "SelectColor", s.SelectColor);
  ini.WriteInteger(TablSection, "FontColor1", s.FontColor1);
  ini.WriteInteger(TablSection, "FontColor2", s.FontColor2);
  ini.WriteInteger(TablSection, "FontSelectColor", s.FontSelectColor);

  // Must use the same section names and count as the loop in ReadViewerIni, or a chart would come
  // back with another one's settings or with defaults.
  for (int i = 0; i < 3; ++i) WriteGraph(ini, GraphSection(i), s.Graph[i]);

  ini.WriteString(ReportSection, "Font", ReportFontName(s));
  ini.WriteInteger(ReportSection, "FontSize", s.FontSize);
  ini.WriteBool(ReportSection, "FontItalic", s.FontItalic);
  ini.WriteBool(ReportSection, "FontBold", s.FontBold);
  ini.WriteInteger(ReportSection, "Orientation", s.Orientation);
  ini.WriteInteger(ReportSection, "MargLeft", s.MargLeft);
  ini.WriteInteger(ReportSection, "MargTop", s.MargTop);
  ini.WriteInteger(ReportSection, "MargBottom", s.MargBottom);
  ini.WriteInteger(ReportSection, "MargRight", s.MargRight);
  ini.WriteInteger(ReportSection, "ConfigPage", s.ConfigPage);
  // This pair stands in the opposite order to the reader, which does no harm since values are
  // found by key.
  ini.WriteBool(ReportSection, "PageNumVisible", s.PageNumVisible);
  ini.WriteBool(ReportSection, "ReportColor", s.ReportColor);

  // The caller learns of success or failure from this call alone; the single writes above report
  // nothing.
  return ini.UpdateFile();
}

} // namespace viewer
