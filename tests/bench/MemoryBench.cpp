// Cutting a full memory image into recordings, and saving the longest recording a
// memory can hold (one header and 135,163 values).
#include "tools/devsim/SimMemoryImage.h"
#include "viewer/core/MemoryImage.h"
#include "viewer/core/MemoryParse.h"
#include "viewer/core/RecordingWriter.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace viewer;

namespace {
// Recordings of 200 values each, with the usual problems, to the end of the memory.
SimMemoryImage ManyRecordings() {
  // The loop goes on only while a 10-byte header and 210 words still fit, 430 bytes. That is a
  // little more than the 200 values, marker and extra word written per round, so the last
  // recording is not cut short.
  SimMemoryBuilder memory;
  for (int r = 0; memory.Position() + 10 + 2 * 210 < MemoryImageSize; ++r) {
    // The remainders keep each field valid however many recordings fit: r = 30 gives 3 May,
    // 06:30:00.
    memory.Header(2007, 5, 1 + r % 28, r % 24, r % 60, 0, 10);
    for (int n = 0; n < 200; ++n) {
      if (n == 50) memory.Marker(0x0001);
      if (n == 60) memory.Word(0xFFFF);
      // Every seventh value is zero, starting with the first; the others run from 101 to 299.
      memory.Value(std::uint16_t(n % 7 == 0 ? 0 : 100 + n));
    }
  }
  return memory.Build();
}

// A single header, then values up to the very end of the memory.
SimMemoryImage OneLongRecording() {
  SimMemoryBuilder memory;
  memory.Header(2007, 5, 15, 12, 34, 56, 1);
  while (memory.Position() < MemoryImageSize) memory.Value(std::uint16_t(memory.Position() % 3000));
  return memory.Build();
}

void BM_ParseFullMemory(benchmark::State &state) {
  const SimMemoryImage image = ManyRecordings();
  std::size_t rows = 0;
  for (auto _ : state) {
    const auto parsed = ParseMemory(image.bytes, image.used);
    rows = parsed.size();
    benchmark::DoNotOptimize(parsed.data());
  }
  state.counters["recordings"] = double(rows);
  // Throughput counts the used bytes of the image, once per iteration.
  state.SetBytesProcessed(std::int64_t(state.iterations()) * image.used);
}
BENCHMARK(BM_ParseFullMemory)->Unit(benchmark::kMillisecond);

void BM_WriteLongestRecording(benchmark::State &state) {
  QTemporaryDir dir;
  const SimMemoryImage image = OneLongRecording();
  // Parsed once outside the loop, so only the writing is timed; at(0) throws if no recording was
  // found.
  const auto rows = ParseMemory(image.bytes, image.used);
  for (auto _ : state) WriteRecording(image.bytes, image.used, rows.at(0), dir.path(), 25);
  state.counters["values"] = double(rows.at(0).QRec);
}
BENCHMARK(BM_WriteLongestRecording)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
