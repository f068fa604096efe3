/*
 * Walks the used part of a memory image once, from low to high offset, and makes a row for each
 * recording that has values. Outside a recording it hunts for a header byte by byte; after a valid
 * header it steps entry by entry and counts, until the next header or the end closes the
 * recording. ReadMemoryEntry decides what an entry is and how far to step, DecodeBcdDateTime
 * whether a header's date is real, and ValueTimeMSecs gives the last value's time.
 */
#include "viewer/core/MemoryParse.h"

#include "viewer/core/MemoryImage.h"

namespace viewer {

namespace {
constexpr std::uint8_t HeaderMarkByte = 0xFE;
constexpr std::uint8_t HardwareErrorByte = 0xFB;
constexpr int RecordingHeaderSize = 10;

// A recording header's BCD byte as two decimal digits; -1 when the high digit is no
// digit, the high digit alone when the low one is none.
int HeaderBcdValue(std::uint8_t byte) {
  const int high = byte >> 4;
  const int low = byte & 0x0F;
  if (high > 9) return -1;
  return low > 9 ? high : high * 10 + low;
}

class TImageBytes {
public:
  explicit TImageBytes(std::span<const std::uint8_t> image) : image_(image) {}
  // Past the image the memory reads as erased.
  std::uint8_t operator[](std::int64_t pos) const {
    return pos >= 0 && std::uint64_t(pos) < image_.size() ? image_[std::size_t(pos)] : ErasedByte;
  }
  bool IsPair(std::int64_t pos, std::uint8_t byte) const { return (*this)[pos] == byte && (*this)[pos + 1] == byte; }

private:
  std::span<const std::uint8_t> image_;
};

// Holds the counts of the recording being walked and the rows done so far. The image is only
// viewed, not copied, so it must outlive the parser.
class TMemoryParser {
public:
  TMemoryParser(std::span<const std::uint8_t> image, std::int32_t memoryUsed)
      : image_(image), bytes_(image), limit_(UsableMemorySize(memoryUsed, image.size())) {}

  std::vector<TRecordingRow> Run();

private:
  bool TryStartRecording(int i);
  void AppendRecording();

  std::span<const std::uint8_t> image_;
  TImageBytes bytes_;
  // Bounds where a header or an entry may begin; its later bytes may still come from the image
  // past the used part.
  const int limit_;
  std::vector<TRecordingRow> rows_;

  bool inside_ = false;
  std::int32_t RecordingNumber = 0;
  TDateTime RecordingStart = 0;
  std::uint16_t RecordingInterval = 0;
  std::int32_t ValueCount = 0;
  std::int32_t FirstValueOffset = 0;
  std::int32_t HardwareErrorCount = 0;
  std::int32_t ZeroCount = 0;
  std::int32_t OutOfRangeCount = 0;
};

std::vector<TRecordingRow> TMemoryParser::Run() {
  int i = 0;
  while (i < limit_) {
    if (bytes_.IsPair(i, HeaderMarkByte)) {
      if (inside_) AppendRecording();
      // Cleared before the break below, or the recording just appended would be appended again
      // after the loop.
      inside_ = false;
      // A pair in the last two used bytes has no room for a header: with limit_ 100, i = 98 ends
      // the walk.
      if (i >= limit_ - 2) break;
      if (!TryStartRecording(i)) {
        i += 2;
        continue;
      }
      // The first value is read in the next pass, so that a header at the end of the
      // used memory gets no value from beyond it.
      i += RecordingHeaderSize;
      inside_ = true;
      continue;
    }
    if (inside_) {
      const TMemoryEntry entry = ReadMemoryEntry(image_, i);
      if (entry.kind == TMemoryEntryKind::End) break; // the image ends inside the entry
      i += entry.size;
      if (entry.kind == TMemoryEntryKind::HardwareError) {
        ++HardwareErrorCount;
      } else if (entry.kind == TMemoryEntryKind::Value) {
        if (entry.word == OutOfRangeWord) ++OutOfRangeCount;
        else if (entry.word == 0) ++ZeroCount;
        // Zeros and out-of-range words count as values too, since each takes one interval;
        // hardware errors and empty entries take no time.
        ++ValueCount;
      }
    } else if (bytes_.IsPair(i, HardwareErrorByte)) {
      ++HardwareErrorCount; // counts for the next recording appended
      i += 4;
    } else {
      i += 1;
    }
  }
  if (inside_) AppendRecording();
  // Empties rows_, so Run serves once per parser.
  return std::move(rows_);
}

bool TMemoryParser::TryStartRecording(int i) {
  for (int k = 2; k <= 9; ++k)
    if (bytes_[i + k] == ErasedByte) return false;
  // Pairs are looked for up to byte i + 12, past the 10-byte header, so a header followed at once
  // by another is refused and takes no number.
  for (int k = 2; k <= 11; ++k)
    if (bytes_.IsPair(i + k, HeaderMarkByte)) return false; // FE FE FE FE among them
  std::array<std::uint8_t, 6> bcd;
  for (int k = 0; k < 6; ++k) bcd[std::size_t(k)] = bytes_[i + 2 + k];
  TDateTime start;
  if (!DecodeBcdDateTime(bcd, start)) return false;

  ++RecordingNumber;
  ValueCount = 0;
  FirstValueOffset = i + RecordingHeaderSize;
  RecordingStart = start;
  // Bytes 2C 01 give 0x012C, 300 seconds.
  RecordingInterval = std::uint16_t(bytes_[i + 8] | (bytes_[i + 9] << 8));
  return true;
}

void TMemoryParser::AppendRecording() {
  if (ValueCount > 0) {
    const std::int64_t begin = DateTimeToLinearMSecs(RecordingStart);
    TRecordingRow row;
    row.Number = RecordingNumber;
    row.Label = FirstValueOffset;
    row.QRec = ValueCount;
    row.BegRecord = RecordingStart;
    // Value 0 lies at the start itself, hence the - 1: 3 values 300 s apart end 600,000 ms after
    // it.
    row.EndRecord = LinearMSecsToDateTime(ValueTimeMSecs(begin, ValueCount - 1, RecordingInterval));
    row.Interval = RecordingInterval;
    row.Comment = RecordingComment(HardwareErrorCount, ZeroCount, OutOfRangeCount);
    rows_.push_back(std::move(row));
  }
  // Cleared also when no row was made, so that the counts of an empty recording do not reach the
  // next one.
  HardwareErrorCount = 0;
  ZeroCount = 0;
  OutOfRangeCount = 0;
}
} // namespace

bool DecodeBcdDateTime(const std::array<std::uint8_t, 6> &bytes, TDateTime &out) {
  int part[6];
  for (int k = 0; k < 6; ++k) {
    part[k] = HeaderBcdValue(bytes[std::size_t(k)]);
    if (part[k] < 0) return false;
  }
  DateTimeParts p;
  p.year = 2000 + part[0];
  p.month = part[1];
  p.day = part[2];
  p.hour = part[3];
  p.minute = part[4];
  p.second = part[5];
  p.msec = 0;
  // The month is checked before DaysInMonth gets it. No part can be negative here, so the time
  // needs upper limits only.
  if (p.month < 1 || p.month > 12 || p.day < 1 || p.day > DaysInMonth(p.year, p.month) || p.hour > 23 ||
      p.minute > 59 || p.second > 59)
    return false;
  return TryEncodeDateTime(p, out);
}

TMemoryEntry ReadMemoryEntry(std::span<const std::uint8_t> image, int pos) {
  if (pos < 0 || std::size_t(pos) + 2 > image.size()) return {};
  const std::uint8_t low = image[std::size_t(pos)];
  const std::uint8_t high = image[std::size_t(pos) + 1];
  const std::uint16_t word = std::uint16_t(low | (high << 8));
  if (low == high) {
    switch (low) {
    case HeaderMarkByte:
      return {};
    case HardwareErrorByte:
      if (std::size_t(pos) + 4 > image.size()) return {};
      return {TMemoryEntryKind::HardwareError,
              std::uint16_t(image[std::size_t(pos) + 2] | (image[std::size_t(pos) + 3] << 8)), 4};
    case 0xFF:
    case 0x55:
    case 0xAA:
      return {TMemoryEntryKind::NoValue, word, 2};
    default:
      break;
    }
  }
  return {TMemoryEntryKind::Value, word, 2};
}

std::int64_t ValueTimeMSecs(std::int64_t beginMSecs, std::int64_t n, std::int32_t intervalSeconds) {
  // The product is 64-bit: at an interval of 65,535 s it passes a signed 32-bit int from n = 33
  // on.
  return beginMSecs + n * std::int64_t(intervalSeconds) * 1000;
}

std::vector<TRecordingRow> ParseMemory(std::span<const std::uint8_t> image, std::int32_t memoryUsed) {
  return TMemoryParser(image, memoryUsed).Run();
}

QString RecordingComment(int hardwareErrors, int zeros, int outOfRange) {
  if (hardwareErrors == 0 && zeros == 0 && outOfRange == 0) return QStringLiteral("OK");
  QString text;
  if (hardwareErrors > 0) text += QStringLiteral("Аппаратная ошибка! ");
  if (zeros > 0) text += QString::number(zeros) + QStringLiteral("-Нулевых значений ");
  if (outOfRange > 0) text += QString::number(outOfRange) + QStringLiteral("-За пределами значений ");
  return text;
}

} // namespace viewer
