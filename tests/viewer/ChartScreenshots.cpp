// Renders the chart view with a fixture recording into small PNGs for the docs:
//   chart_screenshots <folder>
#include "tests/viewer/ChartFixtures.h"
#include "viewer/chart/ChartView.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QScrollBar>
#include <cstdio>
#include <cstdlib>

using namespace viewer;

namespace {
void Shoot(const QString &folder, const QString &name, int type,
           void (*tweak)(TGraphSettings &) = nullptr) {
  // Fresh defaults for each picture, so that one picture's tweak does not carry over to the next.
  // They are declared before the panel that works on them and so outlive it.
  TProgramSettings settings = DefaultProgramSettings();
  if (tweak) tweak(settings.Graph[type]);
  TPanelGraph panel(settings);
  panel.resize(760, 420);
  const TRecording rec = FixtureRecording();
  panel.ShowsCurrentData = [] { return false; };
  panel.LoadSeries(rec.Dates, rec.Loads);
  panel.CheckTypeButton(type);
  panel.SetAxisRanges();
  panel.UpdateScrollBars();
  panel.show();
  // Replots at once, so that the grab below shows the final ranges and not a layout still waiting
  // for a paint.
  panel.DBChart1->replot(QCustomPlot::rpImmediateRefresh);
  const QString path = QDir(folder).filePath(name + ".png");
  if (!panel.grab().save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}
} // namespace

int main(int argc, char **argv) {
  // Has to come before QApplication, which picks its platform when constructed; the 0 keeps a
  // platform the caller has already set.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  // Gives the labels a decimal comma.
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(folder);
  Shoot(folder, "chart-line", 0);
  // Colours are stored as 0x00BBGGRR: 0x00008000 is a mid green, and 0x0000C0FF in the next call
  // is red 255, green 192, blue 0, an orange.
  Shoot(folder, "chart-bars", 1, [](TGraphSettings &g) { g.ColorGraph = 0x00008000; });
  Shoot(folder, "chart-areas", 2, [](TGraphSettings &g) { g.ColorGraph = 0x0000C0FF; });
  Shoot(folder, "chart-gradient", 0, [](TGraphSettings &g) {
    g.GradientVisible = 1;
    g.ColorStart = 0x00FFFFFF;
    g.ColorEnd = 0x00F0C080;
    g.ColorGraph = 0x00800000;
    g.LineWidth = 2;
  });
  Shoot(folder, "chart-no-fon", 2, [](TGraphSettings &g) {
    g.Fon = 0;
    g.ColorGraph = 0x00408000;
  });
  Shoot(folder, "chart-3d", 1, [](TGraphSettings &g) {
    g.View3D = 1;
    g.ColorGraph = 0x00C00000;
  });
  return 0;
}
