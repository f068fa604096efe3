#pragma once
// Where a main window and the information window open on the screen at start-up.

#include <QSize>

// The bounds of a window as the INI file keeps them; applying them is the window's job.
struct TFormBounds {
  int Top = 0;
  int Left = 0;
  int Width = 0;
  int Height = 0;
};

// The middle of a window's extent: start + length / 2, the half rounded toward zero.
// Bounds from a damaged INI file may take it beyond the int range; it is then held at
// the range's end, which lies off every screen.
int WindowMiddle(int start, int length);

// A window larger than the screen in either direction takes the screen's width and
// its height less 30 at (0, 0); a top or left off the screen becomes 0; an
// information-window corner off the screen moves to the main window's centre.
void FitFormToScreen(TFormBounds &form, int &infoTop, int &infoLeft, QSize screen);
