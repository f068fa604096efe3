#pragma once
// The viewer's INI file: the settings block and the values beside it, read once at
// start-up and written back at exit, in the sections Form, SERIALCOM, Info, Tabl,
// Graph1, Graph2, Graph3 and Report.

#include "ProgramSettings.h"
#include "WindowFit.h"

#include <QSize>
#include <QString>

namespace viewer {

// The program file's path with ".ini".
QString ViewerIniPath();

// Reads every value with its own default into settings, mainForm and paramRead, and
// into the link state's SerialComNumber, InfoTop and InfoLeft. The main window's
// default size is the screen's; the information window's default corner is the centre
// of the main window as read. A missing file gives every default.
void ReadViewerIni(const QString &path, const QSize &screenSize, TProgramSettings &settings, TFormBounds &mainForm,
                   bool &paramRead);

// Writes every value (and SerialComNumber, InfoTop, InfoLeft), creating the file when
// it is missing and keeping whatever else an existing file holds. False when the file
// cannot be written; nothing is shown.
bool WriteViewerIni(const QString &path, const TProgramSettings &settings, const TFormBounds &mainForm,
                    bool paramRead);

} // namespace viewer
