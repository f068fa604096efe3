/*
 * Creates, extends, builds and inspects data files made of a header, fixed-size records and an
 * optional trailer. Live data grows through TryAppendDataRecord, which opens the file for each
 * record and works out the end from both the header count and the file size. A whole recording
 * goes through TDataFileWriter, called as Create, then Append, then Finish, which buffers records
 * and leaves the count in the header for last. In both paths the count is written after the
 * records it covers, so an interrupted write never makes the header claim records that were not
 * written.
 */
#include "viewer/core/DataFile.h"

#include <algorithm>
#include <cstring>

namespace viewer {

namespace {
// Days since 1970-01-01 of a proleptic Gregorian date with month 1..12 (any day count).
std::int64_t DaysFromCivil(std::int64_t year, int month, std::int64_t day) {
  // January and February count as months of the year before, which puts the leap day at the very
  // end of the counted year.
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  // Counting from March, (153 * m + 2) / 5 gives the days before month m: 31 for April (m = 1), 61
  // for May (m = 2).
  const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 400 years have 146,097 days. For 1970-01-01 the year becomes 1969, era 4 and dayOfEra 135,080,
  // so 584,388 + 135,080 - 719,468 = 0.
  return era * 146097 + dayOfEra - 719468;
}

constexpr std::int64_t DayNumberOf19700101 = 719'163; // 0001-01-01 is day 1

bool ReadHeader(const TRawFile &file, std::uint8_t *header) {
  return file.ReadExactly(0, header, DataFileHeaderSize) && IsDatePressPacketHeader(header);
}

bool TrailerAt(const TRawFile &file, std::int64_t size) {
  char tag[sizeof DeviceTrailer::Tag];
  // The size test comes first so that the offset can't be negative in a file shorter than a
  // trailer.
  return size >= DeviceTrailer::Size && file.ReadExactly(size - DeviceTrailer::Size, tag, sizeof tag) &&
         std::memcmp(tag, DeviceTrailer::Tag, sizeof tag) == 0;
}

bool WriteCount(TRawFile &file, std::uint32_t count) {
  return file.WriteAt(DataFileCountOffset, &count, sizeof count);
}
} // namespace

double PacketTimeStamp(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  // Months outside 1..12 carry into the year; years beyond a million are no readings
  // and are held there so that the arithmetic cannot overflow.
  const std::int64_t monthIndex = std::int64_t(month) - 1;
  std::int64_t y = std::clamp<std::int64_t>(year, -1'000'000, 1'000'000);
  // Rounds down for negative indexes too: month 0 (index -1) gives -1 year and December, month -12
  // (index -13) gives -2 years and December, month 13 gives +1 year and January.
  y += monthIndex >= 0 ? monthIndex / 12 : -((11 - monthIndex) / 12);
  const int m = int(((monthIndex % 12) + 12) % 12) + 1;
  // The day is added to the first of the month, so it needs no range check and runs on into later
  // or earlier months by itself.
  const std::int64_t dayNumber = DaysFromCivil(y, m, 1) + (std::int64_t(day) - 1) + DayNumberOf19700101;
  const std::int64_t time =
      ((std::int64_t(hour) * 60 + minute) * 60 + second) * 1000 + std::int64_t(millisecond);
  return double(dayNumber * MSecsPerDay + time);
}

double PacketTimeStamp(TDateTime value) {
  const DateTimeParts p = DecodeDateTime(value);
  return PacketTimeStamp(p.year, p.month, p.day, p.hour, p.minute, p.second, p.msec);
}

bool CreateEmptyDataFile(const QString &path) {
  RemoveFileIfExists(path);
  TRawFile file;
  return file.Open(path, TRawFile::CreateTruncate) &&
         file.WriteAt(0, DataFileHeader.data(), DataFileHeader.size());
}

TAppendResult TryAppendDataRecord(const QString &path, double date, double press) {
  TRawFile file;
  std::uint8_t header[DataFileHeaderSize];
  if (!file.Open(path, TRawFile::ReadWrite)) return TAppendResult::CannotOpen;
  if (!ReadHeader(file, header)) return TAppendResult::Refused;
  const std::uint32_t count = PacketCount(header);
  if (count > MaxCountBeforeAppend) return TAppendResult::Full;
  const std::int64_t size = file.Size();
  // The smaller of the counted and the stored whole records. With a count of 5 and 114 bytes, (114
  // - 53) / 18 gives 3 records, so the new one goes to offset 107 over the 7 torn bytes and the
  // count becomes 4.
  const std::int64_t present = std::min<std::int64_t>(count, (size - DataFileHeaderSize) / DataRecordSize);
  const std::int64_t end = DataFileHeaderSize + present * DataRecordSize;
  // Tested before anything is written, because the new record would overwrite the trailer.
  if (size == end + DeviceTrailer::Size && TrailerAt(file, size)) return TAppendResult::Refused; // a saved recording

  // The record goes where it belongs, then the count names it: a write cut short
  // leaves at worst bytes after the counted records, which no reader takes for data.
  // An earlier cut-short write (a count ahead of the records, a torn record) is
  // healed instead of shifting every later record.
  std::uint8_t record[DataRecordSize];
  EncodePacketRecord(date, press, record);
  if (!file.WriteAt(end, record, sizeof record)) return TAppendResult::Refused;
  // Cuts off whatever still lies behind the new record, so the file ends exactly where the new
  // count says.
  if (size > end + DataRecordSize && !file.Truncate(end + DataRecordSize)) return TAppendResult::Refused;
  return WriteCount(file, std::uint32_t(present + 1)) ? TAppendResult::Appended : TAppendResult::Refused;
}

bool TDataFileWriter::Create(const QString &path) {
  file_.Close();
  pending_.clear();
  count_ = 0;
  failed_ = false;
  RemoveFileIfExists(path);
  std::uint8_t header[DataFileHeaderSize];
  if (!file_.Open(path, TRawFile::CreateTruncate) || !file_.WriteAt(0, DataFileHeader.data(), DataFileHeader.size()) ||
      !file_.ReadExactly(0, header, sizeof header)) {
    // Closing makes IsOpen false, so later calls of Append and Finish return false without
    // writing.
    file_.Close();
    return false;
  }
  // Counting goes on from the header as read back from the file.
  count_ = PacketCount(header);
  end_ = DataFileHeaderSize;
  return true;
}

bool TDataFileWriter::Append(double date, double press) {
  if (!file_.IsOpen() || count_ > MaxCountBeforeAppend) return false;
  const std::size_t at = pending_.size();
  pending_.resize(at + DataRecordSize);
  EncodePacketRecord(date, press, pending_.data() + at);
  // Includes records still in the buffer; the header on file keeps its own count until Finish.
  ++count_;
  // Reached at 3641 records of 18 bytes (65,538 bytes). Between flushes Append returns true
  // without having touched the file, so only Finish tells whether the records arrived.
  if (pending_.size() >= 64 * 1024) return Flush();
  return true;
}

bool TDataFileWriter::Flush() {
  if (pending_.empty()) return !failed_;
  // A failure sticks until the next Create. The position still advances and the buffer is still
  // emptied, so later records keep their proper offsets and memory use stays bounded.
  if (!file_.WriteAt(end_, pending_.data(), pending_.size())) failed_ = true;
  end_ += std::int64_t(pending_.size());
  pending_.clear();
  return !failed_;
}

bool TDataFileWriter::Finish(std::int32_t deviceNumber) {
  if (!file_.IsOpen()) return false;
  std::uint8_t trailer[DeviceTrailer::Size];
  std::memcpy(trailer, DeviceTrailer::Tag, sizeof DeviceTrailer::Tag);
  std::memcpy(trailer + sizeof DeviceTrailer::Tag, &deviceNumber, sizeof deviceNumber);
  // The order counts: && stops at the first failure, so the header gets its count only after all
  // records were written, and the trailer comes after both.
  const bool ok = Flush() && WriteCount(file_, count_) && file_.WriteAt(end_, trailer, sizeof trailer);
  file_.Close();
  return ok;
}

bool WriteDeviceTrailer(const QString &path, std::int32_t number) {
  TRawFile file;
  if (!file.Open(path, TRawFile::ReadWrite)) return false;
  const std::int64_t size = file.Size();
  if (size < 0) return false;
  // An existing trailer counts as success even when it names another device.
  if (TrailerAt(file, size)) return true;
  std::uint8_t trailer[DeviceTrailer::Size];
  std::memcpy(trailer, DeviceTrailer::Tag, sizeof DeviceTrailer::Tag);
  std::memcpy(trailer + sizeof DeviceTrailer::Tag, &number, sizeof number);
  return file.WriteAt(size, trailer, sizeof trailer);
}

std::int32_t ReadDeviceTrailer(const QString &path) {
  TRawFile file;
  std::uint8_t trailer[DeviceTrailer::Size];
  // The result 0 can also be the number in a trailer; HasDeviceTrailer tells the two cases apart.
  if (!file.Open(path, TRawFile::ReadOnly)) return 0;
  const std::int64_t size = file.Size();
  if (size < DeviceTrailer::Size || !file.ReadExactly(size - DeviceTrailer::Size, trailer, sizeof trailer) ||
      std::memcmp(trailer, DeviceTrailer::Tag, sizeof DeviceTrailer::Tag) != 0)
    return 0;
  std::int32_t number;
  std::memcpy(&number, trailer + sizeof DeviceTrailer::Tag, sizeof number);
  return number;
}

bool IsDataFile(const QString &path) {
  TRawFile file;
  std::uint8_t header[DataFileHeaderSize];
  return file.Open(path, TRawFile::ReadOnly) && ReadHeader(file, header);
}

bool HasDeviceTrailer(const QString &path) {
  TRawFile file;
  return file.Open(path, TRawFile::ReadOnly) && TrailerAt(file, file.Size());
}

} // namespace viewer
