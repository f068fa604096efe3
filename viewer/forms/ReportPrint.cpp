#include "ReportPrint.h"

#include "MessageBox.h"
#include "Printer.h"
#include "ReportPreview.h"

#include <QProgressDialog>

namespace viewer {

bool PrintReportPages(const TReportPages &report) {
  std::unique_ptr<QPrinter> printer = CreateDefaultPrinter(QPrinter::ScreenResolution);
  if (!printer) {
    ApplicationMessageBox("Принтер по умолчанию не найден. Отчет не напечатан.", "Печать", MB_OK | MB_ICONWARNING);
    return false;
  }
  SetUpPrinterForPictures(*printer, report.PageLayout());

  QProgressDialog progress;
  progress.setWindowTitle("Печать");
  progress.setCancelButton(nullptr);
  progress.setRange(0, int(report.Pages.size()));
  progress.setMinimumDuration(0);
  progress.setWindowModality(Qt::ApplicationModal);
  const bool printed = PaintPictures(*printer, report.Pages, [&](int page, int count) {
    progress.setLabelText(QString("Печать страницы %1 из %2").arg(page).arg(count));
    progress.setValue(page - 1);
    ProcessMessages();
  });
  progress.setValue(progress.maximum());
  if (!printed)
    ApplicationMessageBox(QString("Не удалось напечатать отчет на принтере «%1».").arg(printer->printerName()),
                          "Печать", MB_OK | MB_ICONERROR);
  return printed;
}

} // namespace viewer
