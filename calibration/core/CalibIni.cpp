#include "CalibIni.h"

#include "FormBoundsIni.h"
#include "IniFile.h"
#include "LinkState.h"
#include "ProgramFolder.h"

namespace calibration {

namespace {
const QString FormSection = QStringLiteral("Form");
const QString SerialSection = QStringLiteral("SERIALCOM");
const QString InfoSection = QStringLiteral("Info");
} // namespace

QString CalibrationIniPath() { return ProgramIniPath(); }

void ReadCalibrationIni(const QString &path, TCalibSettings &s, const TPlaceWindow &place) {
  const TIniFile ini(path);
  const TCalibSettings d;

  const TFormBounds read = ReadFormBounds(ini, d.Form);
  s.Form = place ? place(read) : read;

  s.TypeGraph = ini.ReadInteger(FormSection, "TypeGraph", d.TypeGraph);
  s.PanelFiles = ini.ReadBool(FormSection, "PanelFiles", d.PanelFiles);
  s.PanelIndication = ini.ReadBool(FormSection, "PanelIndication", d.PanelIndication);
  s.PanelTable = ini.ReadBool(FormSection, "PanelTable", d.PanelTable);
  s.LimitPress = ini.ReadFloat(FormSection, "LimitPress", d.LimitPress);

  SerialComNumber = ini.ReadInteger(SerialSection, "Number", 0);

  // Halves by signed integer division, as C++ divides.
  InfoTop = ini.ReadInteger(InfoSection, "Top", s.Form.Top + s.Form.Height / 2);
  InfoLeft = ini.ReadInteger(InfoSection, "Left", s.Form.Left + s.Form.Width / 2);
}

bool WriteCalibrationIni(const QString &path, const TCalibSettings &s, const TFormBounds &window) {
  TIniFile ini(path);

  WriteFormBounds(ini, window);
  ini.WriteInteger(FormSection, "TypeGraph", s.TypeGraph);
  ini.WriteBool(FormSection, "PanelFiles", s.PanelFiles);
  ini.WriteBool(FormSection, "PanelIndication", s.PanelIndication);
  ini.WriteBool(FormSection, "PanelTable", s.PanelTable);
  // With a decimal point whatever the locale, and read with either separator, so that
  // the file survives a change of locale.
  ini.WriteFloat(FormSection, "LimitPress", s.LimitPress);

  ini.WriteInteger(SerialSection, "Number", SerialComNumber);

  ini.WriteInteger(InfoSection, "Top", InfoTop);
  ini.WriteInteger(InfoSection, "Left", InfoLeft);

  return ini.UpdateFile();
}

} // namespace calibration
