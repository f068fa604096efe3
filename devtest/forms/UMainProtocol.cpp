// The test protocol: written from what the test tabs show, opened by the desktop's
// viewer and printed on the default printer.
#include "UMain.h"

#include "LinkState.h"
#include "ProtocolPrint.h"

#include "ValueLabel.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QPlainTextEdit>
#include <QUrl>

namespace devtest {

TTestResults TFMain::CollectTestResults() const {
  TTestResults results;
  results.Indicator = {Started(TabSheet2), CheckBoxIndOk->isChecked()};
  results.Clock = {Started(TabSheet3), StaticTextTestTimeRes->text()};
  results.RtcRam.Run = Started(TabSheet8);
  results.RtcRam.Lines = MemoRAMResult->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  results.RtcRam.Verdict = StaticTextRAMResult->text();
  results.Relay = {Started(TabSheet4), CheckBoxReleOn->isChecked(), CheckBoxReleOff->isChecked()};
  results.Converter = {Started(TabSheet6), StaticTextADC->text(), StaticTextADCRes->text(), CheckBoxADCOK->isChecked()};
  results.Thermometer = {Started(TabSheet7), CheckBoxTermoRes->isChecked()};
  results.Leds = {Started(TabSheet9), CheckBoxLampResult->isChecked()};
  // The memory tests' tabs have nothing to report yet.
  return results;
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
