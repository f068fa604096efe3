#include "CalibIni.h"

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

  TFormBounds read;
  read.Top = ini.ReadInteger(FormSection, "Top", d.Form.Top);
  read.Left = ini.ReadInteger(FormSection, "Left", d.Form.Left);
  read.Width = ini.ReadInteger(FormSection, "Width", d.Form.Width);
  read.Height = ini.ReadInteger(FormSection, "Height", d.Form.Height);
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

  ini.WriteInteger(FormSection, "Top", window.Top);
  ini.WriteInteger(FormSection, "Left", window.Left);
  ini.WriteInteger(FormSection, "Width", window.Width);
  ini.WriteInteger(FormSection, "Height", window.Height);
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
