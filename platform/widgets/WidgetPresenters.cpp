#include "platform/widgets/WidgetPresenters.h"

#include "platform/core/MessageBox.h"
#include "platform/core/WaitCursor.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace {
QMessageBox::Icon IconOf(int flags) {
  switch (flags & 0x70) {
  case MB_ICONERROR: return QMessageBox::Critical;
  case MB_ICONQUESTION: return QMessageBox::Question;
  case MB_ICONWARNING: return QMessageBox::Warning;
  case MB_ICONINFORMATION: return QMessageBox::Information;
  default: return QMessageBox::NoIcon;
  }
}

QMessageBox::StandardButtons ButtonsOf(int flags) {
  switch (flags & 0x0F) {
  case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
  case MB_YESNOCANCEL: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
  default: return QMessageBox::Ok;
  }
}

int IdOf(int button) {
  switch (button) {
  case QMessageBox::Yes: return IDYES;
  case QMessageBox::No: return IDNO;
  case QMessageBox::Cancel: return IDCANCEL;
  default: return IDOK;
  }
}

// Gives the focus back, once a box or dialog has closed, to the window that had it before.
// A window manager would do so; without one (a plain X server) the focus falls to the
// root window, and the program's keys, which act in its active window, are lost.
class TFocusReturn {
public:
  TFocusReturn() : window_(QApplication::activeWindow()) {}
  ~TFocusReturn() {
    if (window_ && window_->isVisible()) window_->activateWindow();
  }
  TFocusReturn(const TFocusReturn &) = delete;
  TFocusReturn &operator=(const TFocusReturn &) = delete;

private:
  QPointer<QWidget> window_;
};

int ShowMessageBox(const QString &text, const QString &caption, int flags) {
  const TFocusReturn focus;
  QMessageBox box(IconOf(flags), caption, text, ButtonsOf(flags), QApplication::activeWindow());
  return IdOf(box.exec());
}

int RunModal(QDialog *dialog, const ModalHandler &handler) {
  const TFocusReturn focus;
  if (handler) {
    // The dialog runs its real modal loop; the handler drives it from inside that
    // loop (timers of the dialog keep running) and its result closes a dialog that
    // the handler left open.
    QPointer<QDialog> guarded(dialog);
    QTimer::singleShot(0, dialog, [guarded, handler] {
      const int result = handler(guarded.data());
      if (guarded && guarded->isVisible()) guarded->done(result);
    });
  }
  return dialog->exec();
}

void ShowHourglass(bool busy) {
  if (busy) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  else QApplication::restoreOverrideCursor();
}
} // namespace

void InstallWidgetPresenters() {
  SetMessageBoxPresenter(ShowMessageBox);
  SetModalPresenter(RunModal);
  SetWaitCursorPresenter(ShowHourglass);
}
