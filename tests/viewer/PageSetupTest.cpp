/*
 * Tests the calculations behind the page setup: the small sheet preview with its dotted margin
 * lines, the reading of margin texts, the limit on the font size, a short countdown and the
 * storing of the font name. For the preview, settings become a layout and the layout a list of
 * pixels, which a helper reduces to the rows and columns that carry a line. The other tests call
 * their functions directly.
 */
#include "viewer/core/PageSetup.h"

#include <QRect>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <set>

using namespace viewer;

namespace {
TProgramSettings PageMargins(int orientation, int top, int bottom, int left, int right) {
  TProgramSettings s = DefaultProgramSettings();
  s.Orientation = orientation;
  s.MargTop = top;
  s.MargBottom = bottom;
  s.MargLeft = left;
  s.MargRight = right;
  return s;
}

// The rows and columns the dotted lines run along.
struct DottedLines {
  std::set<int> rows, columns;
};
// A horizontal line puts dozens of dots into its own row but at most one into each column it
// crosses, and the reverse holds for a vertical one. More than 10 dots therefore marks a line and
// leaves crossings out.
DottedLines DottedLinesOf(const TPagePreviewLayout &layout) {
  std::map<int, int> perRow, perColumn;
  for (const QPoint &p : MarginDotPixels(layout)) {
    ++perRow[p.y()];
    ++perColumn[p.x()];
  }
  DottedLines lines;
  for (const auto &[y, n] : perRow)
    if (n > 10) lines.rows.insert(y);
  for (const auto &[x, n] : perColumn)
    if (n > 10) lines.columns.insert(x);
  return lines;
}
} // namespace

TEST(PageSetup, FifteenMillimetreMarginsInBothOrientations) {
  const TPagePreviewLayout portrait = PagePreviewLayout(PageMargins(0, 15, 15, 15, 15));
  EXPECT_EQ(portrait.Bitmap, QSize(116, 156));
  EXPECT_EQ(portrait.W, 113);
  EXPECT_EQ(portrait.H, 153);
  DottedLines lines = DottedLinesOf(portrait);
  // Equal margins lie symmetrically: the bottom line is at 153 - 7 and the right one at 113 - 8.
  // On its side the sheet swaps the two pairs.
  EXPECT_EQ(lines.rows, (std::set<int>{7, 146}));
  EXPECT_EQ(lines.columns, (std::set<int>{8, 105}));

  for (int orientation : {1, 2}) { // any value but 0 lies on its side
    const TPagePreviewLayout landscape = PagePreviewLayout(PageMargins(orientation, 15, 15, 15, 15));
    EXPECT_EQ(landscape.Bitmap, QSize(156, 116));
    lines = DottedLinesOf(landscape);
    EXPECT_EQ(lines.rows, (std::set<int>{8, 105}));
    EXPECT_EQ(lines.columns, (std::set<int>{7, 146}));
  }
}

TEST(PageSetup, MarginLinesAreDottedEverySecondPixel) {
  const TPagePreviewLayout l = PagePreviewLayout(PageMargins(0, 15, 15, 15, 15));
  const std::vector<QPoint> dots = MarginDotPixels(l);
  const auto has = [&](int x, int y) { return std::find(dots.begin(), dots.end(), QPoint(x, y)) != dots.end(); };
  EXPECT_TRUE(has(0, 7));
  EXPECT_TRUE(has(112, 7));
  EXPECT_FALSE(has(1, 7));
  EXPECT_FALSE(has(114, 7));
  EXPECT_TRUE(has(8, 152));
  EXPECT_FALSE(has(8, 154));
  // A horizontal line has dots at x = 0, 2, ... 112, which is 57, and a vertical one at y = 0, 2,
  // ... 152, which is 77. A pixel where two lines meet, such as (8, 146), is listed once for each.
  EXPECT_EQ(dots.size(), std::size_t(57 * 2 + 77 * 2));
}

TEST(PageSetup, MarginsOutsideTheSheetDrawNothingOutsideTheBitmap) {
  const int huge = std::numeric_limits<int>::max();
  const int lowest = std::numeric_limits<int>::min();
  // The int limits are there because scaling or subtracting such margins in plain int would
  // overflow; whatever the result, no dot may leave the bitmap.
  for (const TProgramSettings &s : {PageMargins(0, -20, -20, -20, -20), PageMargins(1, 400, 400, 400, 400),
                                    PageMargins(0, huge, lowest, huge, lowest), PageMargins(1, lowest, huge, lowest, huge)}) {
    const TPagePreviewLayout l = PagePreviewLayout(s);
    for (const QPoint &p : MarginDotPixels(l))
      ASSERT_TRUE(QRect(QPoint(0, 0), l.Bitmap).contains(p)) << p.x() << "," << p.y();
  }
  // A zero margin lies on the sheet's edge; a negative one beyond it.
  DottedLines lines = DottedLinesOf(PagePreviewLayout(PageMargins(0, 0, -20, 0, 0)));
  EXPECT_EQ(lines.rows, (std::set<int>{0})); // the bottom line falls below the bitmap
  // The right line sits at 113, the sheet's width, and still shows because the bitmap is 116 wide.
  EXPECT_EQ(lines.columns, (std::set<int>{0, 113}));
}

TEST(PageSetup, MarginEditorTexts) {
  // Empty text is no margin at all, which differs from 0. Text that is not a number, or one too
  // large for an int, becomes 0.
  const std::vector<std::pair<QString, std::optional<int>>> cases = {
      {"", std::nullopt}, {"15", 15}, {"0", 0}, {"-5", -5}, {"-", 0}, {"1-2", 0}, {"99999999999", 0},
  };
  for (const auto &[text, margin] : cases) EXPECT_EQ(MarginOfText(text), margin) << text.toStdString();
}

TEST(PageSetup, FontSizeIsCappedByOrientation) {
  // The cap depends on the orientation, 10 for 0 and 12 for 1; smaller sizes pass unchanged.
  EXPECT_EQ(CappedReportFontSize(14, 0), 10);
  EXPECT_EQ(CappedReportFontSize(14, 1), 12);
  EXPECT_EQ(CappedReportFontSize(8, 0), 8);
  EXPECT_EQ(CappedReportFontSize(11, 1), 11);
}

TEST(PageSetup, TheCountdownFiresOnceOnItsThirdTick) {
  TEmptyCheckCountdown countdown;
  EXPECT_FALSE(countdown.Tick()); // idle
  countdown.Restart();
  EXPECT_EQ(countdown.Ticks(), 3);
  EXPECT_FALSE(countdown.Tick());
  // One tick has already passed, and restarting discards it: three more are needed, not two.
  countdown.Restart(); // another key press starts over
  EXPECT_FALSE(countdown.Tick());
  EXPECT_FALSE(countdown.Tick());
  EXPECT_TRUE(countdown.Tick());
  EXPECT_EQ(countdown.Ticks(), 0);
  EXPECT_FALSE(countdown.Tick());
}

TEST(ReportFontName, IsKeptWithinItsField) {
  TProgramSettings s = DefaultProgramSettings();
  // The field is filled to its last byte, so a name stored without its own terminator would be
  // read back with x after it.
  std::memset(s.Font, 'x', sizeof s.Font);
  const std::uint8_t after = s.FontItalic;
  SetReportFontName(s, "Times New Roman");
  EXPECT_EQ(ReportFontName(s), "Times New Roman");
  // The field has 100 bytes, so 150 letters are cut to 99 and a NUL. That 99 Cyrillic letters fit
  // shows one byte per letter. FontItalic must come through unchanged.
  SetReportFontName(s, QString(150, u'Ш'));
  EXPECT_EQ(ReportFontName(s), QString(99, u'Ш'));
  EXPECT_EQ(s.Font[99], '\0');
  EXPECT_EQ(s.FontItalic, after);
  std::memset(s.Font, 'y', sizeof s.Font); // a plug-in left no NUL
  // Without a NUL the reading has to stop at the field's end, which gives exactly 100 letters.
  EXPECT_EQ(ReportFontName(s), QString(100, u'y'));
}
