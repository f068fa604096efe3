// One stored live reading in the main window: the receive handler's work for a complete
// frame (collecting its bytes, decoding, appending to "cur.dat", bringing the current
// data up to date, plotting, labels), with "cur.dat" already holding 1,000 and
// 1,000,000 readings. A second pair adds the painting that follows each reading.
#include "devicelink/core/LinkSession.h"
#include "devicelink/frame/Frame.h"
#include "platform/core/DataPacket.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ProgramFolder.h"
#include "serial/CommPort.h"
#include "viewer/core/DataFile.h"
#include "viewer/forms/UMain.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <unistd.h>
#include <vector>

using namespace viewer;

namespace {
constexpr int Readings = 2000; // per run: the file grows by this much at most
const TDateTime First = 40179.5; // 2010-01-01 12:00:00

std::uint8_t Bcd(int value) { return std::uint8_t(value / 10 << 4 | value % 10); }

// The wire frame of a reading taken `second` seconds after First.
std::vector<std::uint8_t> ReadingFrame(std::int64_t second, std::int16_t load) {
  const DateTimeParts p = DecodeDateTime(IncMilliSeconds(First, second * 1000));
  TFrameBuffer payload{}, frame{};
  const std::uint8_t data[8] = {Bcd(p.year % 100), Bcd(p.month), Bcd(p.day), Bcd(p.hour), Bcd(p.minute),
                                Bcd(p.second), std::uint8_t(load), std::uint8_t(load >> 8)};
  payload.Data[0] = 0x0A;
  payload.Data[1] = 0xD2; // device 1234
  payload.Data[2] = 0x04;
  payload.Data[4] = sizeof data;
  std::copy(std::begin(data), std::end(data), payload.Data + 6);
  payload.Length = 6 + int(sizeof data);
  EncodeFrame(payload, frame);
  return {frame.Data, frame.Data + frame.Length};
}

// "cur.dat" with n readings a second apart, the last one a second before First.
void WriteCurrentData(const QString &path, int n) {
  std::vector<std::uint8_t> bytes(DatePressPacketHeader.begin(), DatePressPacketHeader.end());
  const std::uint32_t count = std::uint32_t(n);
  std::copy_n(reinterpret_cast<const std::uint8_t *>(&count), 4, bytes.begin() + PacketCountOffset);
  bytes.resize(PacketHeaderSize + std::size_t(n) * PacketRecordSize);
  const double last = PacketTimeStamp(First) - 1000.0;
  for (int i = 0; i < n; ++i)
    EncodePacketRecord(last - double(n - 1 - i) * 1000.0, (i % 500) / 10.0,
                       bytes.data() + PacketHeaderSize + std::size_t(i) * PacketRecordSize);
  QFile file(path);
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
  // On disk before the clock starts: the write-back of 18 MB would otherwise slow the
  // appends it overlaps.
  file.flush();
  ::fsync(file.handle());
}

void StoredReading(benchmark::State &state, bool painted) {
  const int held = int(state.range(0));
  QTemporaryDir program;
  SetProgramFolderForTesting(program.path());
  std::vector<std::vector<std::uint8_t>> frames;
  for (int i = 0; i < Readings; ++i) frames.push_back(ReadingFrame(i, std::int16_t(100 + i % 300)));
  {
    TCommPort port(nullptr);
    TFMain window(port);
    window.resize(1000, 640);
    window.show();
    WriteCurrentData(window.CurDataPath, held);
    window.ClientDataSetCurData.Close();
    window.ClientDataSetCurData.Open();
    window.LoadSeries();
    window.SetAxisRanges();
    ProcessMessages();
    Link().DeviceConnected = true;
    Link().CurrentDevice.DeviceKind = 1;
    Link().CurrentDevice.DeviceNumber = 1234;

    std::size_t next = 0;
    for (auto _ : state) {
      for (std::uint8_t byte : frames[next]) window.TakeLiveByte(byte);
      if (painted) ProcessMessages();
      ++next;
    }
    if (window.ClientDataSetCurData.RecordCount() != held + int(next)) state.SkipWithError("a reading was not stored");
    state.counters["held"] = held;
    Link().DeviceConnected = false;
    Link().CurrentDevice = TDeviceInfo{};
  }
  SetProgramFolderForTesting({});
}

void BM_StoredReading(benchmark::State &state) { StoredReading(state, false); }
BENCHMARK(BM_StoredReading)->Arg(1'000)->Arg(1'000'000)->Iterations(Readings)->Unit(benchmark::kMicrosecond);

void BM_StoredReadingPainted(benchmark::State &state) { StoredReading(state, true); }
BENCHMARK(BM_StoredReadingPainted)->Arg(1'000)->Arg(1'000'000)->Iterations(Readings)->Unit(benchmark::kMicrosecond);
} // namespace
