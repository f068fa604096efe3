#include "ProtocolPrint.h"

#include "Cp1251.h"
#include "MessageBox.h"

#include <QFile>
#include <QFont>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <memory>

namespace devtest {

namespace {
std::unique_ptr<QPrinter> DefaultPrinter() {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return nullptr;
  auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  if (printer->outputFormat() != QPrinter::NativeFormat) return nullptr;
  return printer;
}
} // namespace

bool PrintProtocolFile(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ApplicationMessageBox(QStringLiteral("Файл протокола не найден"), QStringLiteral("Ошибка"), MB_ICONERROR);
    return false;
  }
  QString text = FromCp1251(file.readAll());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

  const std::unique_ptr<QPrinter> printer = DefaultPrinter();
  if (!printer) {
    ApplicationMessageBox(QStringLiteral("Не установлен принтер по умолчанию"), QStringLiteral("Ошибка"),
                          MB_ICONERROR);
    return false;
  }
  printer->setDocName(QStringLiteral("report.txt"));

  QTextDocument document;
  QFont font(QStringLiteral("Courier New"));
  font.setPointSize(10);
  document.setDefaultFont(font);
  document.setPlainText(text);
  document.print(printer.get());
  if (printer->printerState() == QPrinter::Error) {
    ApplicationMessageBox(QStringLiteral("Ошибка печати"), QStringLiteral("Ошибка"), MB_ICONERROR);
    return false;
  }
  return true;
}

} // namespace devtest
