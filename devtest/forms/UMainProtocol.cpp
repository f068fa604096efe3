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
  // A test that logs its steps in a memo and sums them up in a verdict text.
  const auto logged = [](const QWidget *sheet, const QPlainTextEdit *memo, const TValueLabel *verdict) {
    return TLoggedTest{Started(sheet), memo->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts), verdict->text()};
  };
  TTestResults results;
  results.Indicator = {Started(TabSheet2), CheckBoxIndOk->isChecked()};
  results.Clock = {Started(TabSheet3), StaticTextTestTimeRes->text()};
  results.RtcRam = logged(TabSheet8, MemoRAMResult, StaticTextRAMResult);
  results.Relay = {Started(TabSheet4), CheckBoxReleOn->isChecked(), CheckBoxReleOff->isChecked()};
  results.Memory = logged(TabSheet5, MemoMemory, StaticTextMemoryRes);
  results.Converter = {Started(TabSheet6), StaticTextADC->text(), StaticTextADCRes->text(), CheckBoxADCOK->isChecked()};
  results.Thermometer = {Started(TabSheet7), CheckBoxTermoRes->isChecked()};
  results.Leds = {Started(TabSheet9), CheckBoxLampResult->isChecked()};
  results.UnitMemory = logged(TabSheet1, MemoMemory1, StaticTextMemoryRes1);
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
