// The test protocol: written from what the test tabs show, opened by the desktop's
// viewer and printed on the default printer.
#include "UMain.h"

#include "LinkState.h"
#include "ProtocolPrint.h"

#include <QDesktopServices>
#include <QUrl>

namespace devtest {

TTestResults TFMain::CollectTestResults() const {
  // No test tab has been run while the test panel has no tabs.
  return {};
}

void TFMain::ButtonNewProtClick() { CreateProtocol(ReportFilePath(), CurrentDevice, CollectTestResults()); }

void TFMain::ButtonViewProtClick() {
  const QString path = ReportFilePath();
  if (ProtocolPresent(path)) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TFMain::ButtonPrintProtClick() {
  const QString path = ReportFilePath();
  if (ProtocolPresent(path)) PrintProtocolFile(path);
}

} // namespace devtest
