/*
 * Repairs start-up bounds in place and in a fixed order: size, then corner, then the information
 * window's corner, because that one is centred on the corrected main window.
 */
#include "platform/core/WindowFit.h"

#include "platform/core/SaturatedInt.h"

int WindowMiddle(int start, int length) { return SaturatedSum(start, length / 2); }

void FitFormToScreen(TFormBounds &form, int &infoTop, int &infoLeft, QSize screen) {
  if (screen.width() < form.Width || screen.height() < form.Height) {
    form.Width = screen.width();
    form.Height = screen.height() - 30;
    form.Top = 0;
    form.Left = 0;
  }
  if (form.Top < 0 || form.Top > screen.height()) form.Top = 0;
  if (form.Left < 0 || form.Left > screen.width()) form.Left = 0;
  // With Top 0 and Height 570 the replacement is 285.
  if (infoTop < 0 || infoTop > screen.height()) infoTop = WindowMiddle(form.Top, form.Height);
  if (infoLeft < 0 || infoLeft > screen.width()) infoLeft = WindowMiddle(form.Left, form.Width);
}
