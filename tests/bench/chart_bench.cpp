// The chart view with the largest data file (2,000,001 readings) and with live
// readings arriving on a long current-data series. Run headless:
//   build/tests/bench/chart_bench
#include "tests/viewer/ChartFixtures.h"
#include "viewer/chart/ChartView.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

using namespace viewer;

namespace {

constexpr std::size_t FilePoints = 2'000'001;
constexpr std::size_t LivePoints = 1'000'000;

const TRecording &LargeFile() {
  static const TRecording r = RegularRecording(FilePoints, At(2004, 3, 5, 0, 0, 0), 1000);
  return r;
}

long ResidentKiB() {
  QFile f("/proc/self/statm");
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = f.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}

// A panel of 1200 × 700 chart pixels showing a series. The time axis shows the whole
// file (the heaviest view) or the settings' window of three minutes.
struct Panel {
  explicit Panel(int type, bool wholeFile = true) {
    settings = DefaultProgramSettings();
    for (auto &g : settings.Graph) g.BottomAxisAuto = wholeFile;
    settings.TypeGraph = type;
    panel = std::make_unique<TPanelGraph>(settings);
    panel->resize(1200, 700 + panel->PanelGraphManager->height() + 2);
    panel->show();
    panel->CheckTypeButton(type);
  }
  void Load(const TRecording &r, bool currentData) {
    panel->ShowsCurrentData = [currentData] { return currentData; };
    panel->LoadSeries(r.Dates, r.Loads);
    panel->SetAxisRanges();
    panel->UpdateScrollBars();
  }
  void Paint() { panel->DBChart1->replot(QCustomPlot::rpImmediateRefresh); }
  TProgramSettings settings;
  std::unique_ptr<TPanelGraph> panel;
};

void BM_LoadSeries(benchmark::State &state) {
  const TRecording &r = LargeFile();
  Panel p(0);
  const long before = ResidentKiB();
  for (auto _ : state) p.Load(r, false);
  state.counters["points"] = double(p.panel->Series1->Count());
  state.counters["MiB_resident_growth"] = double(ResidentKiB() - before) / 1024.0;
}
BENCHMARK(BM_LoadSeries)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FirstPaint(benchmark::State &state) {
  Panel p(int(state.range(0)));
  p.Load(LargeFile(), false);
  for (auto _ : state) p.Paint();
  state.SetLabel(state.range(0) == 0 ? "line" : state.range(0) == 1 ? "bars" : "areas");
}
BENCHMARK(BM_FirstPaint)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_RenderToImage(benchmark::State &state) {
  Panel p(int(state.range(0)));
  p.Load(LargeFile(), false);
  for (auto _ : state) {
    QPixmap image = p.panel->DBChart1->toPixmap(1200, 700);
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(BM_RenderToImage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One zoom step of the context menu and the repaint it causes.
void BM_ZoomStep(benchmark::State &state) {
  Panel p(int(state.range(0)));
  p.Load(LargeFile(), false);
  p.Paint();
  int steps = 0;
  for (auto _ : state) {
    p.panel->PopupMenuZoomInClick();
    p.Paint();
    if (++steps % 20 == 0) {
      state.PauseTiming();
      p.panel->UndoZoom();
      p.Paint();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_ZoomStep)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One step of the time scroll bar through a zoomed view of half the file, and its repaint.
void BM_ScrollStep(benchmark::State &state) {
  Panel p(int(state.range(0)));
  p.Load(LargeFile(), false);
  p.Paint();
  const QRect plot = p.panel->DBChart1->axisRect()->rect();
  p.panel->DBChart1->ZoomRect(QRect(plot.left(), plot.top(), plot.width() / 2, plot.height()));
  int position = 0;
  for (auto _ : state) {
    position = (position + 1) % 50;
    p.panel->ScrollBar1->setValue(position);
    p.Paint();
  }
}
BENCHMARK(BM_ScrollStep)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The hint of the point under the mouse, moving along the whole file.
void BM_MouseHint(benchmark::State &state) {
  Panel p(int(state.range(0)));
  p.Load(LargeFile(), false);
  p.Paint();
  const QRect plot = p.panel->DBChart1->axisRect()->rect();
  int x = 0;
  for (auto _ : state) {
    x = (x + 7) % plot.width();
    p.panel->DBChart1MouseMove(QPoint(plot.left() + x, plot.center().y()));
  }
}
BENCHMARK(BM_MouseHint)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A live reading added to a current-data series of a million points: the point, the
// window following it, the scroll bars, and then the repaint it queued.
void BM_AddLivePoint(benchmark::State &state) {
  const bool wholeSeries = state.range(1) != 0;
  Panel p(int(state.range(0)), wholeSeries);
  const TRecording r = RegularRecording(LivePoints, At(2004, 3, 5, 0, 0, 0), 1000);
  p.Load(r, true);
  p.Paint();
  TDateTime next = IncMilliSeconds(r.Dates.back(), 1000);
  for (auto _ : state) {
    p.panel->AddPoint(next, 123.4);
    QCoreApplication::processEvents(); // runs the queued repaint
    next = IncMilliSeconds(next, 1000);
  }
  state.SetLabel(wholeSeries ? "whole series shown" : "three-minute window");
}
BENCHMARK(BM_AddLivePoint)->Args({0, 0})->Args({0, 1})->Args({1, 1})->Args({2, 1})->Unit(benchmark::kMillisecond);

// The same without the repaint: what the live handler itself spends.
void BM_AddLivePointOnly(benchmark::State &state) {
  Panel p(0, false);
  p.Load(RegularRecording(LivePoints, At(2004, 3, 5, 0, 0, 0), 1000), true);
  TDateTime next = At(2004, 3, 20, 0, 0, 0);
  for (auto _ : state) {
    p.panel->AddPoint(next, 123.4);
    next = IncMilliSeconds(next, 1000);
  }
}
BENCHMARK(BM_AddLivePointOnly)->Unit(benchmark::kMicrosecond);

} // namespace
