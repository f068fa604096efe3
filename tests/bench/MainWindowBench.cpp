// The main window: start-up to a shown window with a full data folder next to an
// empty one, and opening the largest recording until table and labels are shown next
// to the data core merely reading that file into a data set.
#include "platform/core/DataSet.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ProgramFolder.h"
#include "serial/CommPort.h"
#include "viewer/core/DataFile.h"
#include "viewer/forms/UMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>

using namespace viewer;

namespace {
const double Start = 63'314'915'696'000.0; // 2007-05-15 12:34:56

// A program folder whose "Data" holds devices × perDevice recordings of 600 readings.
QString ProgramFolderWith(int devices, int perDevice) {
  // Folders are kept until the process ends, so repeated runs of a benchmark reuse one. The key
  // stays unique while perDevice is below 100000: 20 devices with 50 recordings give 2000050.
  static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
  auto &folder = folders[devices * 100000 + perDevice];
  if (!folder) {
    folder = std::make_unique<QTemporaryDir>();
    // Made before the loops, so "Data" exists even with no devices.
    QDir().mkpath(folder->filePath("Data"));
    for (int d = 0; d < devices; ++d) {
      const QString device = folder->filePath(QStringLiteral("Data/Прибор №%1").arg(1000 + d));
      QDir().mkpath(device);
      for (int r = 0; r < perDevice; ++r) {
        TDataFileWriter writer;
        writer.Create(device + QStringLiteral("/15-05-07 %1-00-00.dat").arg(r, 2, 10, QChar('0')));
        // Recording r starts r hours after Start and spans ten minutes, so the recordings of one
        // device do not overlap in time.
        for (int i = 0; i < 600; ++i) writer.Append(Start + r * 3'600'000.0 + i * 1000.0, i / 10.0);
        writer.Finish(1000 + d);
      }
    }
  }
  return folder->path();
}

// Times construction, showing and the first round of messages. The data folder is built before the
// loop, and the one port serves every window in turn and outlives them.
void StartUp(benchmark::State &state, int devices, int perDevice) {
  SetProgramFolderForTesting(ProgramFolderWith(devices, perDevice));
  TCommPort port(nullptr);
  for (auto _ : state) {
    auto window = std::make_unique<TFMain>(port);
    window->show();
    ProcessMessages();
    // Destroying the window is not part of start-up. The messages it leaves are handled here as
    // well, or they would be charged to the next window.
    state.PauseTiming();
    window.reset();
    ProcessMessages();
    state.ResumeTiming();
  }
  state.counters["recordings"] = devices * perDevice;
  // The override is global to the process, so it is taken back before another benchmark runs.
  SetProgramFolderForTesting({});
}

void BM_StartUpEmptyData(benchmark::State &state) { StartUp(state, 0, 0); }
BENCHMARK(BM_StartUpEmptyData)->Unit(benchmark::kMillisecond);

void BM_StartUp1000Recordings(benchmark::State &state) { StartUp(state, 20, 50); }
BENCHMARK(BM_StartUp1000Recordings)->Unit(benchmark::kMillisecond);

// Fills a recording up to MaxDataRecords, one reading a second with values cycling from 0.0 to
// 499.9. Both benchmarks below share the file; the first caller pays for writing it, before its
// timed loop.
QString LargestRecording() {
  static QTemporaryDir dir;
  const QString path = dir.filePath("largest.dat");
  if (!QFile::exists(path)) {
    TDataFileWriter writer;
    writer.Create(path);
    for (std::uint32_t i = 0; i < MaxDataRecords; ++i) writer.Append(Start + i * 1000.0, (i % 5000) / 10.0);
    writer.Finish(25);
  }
  return path;
}

// The baseline for the window benchmark below: a new data set each time, with no table or labels
// attached.
void BM_DataCoreReadsLargestRecording(benchmark::State &state) {
  const QString path = LargestRecording();
  for (auto _ : state) {
    TClientDataSet data;
    data.SetFileName(path);
    if (data.Open() != TDataSetLoad::Loaded) state.SkipWithError("not loaded");
    benchmark::DoNotOptimize(data.RecordCount());
  }
}
BENCHMARK(BM_DataCoreReadsLargestRecording)->Unit(benchmark::kMillisecond);

void BM_WindowOpensLargestRecording(benchmark::State &state) {
  const QString path = LargestRecording();
  QTemporaryDir program;
  SetProgramFolderForTesting(program.path());
  TCommPort port(nullptr);
  TFMain window(port);
  window.resize(1000, 640);
  window.show();
  // The window's own first painting is finished here, so the first iteration does not include it.
  ProcessMessages();
  for (auto _ : state) {
    if (!window.OpenDataFile(path)) state.SkipWithError("not opened");
    ProcessMessages(); // table and labels painted
    state.PauseTiming();
    // Must be read before the data set is closed below.
    state.counters["rows"] = window.ClientDataSetOpenData.RecordCount();
    // Back to no open recording, untimed, so that each iteration opens the file from the same
    // state.
    window.MenuFileCloseClick();
    window.ClientDataSetOpenData.Close();
    ProcessMessages();
    state.ResumeTiming();
  }
  SetProgramFolderForTesting({});
}
BENCHMARK(BM_WindowOpensLargestRecording)->Unit(benchmark::kMillisecond);
} // namespace
