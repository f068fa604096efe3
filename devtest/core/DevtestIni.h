#pragma once
// The test program's INI file: the main window's position (Form: Top, Left) and the
// fixed port (SERIALCOM: Number), read once at start and written back at exit.

#include <QSize>
#include <QString>

namespace devtest {

struct TFormPosition {
  int Top = 0;
  int Left = 0;
};

// The program file's path with ".ini".
QString DevtestIniPath();

// The trace log of debug mode, in the program's folder.
inline constexpr char DevtestLogName[] = "devtest.log";

// The window's position, by default centred on the screen for a window of the given
// size (integer halves); SerialComNumber of the link state, by default 0 (search).
TFormPosition ReadDevtestIni(const QString &path, const QSize &screenSize, const QSize &windowSize);

// Writes the position and SerialComNumber, keeping whatever else the file holds.
// False when the file cannot be written; nothing is shown.
bool WriteDevtestIni(const QString &path, const TFormPosition &position);

} // namespace devtest
