/*
 * Stores the list of recordings as a packet file: the fixed header with the row count filled in,
 * then one row of variable length per recording. EncodeRow and DecodeRowFields hold the same row
 * layout from two sides and must change together. ReadRecordsFile and SetRecordsFileTick both read
 * through ScanRows; the second also collects the row offsets, so that it can overwrite one tick in
 * place.
 */
#include "viewer/core/RecordsFile.h"

#include "platform/core/Cp1251.h"
#include "platform/core/DataPacket.h"
#include "platform/core/RawFile.h"

#include <cstring>

namespace viewer {

// Field descriptors: name length, name, width, type, attributes, property count (and
// the properties), as the data packets of the class library lay them out.
const std::array<std::uint8_t, RecordsFileHeaderSize> RecordsFileHeader = {
    0x96, 0x19, 0xE0, 0xBD,                                // packet signature
    0x01, 0x00, 0x00, 0x00,                                // 1
    0x18, 0x00, 0x00, 0x00,                                // 24: the field descriptors start here
    0x08, 0x00,                                            // eight fields
    0x00, 0x00, 0x00, 0x00,                                // row count
    0x03, 0x00, 0x00, 0x00,                                // 3
    0xA4, 0x00,                                            // header length 164
    0x06, 'N', 'u', 'm', 'b', 'e', 'r', 0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x06, 'S', 'e', 'l', 'e', 'c', 't', 0x02, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x09, 'B', 'e', 'g', 'R', 'e', 'c', 'o', 'r', 'd', 0x08, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x09, 'E', 'n', 'd', 'R', 'e', 'c', 'o', 'r', 'd', 0x08, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x08, 'I', 'n', 't', 'e', 'r', 'v', 'a', 'l', 0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x04, 'Q', 'R', 'e', 'c', 0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x05, 'L', 'a', 'b', 'e', 'l', 0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x07, 'C', 'o', 'm', 'm', 'e', 'n', 't', 0x02, 0x00, 0x4A, 0x00, 0x00, 0x00, 0x01, 0x00,
    0x05, 'W', 'I', 'D', 'T', 'H', 0x02, 0x00, 0x02, 0x00, 0xF4, 0x01, // Comment holds 500 characters
    0x00, 0x00,                                            // no data-set properties
};

namespace {
// Select follows the four bytes of Number. DecodeRowFields reads it here and SetRecordsFileTick
// writes it here.
constexpr int SelectOffset = 4;

// Appends the value's bytes as they lie in memory, without padding, so the order of the calls is
// the layout of the file.
template <typename T> void Put(std::vector<std::uint8_t> &out, T value) {
  const auto at = out.size();
  out.resize(at + sizeof value);
  std::memcpy(out.data() + at, &value, sizeof value);
}

// Copies the bytes out because fields of a packed row, such as the double at offset 6, need not be
// aligned. The caller makes sure that the bytes are there.
template <typename T> T Get(const std::uint8_t *bytes, int offset) {
  T value;
  std::memcpy(&value, bytes + offset, sizeof value);
  return value;
}

// Appends 36 fixed bytes and then the comment without a terminator, so a row with the comment "OK"
// takes 38 bytes.
void EncodeRow(const TRecordingRow &row, std::vector<std::uint8_t> &out) {
  QByteArray comment = ToCp1251(row.Comment.left(MaxCommentLength));
  // The first cut counts characters, this one bytes. It holds the stored length to the limit that
  // DecodeRowFields accepts, whatever the conversion yields.
  comment.truncate(MaxCommentLength);
  Put<std::int32_t>(out, row.Number);
  // The named type sets the width: the expression is an int, which would otherwise take four bytes
  // and shift every later field.
  Put<std::uint16_t>(out, row.Select ? 1 : 0);
  Put<double>(out, DateTimeToPacketStamp(row.BegRecord));
  Put<double>(out, DateTimeToPacketStamp(row.EndRecord));
  Put<std::int32_t>(out, row.Interval);
  Put<std::int32_t>(out, row.QRec);
  Put<std::int32_t>(out, row.Label);
  Put<std::uint16_t>(out, std::uint16_t(comment.size()));
  out.insert(out.end(), comment.begin(), comment.end());
}

// Returns false and leaves out untouched when the stamp cannot be converted.
bool StampToDateTime(double stamp, TDateTime &out) {
  std::int64_t msecs;
  if (!PacketStampToMSecs(stamp, msecs)) return false;
  out = LinearMSecsToDateTime(msecs);
  return true;
}

// The fixed part of one row; false when a field is out of its range.
bool DecodeRowFields(const std::uint8_t *fixed, TRecordingRow &row, int &commentBytes) {
  // Fields are stored before they are checked, so after a false result row may be partly filled
  // and must not be used. The offsets follow the order in EncodeRow: Number 0, Select 4, the
  // stamps 6 and 14, Interval 22, QRec 26, Label 30, comment length 34.
  row.Number = Get<std::int32_t>(fixed, 0);
  const std::uint16_t select = Get<std::uint16_t>(fixed, SelectOffset);
  row.Interval = Get<std::int32_t>(fixed, 22);
  row.QRec = Get<std::int32_t>(fixed, 26);
  row.Label = Get<std::int32_t>(fixed, 30);
  commentBytes = Get<std::uint16_t>(fixed, 34);
  row.Select = select == 1;
  // The limit on commentBytes also protects the comment buffer in ScanRows, which holds
  // MaxCommentLength bytes: 500 passes, 501 makes the row bad.
  return select <= 1 && StampToDateTime(Get<double>(fixed, 6), row.BegRecord) &&
         StampToDateTime(Get<double>(fixed, 14), row.EndRecord) && row.Interval >= 0 && row.Interval <= 0xFFFF &&
         row.QRec >= 0 && row.Label >= 0 && commentBytes <= MaxCommentLength;
}

// Reads the rows, and the file offset of each, as ReadRecordsFile describes.
TRecordsFileRead ScanRows(const TRawFile &file, std::vector<TRecordingRow> &rows, std::vector<std::int64_t> *offsets) {
  // Rows read before a failure stay in the vector: if the third of five rows is cut short, the
  // result is Truncated and two rows remain. Callers must look at the result, not only at the
  // rows.
  rows.clear();
  std::uint8_t header[RecordsFileHeaderSize];
  if (!file.ReadExactly(0, header, sizeof header)) return TRecordsFileRead::BadHeader;
  const std::uint32_t count = Get<std::uint32_t>(header, RecordsFileCountOffset);
  // The count is the one part of the header that varies. With it zeroed in this copy, the rest can
  // be compared with RecordsFileHeader in one step.
  std::memset(header + RecordsFileCountOffset, 0, sizeof count);
  if (std::memcmp(header, RecordsFileHeader.data(), sizeof header) != 0) return TRecordsFileRead::BadHeader;

  std::int64_t at = RecordsFileHeaderSize;
  std::uint8_t fixed[RecordsRowFixedSize];
  char comment[MaxCommentLength];
  // The count comes from the file, so no memory is reserved from it. A count larger than the rows
  // present ends in Truncated, and bytes after the last counted row are not looked at.
  for (std::uint32_t k = 0; k < count; ++k) {
    if (!file.ReadExactly(at, fixed, sizeof fixed)) return TRecordsFileRead::Truncated;
    TRecordingRow row;
    int commentBytes = 0;
    if (!DecodeRowFields(fixed, row, commentBytes)) return TRecordsFileRead::BadRow;
    if (!file.ReadExactly(at + RecordsRowFixedSize, comment, std::size_t(commentBytes)))
      return TRecordsFileRead::Truncated;
    row.Comment = FromCp1251(QByteArray(comment, commentBytes));
    // Pushed together with the row, so offsets[k] is where rows[k] starts.
    if (offsets) offsets->push_back(at);
    rows.push_back(std::move(row));
    // The comment's length decides where the next row begins, so a row can be found only by
    // walking through those before it.
    at += RecordsRowFixedSize + commentBytes;
  }
  return TRecordsFileRead::Read;
}
} // namespace

QString RecordsFilePath(const QString &programFolder) { return programFolder + QStringLiteral("/records.cds"); }

bool WriteRecordsFile(const QString &path, const std::vector<TRecordingRow> &rows) {
  // Works on a copy, so the shared header keeps its zero count for the comparison in ScanRows.
  std::vector<std::uint8_t> bytes(RecordsFileHeader.begin(), RecordsFileHeader.end());
  const std::uint32_t count = std::uint32_t(rows.size());
  std::memcpy(bytes.data() + RecordsFileCountOffset, &count, sizeof count);
  for (const TRecordingRow &row : rows) EncodeRow(row, bytes);

  RemoveFileIfExists(path);
  TRawFile file;
  // The whole file is built in memory and goes out in one write; true means that both opening and
  // writing succeeded.
  return file.Open(path, TRawFile::CreateTruncate) && file.WriteAt(0, bytes.data(), bytes.size());
}

TRecordsFileRead ReadRecordsFile(const QString &path, std::vector<TRecordingRow> &rows) {
  // Cleared before the file is opened, so that CannotOpen also leaves no old rows behind.
  rows.clear();
  TRawFile file;
  if (!file.Open(path, TRawFile::ReadOnly)) return TRecordsFileRead::CannotOpen;
  return ScanRows(file, rows, nullptr);
}

bool SetRecordsFileTick(const QString &path, std::int32_t number, bool select) {
  TRawFile file;
  std::vector<TRecordingRow> rows;
  std::vector<std::int64_t> offsets;
  // The whole list must read without error before a byte is changed; one bad row anywhere refuses
  // the tick.
  if (!file.Open(path, TRawFile::ReadWrite) || ScanRows(file, rows, &offsets) != TRecordsFileRead::Read) return false;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    // Only the first row with this number is changed. If none has it, the result is false and the
    // file stays as it was.
    if (rows[k].Number != number) continue;
    const std::uint16_t value = select ? 1 : 0;
    // Overwrites two bytes in place, so no row changes its length or position.
    return file.WriteAt(offsets[k] + SelectOffset, &value, sizeof value);
  }
  return false;
}

} // namespace viewer
