// How closely the simulator's pacing follows a 115200-baud 8N2 line, and what pacing
// costs in CPU (the simulator's thread, and the whole process with the reader): one
// 12-byte request and its 280-byte answer per iteration.
#include "tests/devsim/SimTestSupport.h"
#include "tests/devsim/SlaveLine.h"
#include "tools/devsim/DeviceSimulator.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {
// This clock adds up the CPU time of all threads in the process, so the figure covers the
// simulator's thread and the reading side together.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_PacedAnswer280Bytes(benchmark::State &state) {
  const int baud = int(state.range(0));
  QTemporaryDir dir(QDir::tempPath() + "/kalvero-bench-XXXXXX");
  DeviceSimulator sim(dir.path(), 1, {}, SimOptions{baud});
  // The 270 data bytes and 10 bytes of framing make the 280-byte answer; the request below has 2
  // data bytes and the same framing, hence 12.
  sim.setEcho(0x1F, Bytes(270, 0x11));
  SlaveLine line(sim.linkPath());
  const Bytes request = RequestFrame(0x1F, 1, {0x00, 0x00});
  // Request and answer are counted together, as the clock below starts before the request is
  // written: 292 bytes of 11 bits at 115200 baud take about 27.9 ms.
  const double ideal = std::chrono::duration<double>(DeviceSimulator::WireTime(request.size() + 280, baud)).count();

  double worst = 0;
  const double cpuBefore = ProcessCpuSeconds();
  const auto simCpuBefore = sim.threadCpuTime();
  for (auto _ : state) {
    const auto sent = SlaveLine::Clock::now();
    line.write(request);
    if (line.read(280).size() != 280) {
      state.SkipWithError("answer incomplete");
      // Leaving here keeps the incomplete answer out of the times and of the worst case.
      break;
    }
    const double took = std::chrono::duration<double>(line.lastByteAt() - sent).count();
    // Starting from 0, this keeps only lateness: an answer quicker than the ideal leaves it
    // unchanged.
    worst = std::max(worst, took - ideal);
    state.SetIterationTime(took);
  }
  const double cpu = ProcessCpuSeconds() - cpuBefore;
  const double simCpu = std::chrono::duration<double>(sim.threadCpuTime() - simCpuBefore).count();
  state.counters["ideal_ms"] = ideal * 1e3;
  state.counters["worst_late_us"] = worst * 1e6;
  // kAvgIterations divides the total by the number of iterations, giving the cost of one answer.
  state.counters["cpu_ms_per_answer"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["sim_cpu_ms_per_answer"] = benchmark::Counter(simCpu * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PacedAnswer280Bytes)->Arg(115200)->Arg(9600)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
} // namespace
