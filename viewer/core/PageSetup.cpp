/*
 * Works out the page sample and the values of the page setup from plain numbers and text.
 * PagePreviewLayout scales the margins to the sheet, and MarginDotPixels turns that layout into
 * the pixels of the four dotted lines.
 */
#include "viewer/core/PageSetup.h"

#include "platform/core/NumberText.h"

#include <QRect>
#include <algorithm>
#include <cmath>

namespace viewer {

namespace {
constexpr double A4Width = 210, A4Height = 297;
constexpr int SheetShadow = 3;

// One margin's offset in pixels, computed as a share of the page in percent and
// truncated toward zero; limited to what an int holds (the block's margins are
// any int32).
int MarginOffset(int sheet, std::int32_t margin, double pageLength) {
  // Upright, a left margin of 20 mm on the 113-pixel sheet is 20 / 210 = 9.52 %, so 10.76 pixels,
  // truncated to 10.
  const double offset = std::trunc(sheet * (margin / pageLength * 100) * 0.01);
  // Limited while still a double, as converting a value beyond int is undefined; 1e9 also leaves
  // room for H - Bottom and W - Right to stay within an int.
  return int(std::clamp(offset, -1e9, 1e9));
}
} // namespace

TPagePreviewLayout PagePreviewLayout(const TProgramSettings &s) {
  const bool portrait = s.Orientation == 0;
  const double pageWidth = portrait ? A4Width : A4Height;
  const double pageHeight = portrait ? A4Height : A4Width;
  TPagePreviewLayout l;
  l.Bitmap = portrait ? QSize(116, 156) : QSize(156, 116);
  l.W = l.Bitmap.width() - SheetShadow;
  l.H = l.Bitmap.height() - SheetShadow;
  l.Top = MarginOffset(l.H, s.MargTop, pageHeight);
  l.Left = MarginOffset(l.W, s.MargLeft, pageWidth);
  l.Right = MarginOffset(l.W, s.MargRight, pageWidth);
  l.Bottom = MarginOffset(l.H, s.MargBottom, pageHeight);
  return l;
}

std::vector<QPoint> MarginDotPixels(const TPagePreviewLayout &l) {
  std::vector<QPoint> dots;
  const QRect bitmap(QPoint(0, 0), l.Bitmap);
  const auto add = [&](int x, int y) {
    // A pixel where two lines cross can be listed twice.
    if (bitmap.contains(x, y)) dots.emplace_back(x, y);
  };
  for (int x = 0; x < l.W; x += 2) {
    add(x, l.Top);
    add(x, l.H - l.Bottom);
  }
  for (int y = 0; y < l.H; y += 2) {
    add(l.Left, y);
    add(l.W - l.Right, y);
  }
  return dots;
}

std::optional<int> MarginOfText(const QString &text) {
  if (text.isEmpty()) return std::nullopt;
  int value = 0;
  return TextToInt(text, value) ? value : 0;
}

int CappedReportFontSize(int size, int orientation) { return std::min(size, orientation == 1 ? 12 : 10); }

} // namespace viewer
