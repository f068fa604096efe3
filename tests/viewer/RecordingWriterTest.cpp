#include "platform/core/DataSet.h"
#include "tests/support/TempDir.h"
#include "tests/viewer/MemoryFixtures.h"
#include "tools/devsim/SimMemoryImage.h"
#include "viewer/core/DataFile.h"
#include "viewer/core/MemoryParse.h"
#include "viewer/core/RecordingWriter.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace viewer;

namespace {
// The memory of golden/recording-small.dat: a value, a hardware error (time stays), a
// value, the words that carry nothing between out-of-range and zero values, and a
// value above 32767; then the next recording, which the file must not reach.
QByteArray SmallRecordingMemory() {
  return MayHeader() + Hex("7B 00 FB FB 01 02 D2 04 FF FF FC FC 55 55 00 00 AA AA 00 00 E8 FD") +
         Hex("FE FE 07 05 15 13 00 00 0A 00 01 00");
}

QByteArray Golden(const char *name) { return ReadFileBytes(QStringLiteral(VIEWER_GOLDEN_DIR "/") + name); }

QString DataFolderIn(const TempDir &dir) {
  const QString folder = dir.file("Data");
  QDir().mkpath(folder);
  return folder;
}
} // namespace

TEST(RecordingWriter, ASmallRecordingIsWrittenByteForByte) {
  TempDir dir;
  const QString dataFolder = DataFolderIn(dir);
  const QByteArray memory = SmallRecordingMemory();
  const std::vector<std::uint8_t> image = ImageWith(memory);
  const auto rows = ParseMemory(image, std::int32_t(memory.size()));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].QRec, 6);
  EXPECT_EQ(rows[0].Comment, "Аппаратная ошибка! 2-Нулевых значений 1-За пределами значений ");
  EXPECT_EQ(MSecs(rows[0].EndRecord), MSecs(rows[0].BegRecord) + 50'000);

  ASSERT_EQ(WriteRecording(image, std::int32_t(memory.size()), rows[0], dataFolder, 25), TRecordingWrite::Written);
  const QString path = dataFolder + "/Прибор №25/15-05-07 12-34-56.dat";
  const QByteArray golden = Golden("recording-small.dat");
  ASSERT_EQ(golden.size(), 53 + 7 * 18 + 11);
  EXPECT_EQ(ReadFileBytes(path), golden);
  EXPECT_EQ(ReadDeviceTrailer(path), 25);

  // The list and the file agree on the last value's time.
  TClientDataSet data;
  data.SetFileName(path);
  ASSERT_EQ(data.Open(), TDataSetLoad::Loaded);
  EXPECT_EQ(MSecs(data.DateAt(data.RecordCount() - 1)), MSecs(rows[0].EndRecord));
}

TEST(RecordingWriter, AnExistingFileIsReplacedAndTheFolderMadeOnce) {
  TempDir dir;
  const QString dataFolder = DataFolderIn(dir);
  const QByteArray memory = SmallRecordingMemory();
  const auto image = ImageWith(memory);
  const auto rows = ParseMemory(image, std::int32_t(memory.size()));
  const QString path = dataFolder + "/Прибор №25/15-05-07 12-34-56.dat";
  ASSERT_TRUE(WriteFileBytes(path, QByteArray(5000, 'x')));

  EXPECT_EQ(WriteRecording(image, std::int32_t(memory.size()), rows[0], dataFolder, 25), TRecordingWrite::Written);
  EXPECT_EQ(ReadFileBytes(path), Golden("recording-small.dat"));
  EXPECT_EQ(WriteRecording(image, std::int32_t(memory.size()), rows[1], dataFolder, 25), TRecordingWrite::Written);
  EXPECT_EQ(QDir(dataFolder + "/Прибор №25").entryList(QDir::Files).size(), 2);
  EXPECT_TRUE(QFile::exists(dataFolder + "/Прибор №25/15-05-07 13-00-00.dat"));
}

TEST(RecordingWriter, FailuresPassOverTheRecordingAndTheOthersAreWritten) {
  TempDir dir;
  const QString dataFolder = DataFolderIn(dir);
  const QByteArray memory = SmallRecordingMemory();
  const auto image = ImageWith(memory);
  auto rows = ParseMemory(image, std::int32_t(memory.size()));
  ASSERT_EQ(rows.size(), 2u);

  // Only one level is made: without the data folder nothing is written.
  EXPECT_EQ(WriteRecording(image, std::int32_t(memory.size()), rows[0], dir.file("missing"), 25),
            TRecordingWrite::NoFolder);
  EXPECT_FALSE(QDir(dir.file("missing")).exists());

  // A folder in the way of the first file: the second recording is still saved.
  ASSERT_TRUE(QDir().mkpath(dataFolder + "/Прибор №7/15-05-07 12-34-56.dat"));
  for (auto &row : rows) row.Select = true;
  rows.push_back(rows[0]);
  rows.back().Select = false; // unticked rows are not written
  rows.back().BegRecord = Time(2010, 1, 1, 0, 0, 0);
  EXPECT_EQ(WriteSelectedRecordings(image, std::int32_t(memory.size()), rows, dataFolder, 7), 1);
  EXPECT_EQ(QDir(dataFolder + "/Прибор №7").entryList(QDir::Files), QStringList{"15-05-07 13-00-00.dat"});
}

TEST(RecordingWriter, ValueTimesDoNotDriftOverALongRecording) {
  TempDir dir;
  SimMemoryBuilder memory;
  memory.Header(2031, 12, 31, 23, 59, 59, 1);
  for (int n = 0; n < 10'000; ++n) memory.Value(std::uint16_t(n % 700));
  const SimMemoryImage built = memory.Build();
  const auto rows = ParseMemory(built.bytes, built.used);
  ASSERT_EQ(rows.size(), 1u);
  const QString dataFolder = DataFolderIn(dir);
  ASSERT_EQ(WriteRecording(built.bytes, built.used, rows[0], dataFolder, 3), TRecordingWrite::Written);

  const QByteArray file = ReadFileBytes(dataFolder + "/Прибор №3/31-12-31 23-59-59.dat");
  ASSERT_EQ(CountIn(file), 10'000u);
  const double first = PacketTimeStamp(2031, 12, 31, 23, 59, 59, 0);
  for (int n : {0, 1, 4'999, 9'999}) {
    double stamp;
    std::memcpy(&stamp, file.constData() + 53 + 18 * n + 2, 8);
    EXPECT_EQ(stamp, first + n * 1000.0) << n;
  }
  EXPECT_EQ(PacketTimeStamp(rows[0].EndRecord), first + 9'999'000.0);
}

// More values than a file holds: markers take their places too, and the time of the
// values runs on past the limit. The image is larger than a device's, so that it holds
// two million values.
TEST(RecordingWriter, AFileTakesTwoMillionAndOneRecords) {
  TempDir dir;
  constexpr int values = 2'000'005;
  std::vector<std::uint8_t> image(10 + 4 + 2 * std::size_t(values));
  const QByteArray head = MayHeader() + Hex("FB FB 80 00");
  std::memcpy(image.data(), head.constData(), std::size_t(head.size()));
  for (std::size_t k = std::size_t(head.size()); k < image.size(); k += 2) {
    image[k] = 0x2C;
    image[k + 1] = 0x01; // 30.0 kN
  }
  TRecordingRow row;
  row.BegRecord = Time(2007, 5, 15, 12, 34, 56);
  row.Interval = 10;
  row.Label = 10;
  const QString dataFolder = DataFolderIn(dir);
  ASSERT_EQ(WriteRecording(image, std::int32_t(image.size()), row, dataFolder, 1), TRecordingWrite::Written);

  const QByteArray file = ReadFileBytes(dataFolder + "/Прибор №1/15-05-07 12-34-56.dat");
  ASSERT_EQ(file.size(), 53 + 18 * 2'000'001LL + 11);
  EXPECT_EQ(CountIn(file), 2'000'001u);
  EXPECT_EQ(file.mid(53, 18), RecordBytes(HardwareErrorDate, 128.0));
  const double last = PacketTimeStamp(row.BegRecord) + 1'999'999 * 10'000.0;
  EXPECT_EQ(file.mid(53 + 18 * 2'000'000, 18), RecordBytes(last, 30.0));
  EXPECT_EQ(file.right(11), TrailerBytes(1));
}
