// The start-up screen fit of a main window and of the information window.
#include "platform/core/WindowFit.h"

#include <climits>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

TEST(WindowFit, WindowsAndTheInformationWindowAreBroughtOntoTheScreen) {
  struct Case {
    TFormBounds form;
    int infoTop, infoLeft;
    TFormBounds fitted;
    int fittedInfoTop, fittedInfoLeft;
  };
  const QSize screen(1280, 800);
  const std::vector<Case> cases = {
      {{10, 20, 1280, 800}, 5, 6, {10, 20, 1280, 800}, 5, 6},     // the screen's size is taken unchanged
      {{10, 20, 1281, 400}, 5, 6, {0, 0, 1280, 770}, 5, 6},       // too wide
      {{10, 20, 600, 801}, 5, 6, {0, 0, 1280, 770}, 5, 6},        // too high
      {{-5, 20, 600, 400}, 5, 6, {0, 20, 600, 400}, 5, 6},        // top above the screen
      {{801, 1281, 600, 400}, 5, 6, {0, 0, 600, 400}, 5, 6},      // corner below and right of it
      {{800, 1280, 600, 400}, 5, 6, {800, 1280, 600, 400}, 5, 6}, // the very edge still counts
      {{10, 20, 601, 401}, -1, 1281, {10, 20, 601, 401}, 210, 320}, // halves rounded toward zero
      {{10, 20, 600, 400}, 801, -3, {10, 20, 600, 400}, 210, 320},
  };
  for (const Case &c : cases) {
    TFormBounds form = c.form;
    int infoTop = c.infoTop, infoLeft = c.infoLeft;
    FitFormToScreen(form, infoTop, infoLeft, screen);
    EXPECT_EQ(std::tie(form.Top, form.Left, form.Width, form.Height),
              std::tie(c.fitted.Top, c.fitted.Left, c.fitted.Width, c.fitted.Height))
        << c.form.Top << "," << c.form.Left << " " << c.form.Width << "x" << c.form.Height;
    EXPECT_EQ(std::make_pair(infoTop, infoLeft), std::make_pair(c.fittedInfoTop, c.fittedInfoLeft));
  }
}

// The information window's default corner from bounds of a damaged INI file: a middle
// beyond the int range is held at its end, off every screen, for the fit to move.
TEST(WindowFit, TheMiddleOfAWindowIsHeldWithinTheIntRange) {
  const struct {
    int start, length, middle;
  } cases[] = {
      {10, 601, 310},
      {-101, 301, 49},
      {10, -7, 7}, // halves rounded toward zero
      {INT_MAX, INT_MAX, INT_MAX},
      {INT_MAX, 2, INT_MAX},
      {INT_MIN, INT_MIN, INT_MIN},
      {INT_MIN, -2, INT_MIN},
      {INT_MIN, INT_MAX, -1073741825},
      {INT_MAX, INT_MIN, 1073741823},
  };
  for (const auto &c : cases) EXPECT_EQ(WindowMiddle(c.start, c.length), c.middle) << c.start << " + " << c.length;
}
