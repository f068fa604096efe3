// Main of the benchmarks that need an application object: offscreen windows, a
// Russian locale, and every message box answered at once so none waits for a person.
#include "platform/core/MessageBox.h"
#include "platform/widgets/WidgetPresenters.h"

#include <QApplication>
#include <QLocale>
#include <benchmark/benchmark.h>
#include <cstdlib>

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  InstallWidgetPresenters();
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  SetMessageBoxHandler([](const QString &, const QString &, int) { return IDOK; });
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
