#pragma once
// "records.cds" in the program's folder: the list of recordings found in device memory,
// kept while the user ticks them and removed afterwards. Nothing but the viewer reads
// it. It begins with the 164-byte RecordsFileHeader, whose 32-bit count at offset 14
// holds the number of rows; the rows follow, each as
//
//   offset  width  field
//   0       4      Number     int32
//   4       2      Select     0 or 1
//   6       8      BegRecord  date-time stamp as in the data files (double)
//   14      8      EndRecord  the same
//   22      4      Interval   int32, 0..65,535
//   26      4      QRec       int32, 0 or more
//   30      4      Label      int32, 0 or more
//   34      2      n          bytes of Comment, 0..500
//   36      n      Comment    Windows-1251
//
// all little-endian. Bytes after the counted rows are not read.

#include "viewer/core/RecordingRow.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace viewer {

constexpr int RecordsFileHeaderSize = 164;
constexpr int RecordsFileCountOffset = 14;
constexpr int RecordsRowFixedSize = 36;

// The header with count 0.
extern const std::array<std::uint8_t, RecordsFileHeaderSize> RecordsFileHeader;

// The file's place: the program's folder + "/records.cds".
QString RecordsFilePath(const QString &programFolder);

// Replaces the file with the header and the rows (count = rows). A comment is cut to
// its 500 characters. False when the file cannot be written whole.
bool WriteRecordsFile(const QString &path, const std::vector<TRecordingRow> &rows);

// Replaces the file with the header alone.
inline bool CreateRecordsFile(const QString &path) { return WriteRecordsFile(path, {}); }

enum class TRecordsFileRead {
  Read,        // every counted row
  CannotOpen,  // missing or unreadable
  BadHeader,   // shorter than the header or other header bytes
  Truncated,   // the file ends inside the counted rows: the rows before are given
  BadRow,      // a row holds what the viewer never writes: the rows before are given
};

// Reads the rows the header counts, trusting nothing: rows stops at the first row
// that is missing, cut short or out of its ranges, and the result names why.
TRecordsFileRead ReadRecordsFile(const QString &path, std::vector<TRecordingRow> &rows);

// Sets the Select field of the row with this Number in place. False when the file
// cannot be read whole, has no such row or cannot be written.
bool SetRecordsFileTick(const QString &path, std::int32_t number, bool select);

} // namespace viewer
