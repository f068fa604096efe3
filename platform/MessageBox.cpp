#include "MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <cstdio>

namespace {
MessageBoxHandler messageBoxHandler;
ModalHandler modalHandler;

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
} // namespace

int ApplicationMessageBox(const QString &text, const QString &caption, int flags) {
  if (messageBoxHandler) return messageBoxHandler(text, caption, flags);
  if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
    // No widgets to show it with: report on stderr and take the first button.
    std::fprintf(stderr, "%s: %s\n", caption.toUtf8().constData(), text.toUtf8().constData());
    return (flags & 0x0F) == MB_YESNO || (flags & 0x0F) == MB_YESNOCANCEL ? IDYES : IDOK;
  }
  QMessageBox box(IconOf(flags), caption, text, ButtonsOf(flags), QApplication::activeWindow());
  return IdOf(box.exec());
}

int ShowModal(QDialog *dialog) {
  if (modalHandler) {
    // The dialog runs its real modal loop; the handler drives it from inside that
    // loop (timers of the dialog keep running) and its result closes a dialog that
    // the handler left open.
    QPointer<QDialog> guarded(dialog);
    ModalHandler handler = modalHandler;
    QTimer::singleShot(0, dialog, [guarded, handler] {
      const int result = handler(guarded.data());
      if (guarded && guarded->isVisible()) guarded->done(result);
    });
  }
  return dialog->exec();
}

void ProcessMessages() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void SetMessageBoxHandler(MessageBoxHandler handler) { messageBoxHandler = std::move(handler); }
void SetModalHandler(ModalHandler handler) { modalHandler = std::move(handler); }
