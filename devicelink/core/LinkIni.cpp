/*
 * Moves the fixed port number and the information window's corner between the INI file and
 * whichever session is in force at the call.
 */
#include "devicelink/core/LinkIni.h"

#include "devicelink/core/LinkSession.h"

namespace {
const QString SerialSection = QStringLiteral("SERIALCOM");
const QString InfoSection = QStringLiteral("Info");
} // namespace

void ReadSerialComNumber(const TIniFile &ini) { Link().SerialComNumber = ini.ReadInteger(SerialSection, "Number", 0); }

void WriteSerialComNumber(TIniFile &ini) { ini.WriteInteger(SerialSection, "Number", Link().SerialComNumber); }

// Each key falls back on its own: with Top stored and Left missing, only Left is centred.
void ReadInfoCorner(const TIniFile &ini, const TFormBounds &mainWindow) {
  Link().InfoTop = ini.ReadInteger(InfoSection, "Top", WindowMiddle(mainWindow.Top, mainWindow.Height));
  Link().InfoLeft = ini.ReadInteger(InfoSection, "Left", WindowMiddle(mainWindow.Left, mainWindow.Width));
}

void WriteInfoCorner(TIniFile &ini) {
  ini.WriteInteger(InfoSection, "Top", Link().InfoTop);
  ini.WriteInteger(InfoSection, "Left", Link().InfoLeft);
}
