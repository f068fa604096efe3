/*
 * Turns stretches of a device's memory image into data files. WriteSelectedRecordings picks the
 * ticked rows and hands them one by one to WriteRecording, which walks the memory entries from
 * row.Label, appends records to a TDataFileWriter and closes the file with Finish.
 */
#include "viewer/core/RecordingWriter.h"

#include "viewer/core/DataFile.h"
#include "viewer/core/MemoryImage.h"
#include "viewer/core/MemoryParse.h"

#include <QDir>
#include <algorithm>

namespace viewer {

QString DeviceFolderPath(const QString &dataFolder, std::int32_t deviceNumber) {
  return dataFolder + QStringLiteral("/Прибор №") + QString::number(deviceNumber);
}

QString RecordingFileName(TDateTime begRecord) {
  return FormatDateTime(QStringLiteral("dd-MM-yy hh-mm-ss"), begRecord) + QStringLiteral(".dat");
}

TRecordingWrite WriteRecording(std::span<const std::uint8_t> image, std::int32_t memoryUsed,
                               const TRecordingRow &row, const QString &dataFolder, std::int32_t deviceNumber) {
  const QString folder = DeviceFolderPath(dataFolder, deviceNumber);
  // mkdir makes only the last folder of the path, so a missing data folder gives NoFolder.
  if (!QDir(folder).exists() && !QDir(dataFolder).mkdir(QDir(folder).dirName())) return TRecordingWrite::NoFolder;

  TDataFileWriter file;
  if (!file.Create(folder + '/' + RecordingFileName(row.BegRecord))) return TRecordingWrite::CannotCreate;

  const int limit = UsableMemorySize(memoryUsed, image.size());
  const std::int64_t begin = DateTimeToLinearMSecs(row.BegRecord) + PacketEpochMSecs;
  // Counts value entries only, so a hardware error does not shift the time of later values. With
  // an Interval of 60 and a start at 12:00:00, the third value is dated 12:02:00 even if an error
  // lies before it.
  std::int64_t values = 0;
  for (int pos = std::max(row.Label, 0); pos < limit;) {
    const TMemoryEntry entry = ReadMemoryEntry(image, pos);
    if (entry.kind == TMemoryEntryKind::End) break;
    // The position moves before the kind is tested, so entries that yield no record are stepped
    // over as well.
    pos += entry.size;
    if (entry.kind == TMemoryEntryKind::HardwareError) {
      file.Append(HardwareErrorDate, double(entry.word));
    } else if (entry.kind == TMemoryEntryKind::Value) {
      // Words hold tenths: 253 is written as 25.3.
      const double press = entry.word == OutOfRangeWord ? 0.0 : double(entry.word) / 10.0;
      // Past the record limit nothing is added, but the time moves all the same.
      file.Append(double(ValueTimeMSecs(begin, values, row.Interval)), press);
      ++values;
    }
  }
  return file.Finish(deviceNumber) ? TRecordingWrite::Written : TRecordingWrite::WriteFailed;
}

int WriteSelectedRecordings(std::span<const std::uint8_t> image, std::int32_t memoryUsed,
                            const std::vector<TRecordingRow> &rows, const QString &dataFolder,
                            std::int32_t deviceNumber) {
  std::vector<const TRecordingRow *> ticked;
  for (const TRecordingRow &row : rows)
    if (row.Select) ticked.push_back(&row);
  // Sorts pointers, so the caller's rows keep their order, and rows of equal Number stay in list
  // order. Order matters when two recordings start in the same second: they share a file name, and
  // the later one written replaces the earlier.
  std::stable_sort(ticked.begin(), ticked.end(),
                   [](const TRecordingRow *a, const TRecordingRow *b) { return a->Number < b->Number; });
  int written = 0;
  for (const TRecordingRow *row : ticked)
    if (WriteRecording(image, memoryUsed, *row, dataFolder, deviceNumber) == TRecordingWrite::Written) ++written;
  return written;
}

} // namespace viewer
