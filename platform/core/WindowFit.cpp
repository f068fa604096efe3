#include "platform/core/WindowFit.h"

void FitFormToScreen(TFormBounds &form, int &infoTop, int &infoLeft, QSize screen) {
  if (screen.width() < form.Width || screen.height() < form.Height) {
    form.Width = screen.width();
    form.Height = screen.height() - 30;
    form.Top = 0;
    form.Left = 0;
  }
  if (form.Top < 0 || form.Top > screen.height()) form.Top = 0;
  if (form.Left < 0 || form.Left > screen.width()) form.Left = 0;
  if (infoTop < 0 || infoTop > screen.height()) infoTop = form.Top + form.Height / 2;
  if (infoLeft < 0 || infoLeft > screen.width()) infoLeft = form.Left + form.Width / 2;
}
