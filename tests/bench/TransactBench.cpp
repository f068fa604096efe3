// What one SendRequest costs end to end over a pseudo-terminal: an identify (10-byte
// request, 26-byte answer) and a 264-byte block read (14-byte request, 280-byte
// answer), against a simulator that answers at once and one paced like a 115200-baud
// 8N2 line. wire_ms is what the bytes of request and answer need on that line
// (11 bits a byte); the port component hands received bytes on about every 50 ms,
// which the per-request time shows next to it.
#include "devicelink/core/Link.h"
#include "serial/CommPort.h"
#include "tools/devsim/DeviceSimulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <ctime>
#include <vector>

namespace {
using Bytes = std::vector<std::uint8_t>;

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

TFrameBuffer Request(const Bytes &payload) {
  TFrameBuffer request{};
  request.Length = int(payload.size());
  std::memcpy(request.Data, payload.data(), payload.size());
  return request;
}

void RunRequests(benchmark::State &state, std::uint8_t command, const Bytes &requestData, const Bytes &answerData) {
  const int baud = int(state.range(0));
  QTemporaryDir dir(QDir::tempPath() + "/kalvero-bench-XXXXXX");
  qputenv("SERIALCOMM_DIR", dir.path().toLocal8Bit());
  DeviceSimulator sim(dir.path(), 1, {}, SimOptions{baud});
  if (!answerData.empty()) sim.setEcho(command, answerData);

  TCommPort port;
  port.SetComNumber(1);
  port.SetBaud(115200);
  port.SetStopBits(sb2_0);
  port.SetDataBits(8);
  port.SetOpen(true);
  TDeviceInfo device{};
  std::strcpy(device.PortName, "COM1");
  device.PortBaud = 115200;

  const TFrameBuffer request = Request(AnswerPayload(SimAnswer{command, requestData}, 0));
  TFrameBuffer answer{};
  const double cpuBefore = ProcessCpuSeconds();
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (SendRequest(&port, request, answer, device, 500, false) != lrOk) {
      state.SkipWithError("no answer");
      break;
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    times.push_back(took);
    state.SetIterationTime(took);
  }
  const double cpu = ProcessCpuSeconds() - cpuBefore;
  port.SetOpen(false);
  qunsetenv("SERIALCOMM_DIR");
  if (times.empty()) return;

  std::sort(times.begin(), times.end());
  const double requests = double(times.size());
  const auto frameBytes = std::size_t((device.BytesSent + device.BytesReceived) / requests);
  state.counters["wire_ms"] =
      std::chrono::duration<double, std::milli>(DeviceSimulator::WireTime(frameBytes, 115200)).count();
  state.counters["min_ms"] = times.front() * 1e3;
  state.counters["median_ms"] = times[times.size() / 2] * 1e3;
  state.counters["max_ms"] = times.back() * 1e3;
  state.counters["cpu_ms_per_request"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
}

void BM_SendRequest_Identify(benchmark::State &state) { RunRequests(state, 0x00, {}, {}); }

void BM_SendRequest_Block264(benchmark::State &state) {
  Bytes block(264);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = std::uint8_t(i % 0xB0); // nothing to escape
  RunRequests(state, 0x3F, {0x00, 0x10, 0x08, 0x01}, block);
}

// Arg: the simulator's line rate, 0 for an answer as fast as the pty carries it.
BENCHMARK(BM_SendRequest_Identify)->Arg(0)->Arg(115200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_SendRequest_Block264)->Arg(0)->Arg(115200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
} // namespace
