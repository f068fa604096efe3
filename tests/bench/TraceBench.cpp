// The GUI thread's cost of one trace line, and the log writer's CPU while idle.
#include "devicelink/core/ThDebugPrint.h"
#include "devicelink/core/TraceRing.h"
#include "platform/core/ProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <thread>

namespace {
// Formatting a 280-byte frame and appending the line; the ring is emptied in the loop.
void BM_TraceLineOf280ByteFrame(benchmark::State &state) {
  TFrameBuffer frame{};
  std::fill(frame.Data, frame.Data + 279, 0x11);
  frame.Data[0] = 0xC0;
  frame.Data[279] = 0xC0;
  TTraceRing ring;
  std::string line;
  std::string taken;
  for (auto _ : state) {
    FormatTraceLine("Read  ", &frame, line);
    ring.Append(line.data(), line.size());
    ring.Take(taken);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(line.size()));
}
BENCHMARK(BM_TraceLineOf280ByteFrame);

// CPU time of every thread but the main one, from the scheduler's own figures (ns).
double OtherThreadsCpuSeconds() {
  double total = 0;
  const QString self = QString::number(getpid());
  QDirIterator tasks("/proc/self/task", QDir::Dirs | QDir::NoDotAndDotDot);
  while (tasks.hasNext()) {
    const QString task = tasks.next();
    if (task.endsWith("/" + self)) continue;
    QFile stat(task + "/schedstat");
    if (stat.open(QIODevice::ReadOnly)) total += stat.readAll().split(' ').value(0).toDouble() * 1e-9;
  }
  return total;
}

// The writer thread with nothing to write: its CPU per second of wall time.
void BM_DebugPrintIdle(benchmark::State &state) {
  QTemporaryDir dir(QDir::tempPath() + "/kalvero-bench-XXXXXX");
  SetProgramFolderForTesting(dir.path());
  DebugPrint writer(false, "trace.log");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let it start
  double cpu = 0;
  for (auto _ : state) {
    const double before = OtherThreadsCpuSeconds();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    cpu += OtherThreadsCpuSeconds() - before;
    state.SetIterationTime(1.0);
  }
  state.counters["cpu_us_per_idle_s"] = benchmark::Counter(cpu * 1e6, benchmark::Counter::kAvgIterations);
  SetProgramFolderForTesting(QString());
}
BENCHMARK(BM_DebugPrintIdle)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace
