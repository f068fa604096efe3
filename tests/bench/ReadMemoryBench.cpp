// A whole memory read through the memory-reading dialog against a simulated device
// paced like a 115200-baud 8N2 line: 1026 requests (used size, 1024 pages, closing).
//   read_s   the read, click to end
//   wire_s   what the bytes of every request and answer need on the line
//   bound_s  what the port component allows: it hands received bytes on about every
//            50 ms, so each request takes at least that or its line time if longer
//   ratio    read_s / bound_s: our own overhead on top of the bound
// Also: how soon a cancel click ends the page loop, and what serving the windows
// costs per call (the read could do it after every page or after every byte).
#include "devicelink/core/LinkSession.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ProgramFolder.h"
#include "serial/CommPort.h"
#include "tools/devsim/DeviceSimulator.h"
#include "tools/devsim/SimMemory.h"
#include "viewer/core/MemoryImage.h"
#include "viewer/forms/UReadMemory.h"

#include <QApplication>
#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <memory>
#include <numeric>

using namespace viewer;

namespace {
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;
constexpr auto CollectPause = std::chrono::milliseconds(50);

// A ВСК-4М with a demo memory on a simulated line, the port open to it.
struct TBench {
  explicit TBench(int baud) {
    qputenv("SERIALCOMM_DIR", dir.path().toLocal8Bit());
    QDir(dir.path()).mkpath("program/Data");
    SetProgramFolderForTesting(dir.path() + "/program");
    SimDeviceState state;
    state.number = 4711;
    state.memory.images = {DemoMemoryImage(0)};
    sim = std::make_unique<DeviceSimulator>(dir.path(), 1, state, SimOptions{baud});
    InstallMemoryHandlers(*sim);
    port.SetComNumber(1);
    port.SetBaud(115200);
    port.SetStopBits(sb2_0);
    port.SetDataBits(8);
    port.SetOpen(true);
    Link().Port = &port;
    Link().CurrentDevice = TDeviceInfo{};
    Link().CurrentDevice.DeviceKind = 1;
    Link().CurrentDevice.DeviceNumber = 4711;
    Link().CurrentDevice.SubNumbers[0] = 4711;
    for (int k = 1; k < 4; ++k) Link().CurrentDevice.SubNumbers[k] = -1;
    std::strcpy(Link().CurrentDevice.PortName, "COM1");
    Link().CurrentDevice.PortBaud = 115200;
    SetMessageBoxHandler([](const QString &, const QString &, int) { return IDOK; });
    SetModalHandler([](QDialog *) { return int(mrCancel); }); // the list left with nothing ticked
  }
  ~TBench() {
    SetModalHandler({});
    SetMessageBoxHandler({});
    port.SetOpen(false);
    Link().Port = nullptr;
    sim.reset();
    SetProgramFolderForTesting({});
    qunsetenv("SERIALCOMM_DIR");
  }

  QTemporaryDir dir{QDir::tempPath() + "/kalvero-bench-XXXXXX"};
  std::unique_ptr<DeviceSimulator> sim;
  TCommPort port;
};

void BM_FullRead(benchmark::State &state) {
  TBench bench(int(state.range(0)));
  TFReadMemory dialog({&bench.port, bench.dir.path() + "/program/Data", {}});
  dialog.show();
  for (auto _ : state) {
    bench.sim->clearRequests();
    const double bytesBefore = Link().CurrentDevice.BytesSent + Link().CurrentDevice.BytesReceived;
    const auto start = Clock::now();
    dialog.ButtonReadMemory->click();
    const double took = Seconds(Clock::now() - start).count();
    state.SetIterationTime(took);

    const std::size_t requests = bench.sim->requestCount();
    if (requests != 1026) state.SkipWithError("the read did not send 1026 requests");
    const auto bytes = std::size_t(Link().CurrentDevice.BytesSent + Link().CurrentDevice.BytesReceived - bytesBefore);
    const auto wire = DeviceSimulator::WireTime(bytes, 115200);
    const auto perRequest = wire / std::max<std::size_t>(requests, 1);
    const auto bound = std::max<Clock::duration>(CollectPause, perRequest) * requests;
    state.counters["read_s"] = took;
    state.counters["wire_s"] = Seconds(wire).count();
    state.counters["bound_s"] = Seconds(bound).count();
    state.counters["ratio"] = took / Seconds(bound).count();
    state.counters["ms_per_request"] = took * 1e3 / double(requests);
  }
}

// A cancel click at times spread over a page's span; from the click to the closing
// request, which leaves right after the loop ends.
void BM_CancelLatency(benchmark::State &state) {
  TBench bench(int(state.range(0)));
  TFReadMemory dialog({&bench.port, bench.dir.path() + "/program/Data", {}});
  dialog.show();
  std::atomic<Clock::rep> closingAt{0};
  bench.sim->setRequestObserver([&](const SimRequest &request) {
    const auto data = request.data();
    if (request.command() == PageCommand && data.size() >= 2 && (data[0] | data[1] << 8) == ClosingPageNumber)
      closingAt = request.firstByteAt.time_since_epoch().count();
  });
  std::vector<double> latencies;
  int offsetMs = 1000;
  for (auto _ : state) {
    Clock::time_point clickedAt;
    QTimer::singleShot(offsetMs, dialog.ButtonCancel, [&] {
      clickedAt = Clock::now();
      dialog.ButtonCancel->click();
    });
    offsetMs += 13; // lands at a different moment of the page each time
    closingAt = 0;
    dialog.ButtonReadMemory->click();
    const Clock::time_point loopEnd{Clock::duration(closingAt.load())};
    const double latency = std::chrono::duration<double, std::milli>(loopEnd - clickedAt).count();
    latencies.push_back(latency);
    state.SetIterationTime(latency / 1e3);
  }
  std::sort(latencies.begin(), latencies.end());
  state.counters["min_ms"] = latencies.front();
  state.counters["median_ms"] = latencies[latencies.size() / 2];
  state.counters["max_ms"] = latencies.back();
}

// One "process pending messages" with the dialog shown and nothing pending, and what
// it would add to a read if done after each of the 270,336 bytes.
void BM_ProcessMessagesIdle(benchmark::State &state) {
  TFReadMemory dialog({nullptr, QString(), {}});
  dialog.show();
  ProcessMessages();
  std::int64_t calls = 0;
  const auto start = Clock::now();
  for (auto _ : state) {
    ProcessMessages();
    ++calls;
  }
  const double perCall = Seconds(Clock::now() - start).count() / double(std::max<std::int64_t>(calls, 1));
  state.counters["ns_per_call"] = perCall * 1e9;
  state.counters["ms_per_read_if_per_byte"] = perCall * double(MemoryImageSize) * 1e3;
  state.counters["ms_per_read_if_per_page"] = perCall * double(MemoryPageCount) * 1e3;
}

BENCHMARK(BM_FullRead)->Arg(115200)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_CancelLatency)->Arg(115200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);
BENCHMARK(BM_ProcessMessagesIdle)->Unit(benchmark::kMicrosecond);
} // namespace
