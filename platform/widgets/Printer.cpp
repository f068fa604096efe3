#include "platform/widgets/Printer.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <cups/cups.h>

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

namespace {
// Hands the file to the print system as one job on the printer. The job's number, or 0
// with the print system's words in error.
int SubmitToPrintSystem(const QString &printer, const QString &file, const QString &title, const QPageLayout &layout,
                        QString &error) {
  // An instance of a queue ("queue/instance") prints on the queue itself.
  const QByteArray queue = printer.section(u'/', 0, 0).toLocal8Bit();
  cups_option_t *options = nullptr;
  int count = 0;
  // The paper the pages were laid out on, as Qt's own print engine asks for it.
  const QByteArray media = layout.pageSize().key().toLatin1();
  if (!media.isEmpty()) count = cupsAddOption("media", media.constData(), count, &options);
  const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.constData(), QFile::encodeName(file).constData(),
                                 title.toUtf8().constData(), count, options);
  cupsFreeOptions(count, options);
  if (job <= 0) error = QString::fromUtf8(cupsLastErrorString());
  return job > 0 ? job : 0;
}
} // namespace

TPrintOutcome PrintOnDefaultPrinter(const QString &title, const TPagePainter &paint, QPrinter::PrinterMode mode) {
  TPrintOutcome outcome;
  const std::unique_ptr<QPrinter> target = CreateDefaultPrinter(mode);
  if (!target) {
    outcome.NoPrinter = true;
    outcome.Error = QStringLiteral("no default printer");
    return outcome;
  }
  outcome.PrinterName = target->printerName();

  const QTemporaryDir folder;
  if (!folder.isValid()) {
    outcome.Error = QStringLiteral("no folder for the print file: ") + folder.errorString();
    return outcome;
  }
  const QString file = folder.filePath(QStringLiteral("print.pdf"));
  QPageLayout layout;
  {
    QPrinter pdf(mode);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(file);
    pdf.setPageLayout(target->pageLayout());
    pdf.setResolution(target->resolution());
    pdf.setDocName(title);
    if (!paint(pdf) || pdf.printerState() == QPrinter::Error) {
      outcome.Error = QStringLiteral("the pages could not be painted");
      return outcome;
    }
    layout = pdf.pageLayout();
  }
  outcome.JobId = SubmitToPrintSystem(outcome.PrinterName, file, title, layout, outcome.Error);
  outcome.Printed = outcome.JobId > 0;
  // The boxes name the printer only; the print system's reason goes to the program's output.
  if (!outcome.Printed)
    qWarning("The print system did not take the job for %s: %s", qPrintable(outcome.PrinterName),
             qPrintable(outcome.Error));
  return outcome;
}
