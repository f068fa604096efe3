#pragma once
// The viewer's INI file: the settings block and the values beside it, read once at
// start-up and written back at exit, in the sections Form, SERIALCOM, Info, Tabl,
// Graph1, Graph2, Graph3 and Report.

#include "platform/core/WindowFit.h"
#include "viewer/core/ProgramSettings.h"

#include <QSize>
#include <QString>
#include <functional>

namespace viewer {

// The program file's path with ".ini".
QString ViewerIniPath();

// The trace log of debug mode, in the program's folder.
inline constexpr char ViewerLogName[] = "kalvero.log";

// Reads every value with its own default into settings, mainForm and paramRead, and
// into the link state's SerialComNumber, InfoTop and InfoLeft. The main window's
// default size is the screen's. takeBounds, when given, is called as soon as the
// bounds are read: the window takes them and mainForm becomes the bounds it took (a
// window has a minimum size); the information window's default corner is the centre
// of those. A missing file gives every default.
void ReadViewerIni(const QString &path, const QSize &screenSize, TProgramSettings &settings, TFormBounds &mainForm,
                   bool &paramRead, const std::function<void(TFormBounds &)> &takeBounds = {});

// Writes every value (and SerialComNumber, InfoTop, InfoLeft), creating the file when
// it is missing and keeping whatever else an existing file holds. False when the file
// cannot be written; nothing is shown.
bool WriteViewerIni(const QString &path, const TProgramSettings &settings, const TFormBounds &mainForm,
                    bool paramRead);

} // namespace viewer
