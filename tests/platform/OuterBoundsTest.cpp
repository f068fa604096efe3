// A main window placed by outer bounds from a damaged INI file, at the ends of the int
// range: the window takes them as Qt keeps them, and the start-up fit brings it onto
// the screen.
#include "platform/core/WindowFit.h"
#include "platform/widgets/OuterBounds.h"

#include <QWidget>
#include <climits>
#include <gtest/gtest.h>
#include <tuple>

namespace {
auto Fields(const TFormBounds &b) { return std::make_tuple(b.Top, b.Left, b.Width, b.Height); }
} // namespace

TEST(OuterBounds, BoundsAtTheEndsOfTheIntRangeArePlacedAndThenFitted) {
  const QSize minimumOuter(120, 90);
  const QSize screen(1280, 800);
  const struct {
    TFormBounds read;
    TFormBounds fitted;
  } cases[] = {
      // Larger than the screen: the screen's width at the corner.
      {{INT_MAX, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 1280, 770}},
      // Below the minimum size: the minimum, moved onto the screen.
      {{INT_MIN, INT_MAX, INT_MIN, INT_MIN}, {0, 0, 120, 90}},
      {{INT_MAX, INT_MAX, INT_MIN, -1}, {0, 0, 120, 90}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.read.Top << "," << c.read.Left << " " << c.read.Width << "x"
                                    << c.read.Height);
    QWidget window;
    ApplyOuterBounds(window, c.read, minimumOuter);
    ASSERT_FALSE((window.frameSize() - window.size()).isNull()) << "the frame counts in the sizes";
    TFormBounds taken = OuterBounds(window);
    EXPECT_EQ(std::make_pair(taken.Top, taken.Left), std::make_pair(c.read.Top, c.read.Left)) << "Qt keeps it";
    EXPECT_GE(taken.Width, minimumOuter.width());
    EXPECT_GE(taken.Height, minimumOuter.height());

    int infoTop = 0, infoLeft = 0;
    FitFormToScreen(taken, infoTop, infoLeft, screen);
    ApplyOuterBounds(window, taken, minimumOuter);
    EXPECT_EQ(Fields(OuterBounds(window)), Fields(c.fitted));
  }
}
