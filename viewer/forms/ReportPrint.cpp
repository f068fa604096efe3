/*
 * Prints a finished report on the default printer and tells the user when that fails. The pages
 * are painted in a callback run by PrintOnDefaultPrinter, whose outcome then selects the message
 * box and the result.
 */
#include "viewer/forms/ReportPrint.h"

#include "platform/core/MessageBox.h"
#include "platform/widgets/Printer.h"
#include "platform/widgets/ReportPreview.h"

#include <QProgressDialog>

namespace viewer {

bool PrintReportPages(const TReportPages &report) {
  const TPrintOutcome outcome = PrintOnDefaultPrinter(
      QString(),
      [&](QPrinter &printer) {
        SetUpPrinterForPictures(printer, report.PageLayout());
        // The progress window lives while the pages are painted and is gone before a box.
        QProgressDialog progress;
        progress.setWindowTitle("Печать");
        // A null button removes Cancel, so the user cannot stop the printing from this window.
        progress.setCancelButton(nullptr);
        progress.setRange(0, int(report.Pages.size()));
        progress.setMinimumDuration(0);
        progress.setWindowModality(Qt::ApplicationModal);
        return PaintPictures(printer, report.Pages, [&](int page, int count) {
          progress.setLabelText(QString("Печать страницы %1 из %2").arg(page).arg(count));
          // The bar counts finished pages: while page 2 of 5 is painted it stands at 1. It never
          // reaches its maximum here, where the dialog would reset and hide itself.
          progress.setValue(page - 1);
          ProcessMessages();
        });
      },
      QPrinter::ScreenResolution);
  if (outcome.NoPrinter) {
    ApplicationMessageBox("Принтер по умолчанию не найден. Отчет не напечатан.", "Печать", MB_OK | MB_ICONWARNING);
    return false;
  }
  if (!outcome.Printed)
    ApplicationMessageBox(QString("Не удалось напечатать отчет на принтере «%1».").arg(outcome.PrinterName), "Печать",
                          MB_OK | MB_ICONERROR);
  return outcome.Printed;
}

} // namespace viewer
