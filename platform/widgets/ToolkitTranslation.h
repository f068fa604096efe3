#pragma once
// The toolkit's own texts (the file dialogs' labels and buttons, the message boxes'
// standard buttons, the edit menus) in the desktop's language. Qt writes them in
// English and speaks another language only through a translation the application
// installs; its own translations lie in the folder Qt keeps them in.

#include <QLocale>
#include <QString>

// The folder where Qt's own translations are installed.
QString ToolkitTranslationsFolder();

// Installs Qt's translation for the locale's languages from the folder, in place of the
// one installed before; needs the application object. Returns false when the folder
// holds none for the locale: the toolkit then speaks English, and nothing is shown.
bool InstallToolkitTranslation(const QLocale &locale, const QString &folder = ToolkitTranslationsFolder());
