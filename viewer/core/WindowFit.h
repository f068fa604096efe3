#pragma once
// Where the main window and the information window open on the screen at start-up.

#include "ProgramSettings.h"

#include <QSize>

namespace viewer {

// A window larger than the screen in either direction takes the screen's width and
// its height less 30 at (0, 0); a top or left off the screen becomes 0; an
// information-window corner off the screen moves to the main window's centre.
void FitFormToScreen(TFormBounds &form, int &infoTop, int &infoLeft, QSize screen);

} // namespace viewer
