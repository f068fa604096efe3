/*
 * Turns a protocol file into printed pages: the whole file is read and decoded, cut into lines,
 * and handed through a callback to the painter, which breaks the pages itself. Each failure on the
 * way shows its own box and ends in false.
 */
#include "devtest/forms/ProtocolPrint.h"

#include "platform/core/Cp1251.h"
#include "platform/core/MessageBox.h"
#include "platform/widgets/Printer.h"

#include <QFile>
#include <QFont>
#include <QPainter>
#include <QFontMetrics>
#include <QStringList>

namespace devtest {

bool PaintProtocolLines(QPrinter &printer, const QStringList &lines) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // Courier New is not on Debian: its metric twin there, else any fixed-pitch font.
  QFont font;
  font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSize(10);
  painter.setFont(font);
  // The painter's font is resolved for the printer, so these metrics share the units of the page
  // height.
  const QFontMetrics metrics(painter.font());
  const QRect page = painter.viewport();
  int y = 0;
  for (const QString &line : lines) {
    // With line height and spacing 16 on a page of 100, the line at y = 80 fits (96) and the next,
    // at 96, breaks (112). Testing y > 0 keeps an overtall line from leaving an empty page before
    // it.
    if (y > 0 && y + metrics.height() > page.height()) {
      if (!printer.newPage()) return false;
      y = 0;
    }
    painter.drawText(0, y + metrics.ascent(), line);
    y += metrics.lineSpacing();
  }
  return painter.end() && printer.printerState() != QPrinter::Error;
}

bool PrintProtocolFile(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ApplicationMessageBox(QStringLiteral("Файл протокола не найден"), QStringLiteral("Ошибка"), MB_ICONERROR);
    return false;
  }
  QStringList lines = FromCp1251(file.readAll()).split(QStringLiteral("\r\n"));
  // "A\r\n\r\n" splits into "A", "" and "": only the last goes, so the blank line is still
  // printed.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast(); // after the last line end

  const TPrintOutcome outcome = PrintOnDefaultPrinter(
      QStringLiteral("report.txt"), [&](QPrinter &printer) { return PaintProtocolLines(printer, lines); },
      QPrinter::ScreenResolution);
  if (outcome.NoPrinter) {
    ApplicationMessageBox(QStringLiteral("Принтер по умолчанию не найден. Протокол не напечатан."),
                          QStringLiteral("Печать"), MB_OK | MB_ICONWARNING);
    return false;
  }
  if (!outcome.Printed)
    ApplicationMessageBox(QStringLiteral("Не удалось напечатать протокол на принтере «%1».").arg(outcome.PrinterName),
                          QStringLiteral("Печать"), MB_OK | MB_ICONERROR);
  return outcome.Printed;
}

} // namespace devtest
