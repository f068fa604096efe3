/*
 * Loads and saves the window position together with the fixed port number, which passes through
 * the link state and not through TFormPosition.
 */
#include "devtest/core/DevtestIni.h"

#include "devicelink/core/LinkIni.h"
#include "platform/core/IniFile.h"
#include "platform/core/ProgramFolder.h"

namespace devtest {

namespace {
const QString FormSection = QStringLiteral("Form");
} // namespace

QString DevtestIniPath() { return ProgramIniPath(); }

TFormPosition ReadDevtestIni(const QString &path, const QSize &screenSize, const QSize &windowSize) {
  const TIniFile ini(path);
  TFormPosition position;
  // Halves are taken before subtracting: a 1080 high screen and a 600 high window give 540 - 300 =
  // 240.
  position.Top = ini.ReadInteger(FormSection, "Top", screenSize.height() / 2 - windowSize.height() / 2);
  position.Left = ini.ReadInteger(FormSection, "Left", screenSize.width() / 2 - windowSize.width() / 2);
  ReadSerialComNumber(ini);
  return position;
}

bool WriteDevtestIni(const QString &path, const TFormPosition &position) {
  TIniFile ini(path);
  ini.WriteInteger(FormSection, "Top", position.Top);
  ini.WriteInteger(FormSection, "Left", position.Left);
  WriteSerialComNumber(ini);
  // The result reports whether the file was written; the caller has to check it.
  return ini.UpdateFile();
}

} // namespace devtest
