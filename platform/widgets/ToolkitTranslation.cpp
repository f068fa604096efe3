#include "platform/widgets/ToolkitTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace {
// The translation installed last; a child of the application object, so it goes with it.
QPointer<QTranslator> &Installed() {
  static QPointer<QTranslator> translator;
  return translator;
}

void RemoveInstalled() {
  if (!Installed()) return;
  QCoreApplication::removeTranslator(Installed());
  delete Installed().data();
}
} // namespace

QString ToolkitTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool InstallToolkitTranslation(const QLocale &locale, const QString &folder) {
  RemoveInstalled();
  auto *translator = new QTranslator(QCoreApplication::instance());
  // The file of Qt's base modules, where the widgets' texts are; "qtbase_ru.qm" for a
  // Russian desktop, with the locale's other languages tried in its order.
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  Installed() = translator;
  return true;
}
