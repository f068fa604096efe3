/*
 * Builds the application object and turns an exception escaping an event handler into a message
 * box: notify() catches it, ShowException() joins its text with the stored title.
 */
#include "platform/widgets/Application.h"

#include "platform/core/MessageBox.h"
#include "platform/widgets/ToolkitTranslation.h"
#include "platform/widgets/WidgetPresenters.h"

namespace {
// Built on the first call, so its use does not depend on the order of static initialisation.
QString &Title() {
  static QString title;
  return title;
}
} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {
  InstallWidgetPresenters();
  InstallToolkitTranslation(QLocale::system());
}

bool TApplication::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowException(std::current_exception());
    return false;
  }
}

void SetApplicationTitle(const QString &title) { Title() = title; }
QString ApplicationTitle() { return Title(); }

QString ExceptionMessage(std::exception_ptr error) {
  QString message;
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception &e) {
    message = QString::fromUtf8(e.what());
  } catch (...) {
  }
  // Compares character codes: "Disk full" gains a full stop, while "Failed!" does not, because '!'
  // sorts before '.'.
  if (!message.isEmpty() && message.back() > QChar(u'.')) message += u'.';
  return message;
}

void ShowException(std::exception_ptr error) {
  ApplicationMessageBox(ExceptionMessage(error), ApplicationTitle(), MB_OK | MB_ICONERROR);
}
