// Opening the largest data file a recording can make, next to merely reading and
// converting its bytes; one live reading appended to "cur.dat" with the data set's
// reload, for files of growing size; and the rows a plug-in call hands over.
#include "platform/core/DataSet.h"
#include "platform/core/DataSetModel.h"
#include "viewer/core/DataFile.h"
#include "viewer/core/PluginBlocks.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

using namespace viewer;

namespace {
const double Start = 63'314'915'696'000.0; // 2007-05-15 12:34:56

QTemporaryDir &Folder() {
  static QTemporaryDir dir;
  return dir;
}

// A file of n records one second apart, built once per size.
QString FileOf(int n) {
  const QString path = Folder().filePath(QStringLiteral("bench-%1.dat").arg(n));
  if (!QFile::exists(path)) {
    TDataFileWriter writer;
    writer.Create(path);
    for (int i = 0; i < n; ++i) writer.Append(Start + i * 1000.0, (i % 5000) / 10.0);
    writer.Finish(25);
  }
  return path;
}

void BM_ReadAndConvertBytes(benchmark::State &state) {
  const QString path = FileOf(int(MaxDataRecords));
  std::vector<std::uint8_t> chunk(8192 * PacketRecordSize);
  std::vector<std::pair<TDateTime, double>> values;
  for (auto _ : state) {
    std::FILE *f = std::fopen(QFile::encodeName(path).constData(), "rb");
    std::uint8_t header[PacketHeaderSize];
    if (std::fread(header, 1, sizeof header, f) != sizeof header) state.SkipWithError("short file");
    values.clear();
    values.reserve(PacketCount(header));
    for (std::size_t got; (got = std::fread(chunk.data(), PacketRecordSize, 8192, f)) > 0;)
      for (std::size_t i = 0; i < got && values.size() < PacketCount(header); ++i) {
        const std::uint8_t *record = chunk.data() + i * PacketRecordSize;
        values.emplace_back(
            LinearMSecsToDateTime(std::llround(PacketRecordStamp(record)) - PacketEpochMSecs),
            PacketRecordPress(record));
      }
    std::fclose(f);
    benchmark::DoNotOptimize(values.data());
  }
  state.counters["records"] = double(values.size());
}
BENCHMARK(BM_ReadAndConvertBytes)->Unit(benchmark::kMillisecond);

void BM_OpenDataSet(benchmark::State &state) {
  const QString path = FileOf(int(MaxDataRecords));
  const auto order = state.range(0) ? TDataSetOrder::ByDate : TDataSetOrder::FileOrder;
  for (auto _ : state) {
    TClientDataSet data;
    data.SetFileName(path);
    data.SetOrder(order);
    if (data.Open() != TDataSetLoad::Loaded) state.SkipWithError("not loaded");
    const TDataSetModel &model = *data.Model();
    benchmark::DoNotOptimize(model.data(model.index(model.rowCount() - 1, 0), Qt::EditRole));
  }
  state.SetLabel(order == TDataSetOrder::ByDate ? "by Date" : "file order");
}
BENCHMARK(BM_OpenDataSet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The live handler's step: one record appended, then the data set brought up to date.
void AppendAndReload(benchmark::State &state, bool incremental) {
  const QString path = Folder().filePath("cur.dat");
  QFile::remove(path);
  QFile::copy(FileOf(int(state.range(0))), path);
  TClientDataSet data;
  data.SetFileName(path);
  data.SetOrder(TDataSetOrder::ByDate);
  data.Open();
  double stamp = Start + state.range(0) * 1000.0;
  for (auto _ : state) {
    AppendDataRecord(path, stamp, 12.5);
    stamp += 1000.0;
    if (incremental) {
      data.Reload();
    } else { // what reopening the whole file would cost
      const int recNo = data.RecNo();
      data.Open();
      data.SetRecNo(recNo);
    }
  }
  state.counters["records"] = double(data.RecordCount());
}

void BM_AppendAndReload(benchmark::State &state) { AppendAndReload(state, true); }
BENCHMARK(BM_AppendAndReload)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

void BM_AppendAndFullReopen(benchmark::State &state) { AppendAndReload(state, false); }
BENCHMARK(BM_AppendAndFullReopen)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// The copy of the shown rows a click on a plug-in with data makes, for the largest file
// in Date order.
void BM_PluginShownRecords(benchmark::State &state) {
  TClientDataSet data;
  data.SetFileName(FileOf(int(MaxDataRecords)));
  data.SetOrder(TDataSetOrder::ByDate);
  if (data.Open() != TDataSetLoad::Loaded) state.SkipWithError("not loaded");
  for (auto _ : state) {
    const std::vector<TPlgRecord> records = ShownRecords(data);
    benchmark::DoNotOptimize(records.data());
  }
  state.counters["records"] = double(data.RecordCount());
}
BENCHMARK(BM_PluginShownRecords)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
