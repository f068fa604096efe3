/*
 * Moves the program's settings between the INI file, a TCalibSettings and the link state. Reading
 * also places the window midway, because a later default depends on where it ends up. Writing
 * takes the window's bounds from its own argument, not from the settings' Form.
 */
#include "calibration/core/CalibIni.h"

#include "devicelink/core/LinkIni.h"
#include "platform/core/FormBoundsIni.h"
#include "platform/core/IniFile.h"
#include "platform/core/LocaleFormat.h"
#include "platform/core/ProgramFolder.h"

namespace calibration {

namespace {
const QString FormSection = QStringLiteral("Form");
} // namespace

QString CalibrationIniPath() { return ProgramIniPath(); }

void ReadCalibrationIni(const QString &path, TCalibSettings &s, const TPlaceWindow &place) {
  const TIniFile ini(path);
  // A fresh object supplies the defaults, so what the caller's settings held before has no
  // influence.
  const TCalibSettings d;

  const TFormBounds read = ReadFormBounds(ini, d.Form);
  // With an empty callback the bounds count as read. Form must be final here, since ReadInfoCorner
  // below works from it.
  s.Form = place ? place(read) : read;

  s.TypeGraph = ini.ReadInteger(FormSection, "TypeGraph", d.TypeGraph);
  s.PanelFiles = ini.ReadBool(FormSection, "PanelFiles", d.PanelFiles);
  s.PanelIndication = ini.ReadBool(FormSection, "PanelIndication", d.PanelIndication);
  s.PanelTable = ini.ReadBool(FormSection, "PanelTable", d.PanelTable);
  s.LimitPress = ini.ReadFloat(FormSection, "LimitPress", d.LimitPress);

  ReadSerialComNumber(ini);
  ReadInfoCorner(ini, s.Form);
}

bool WriteCalibrationIni(const QString &path, const TCalibSettings &s, const TFormBounds &window) {
  TIniFile ini(path);

  WriteFormBounds(ini, window);
  ini.WriteInteger(FormSection, "TypeGraph", s.TypeGraph);
  ini.WriteBool(FormSection, "PanelFiles", s.PanelFiles);
  ini.WriteBool(FormSection, "PanelIndication", s.PanelIndication);
  ini.WriteBool(FormSection, "PanelTable", s.PanelTable);
  // With the locale's decimal separator, as the edit shows it; read with either, so that
  // a file written under another locale still reads.
  ini.WriteString(FormSection, "LimitPress", FormatGeneral(s.LimitPress));

  WriteSerialComNumber(ini);
  WriteInfoCorner(ini);

  // The result of this call is the one sign of a failed write that the caller gets.
  return ini.UpdateFile();
}

} // namespace calibration
