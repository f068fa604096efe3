#pragma once
// A main window placed by its outer bounds, its frame included, as the programs' INI
// files keep them: Width and Height are the window's size, not its inside's, so that a
// window of the screen's size fits the screen.

#include "platform/core/WindowFit.h"

#include <QSize>

class QWidget;

// Moves and sizes the window so that its frame has these bounds; a minimum outer size,
// when given, becomes the inside's minimum less the frame. The frame is known once the
// window system has a window for this one or, where a window manager frames it, once
// it is first shown: the bounds (and the minimum) are applied again then.
void ApplyOuterBounds(QWidget &window, const TFormBounds &bounds, QSize minimumOuter = {});

// The bounds of the window's frame as they are now.
TFormBounds OuterBounds(const QWidget &window);

// The window's size with its frame, as far as the window system knows the frame.
QSize OuterSize(QWidget &window);

// The size of the screen a main window is fitted to: the primary screen's, 800 × 600
// when there is none.
QSize ScreenSize();
