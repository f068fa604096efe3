#include "platform/core/MessageBox.h"

#include <QCoreApplication>
#include <cstdio>

namespace {
MessageBoxHandler messageBoxHandler;
ModalHandler modalHandler;
MessageBoxPresenter messageBoxPresenter;
ModalPresenter modalPresenter;

int FirstButton(int flags) {
  const int buttons = flags & 0x0F;
  return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
}
} // namespace

int ApplicationMessageBox(const QString &text, const QString &caption, int flags) {
  if (messageBoxHandler) return messageBoxHandler(text, caption, flags);
  if (messageBoxPresenter) return messageBoxPresenter(text, caption, flags);
  // No widgets to show it with: report on stderr and take the first button.
  std::fprintf(stderr, "%s: %s\n", caption.toUtf8().constData(), text.toUtf8().constData());
  return FirstButton(flags);
}

int ShowModal(QDialog *dialog) {
  // A dialog exists only where widgets do, and they install the presenter.
  if (!modalPresenter || dialog == nullptr) return IDCANCEL;
  return modalPresenter(dialog, modalHandler);
}

void ProcessMessages() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void SetMessageBoxHandler(MessageBoxHandler handler) { messageBoxHandler = std::move(handler); }
void SetModalHandler(ModalHandler handler) { modalHandler = std::move(handler); }
void SetMessageBoxPresenter(MessageBoxPresenter presenter) { messageBoxPresenter = std::move(presenter); }
void SetModalPresenter(ModalPresenter presenter) { modalPresenter = std::move(presenter); }
