// The test protocol: written from the session's records, opened by the desktop's
// viewer and printed on the default printer.
#include "devtest/forms/UMain.h"

#include "devicelink/core/LinkSession.h"
#include "devtest/forms/ProtocolPrint.h"

#include <QDesktopServices>
#include <QUrl>

namespace devtest {

void TFMain::ButtonNewProtClick() { CreateProtocol(ReportFilePath(), Link().CurrentDevice, Session.Results()); }

void TFMain::ButtonViewProtClick() {
  const QString path = ReportFilePath();
  if (ProtocolPresent(path)) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TFMain::ButtonPrintProtClick() {
  const QString path = ReportFilePath();
  if (ProtocolPresent(path)) PrintProtocolFile(path);
}

} // namespace devtest
