#include "LinkIni.h"

#include "LinkState.h"

namespace {
const QString SerialSection = QStringLiteral("SERIALCOM");
const QString InfoSection = QStringLiteral("Info");
} // namespace

void ReadSerialComNumber(const TIniFile &ini) { SerialComNumber = ini.ReadInteger(SerialSection, "Number", 0); }

void WriteSerialComNumber(TIniFile &ini) { ini.WriteInteger(SerialSection, "Number", SerialComNumber); }

void ReadInfoCorner(const TIniFile &ini, const TFormBounds &mainWindow) {
  InfoTop = ini.ReadInteger(InfoSection, "Top", mainWindow.Top + mainWindow.Height / 2);
  InfoLeft = ini.ReadInteger(InfoSection, "Left", mainWindow.Left + mainWindow.Width / 2);
}

void WriteInfoCorner(TIniFile &ini) {
  ini.WriteInteger(InfoSection, "Top", InfoTop);
  ini.WriteInteger(InfoSection, "Left", InfoLeft);
}
