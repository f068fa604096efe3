#include "Printer.h"

#include <QPrinterInfo>

QString DefaultPrinterName() {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  return info.isNull() ? QString() : info.printerName();
}

std::unique_ptr<QPrinter> CreateDefaultPrinter(QPrinter::PrinterMode mode) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return nullptr;
  auto printer = std::make_unique<QPrinter>(info, mode);
  // A printer that could not be taken leaves Qt's PDF fallback in place.
  if (printer->outputFormat() != QPrinter::NativeFormat || printer->printerName() != info.printerName())
    return nullptr;
  return printer;
}
