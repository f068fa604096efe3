#pragma once
// What the page setup dialog computes without a window: the page sample's geometry
// and its dotted margin lines, the margin an editor's text stands for, the cap on the
// report font size and the countdown that fills emptied margin editors.

#include "viewer/core/ProgramSettings.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

namespace viewer {

// The page sample: an A4 sheet 116 × 156 pixels upright or 156 × 116 on its side,
// with a shadow of 3 pixels along its right and bottom edges.
struct TPagePreviewLayout {
  QSize Bitmap;
  int W = 0, H = 0; // the sheet without its shadow
  int Top = 0, Left = 0, Right = 0, Bottom = 0; // margin offsets in pixels
};

// Orientation 0 is portrait (210 × 297 mm); any other value landscape. Offsets are
// W or H times the margin's share of the page, truncated toward zero.
TPagePreviewLayout PagePreviewLayout(const TProgramSettings &settings);

// The dotted margin lines, every second pixel: along y = Top and y = H − Bottom for
// x = 0, 2, … below W, and along x = Left and x = W − Right for y = 0, 2, … below H.
// Pixels that fall outside the bitmap (negative or huge margins) are left out.
std::vector<QPoint> MarginDotPixels(const TPagePreviewLayout &layout);

// The margin a margin editor's text stands for: nothing while the text is empty (the
// margin keeps its value), 0 for text that is not a whole number.
std::optional<int> MarginOfText(const QString &text);

// The chosen font size, capped for the page: 12 points on its side, 10 upright.
int CappedReportFontSize(int size, int orientation);

// Ticks, once a second, until emptied margin editors are filled with 0: a change or
// a key press in a margin editor starts it at 3; the tick that brings it to 0 fires.
class TEmptyCheckCountdown {
public:
  void Restart() { ticks_ = 3; }
  int Ticks() const { return ticks_; }
  // True on the tick that ends the countdown.
  bool Tick() { return ticks_ > 0 && --ticks_ == 0; }

private:
  int ticks_ = 0;
};

} // namespace viewer
