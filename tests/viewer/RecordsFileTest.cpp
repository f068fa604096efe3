/*
 * Pins down the file that stores the table of recordings, both byte by byte and by round trip.
 * SampleRows supplies the rows that WriteRecordsFile puts on disk; the tests then look at the raw
 * bytes, read the rows back with ReadRecordsFile, or change a tick in place with
 * SetRecordsFileTick. RowOffset walks the variable-length rows so that damage can be planted at a
 * known field. Each test works in its own TempDir, and the row damage cases are cut or patched
 * from one good file.
 */
#include "tests/support/TempDir.h"
#include "tests/viewer/DataFileBytes.h"
#include "tests/viewer/MemoryFixtures.h"
#include "viewer/core/DataFile.h"
#include "viewer/core/RecordsFile.h"

#include <gtest/gtest.h>

using namespace viewer;

namespace {
// Rows numbered 1, 3 and 4 with comments of 62, 2 and MaxCommentLength characters, so a test can
// tell a row's number from its position and meets rows of different sizes. The later rows start as
// copies of the first and differ just in what is set on them.
std::vector<TRecordingRow> SampleRows() {
  TRecordingRow first;
  first.Number = 1;
  first.BegRecord = Time(2007, 5, 15, 12, 34, 56);
  first.EndRecord = Time(2007, 5, 15, 12, 35, 46);
  first.Interval = 10;
  first.QRec = 6;
  first.Label = 10;
  first.Comment = "Аппаратная ошибка! 2-Нулевых значений 1-За пределами значений ";
  TRecordingRow second = first;
  second.Number = 3; // numbers may skip
  second.Select = true;
  // The largest interval the reader accepts; the damage test shows that 65,536 is refused.
  second.Interval = 65'535;
  second.QRec = 135'163;
  second.Label = 270'336 - 2;
  second.EndRecord = Time(2099, 12, 31, 23, 59, 59);
  second.Comment = "OK";
  TRecordingRow third = first;
  third.Number = 4;
  third.Comment = QString(MaxCommentLength, QChar(u'ж'));
  return {first, second, third};
}

// The offset of row k's fixed part, for files written from SampleRows.
qsizetype RowOffset(const QByteArray &file, int k) {
  // With the sample rows, k = 1 gives 164 + 36 + 62 = 262 and k = 2 gives 262 + 36 + 2 = 300. k
  // must not pass the number of rows, since the walk has no end check of its own.
  qsizetype at = RecordsFileHeaderSize;
  for (int i = 0; i < k; ++i) {
    std::uint16_t comment;
    // The comment's length is the last two bytes of the 36-byte fixed part. It is copied out
    // because a comment of odd length would leave the next row at an odd offset.
    std::memcpy(&comment, file.constData() + at + 34, 2);
    at += RecordsRowFixedSize + comment;
  }
  return at;
}
} // namespace

TEST(RecordsFile, ANewFileIsTheHeaderAlone) {
  TempDir dir;
  const QString path = RecordsFilePath(dir.path());
  EXPECT_TRUE(path.endsWith("/records.cds"));
  // Longer old content must go: the new file has to be exactly the 164 header bytes, not a header
  // laid over the start of these 1000.
  ASSERT_TRUE(WriteFileBytes(path, QByteArray(1000, 'x')));
  ASSERT_TRUE(CreateRecordsFile(path));
  EXPECT_EQ(ReadFileBytes(path),
            Hex("96 19 E0 BD 01 00 00 00 18 00 00 00 08 00 00 00 00 00 03 00 00 00 A4 00"
                "06 4E 75 6D 62 65 72 04 00 01 00 00 00 00 00"
                "06 53 65 6C 65 63 74 02 00 03 00 00 00 00 00"
                "09 42 65 67 52 65 63 6F 72 64 08 00 08 00 00 00 00 00"
                "09 45 6E 64 52 65 63 6F 72 64 08 00 08 00 00 00 00 00"
                "08 49 6E 74 65 72 76 61 6C 04 00 01 00 00 00 00 00"
                "04 51 52 65 63 04 00 01 00 00 00 00 00"
                "05 4C 61 62 65 6C 04 00 01 00 00 00 00 00"
                "07 43 6F 6D 6D 65 6E 74 02 00 4A 00 00 00 01 00"
                "05 57 49 44 54 48 02 00 02 00 F4 01"
                "00 00"));
  // Starts with one row so that the empty result proves the reader clears what it is given.
  std::vector<TRecordingRow> rows(1);
  EXPECT_EQ(ReadRecordsFile(path, rows), TRecordsFileRead::Read);
  EXPECT_TRUE(rows.empty());
}

TEST(RecordsFile, RowsComeBackAsTheyWereWritten) {
  TempDir dir;
  const QString path = RecordsFilePath(dir.path());
  const auto rows = SampleRows();
  ASSERT_TRUE(WriteRecordsFile(path, rows));

  const QByteArray file = ReadFileBytes(path);
  EXPECT_EQ(CountIn(file), 3u);
  QByteArray header = file.left(RecordsFileHeaderSize);
  // Bytes 14 to 17 hold the row count, 3 here. Once they are zeroed the header must equal the
  // constant, so the count is the one part that writing rows may change.
  header.replace(14, 4, QByteArray(4, '\0'));
  EXPECT_EQ(header, QByteArray(reinterpret_cast<const char *>(RecordsFileHeader.data()), RecordsFileHeaderSize));
  // The first row as the README lays it out.
  const QByteArray comment = file.mid(RecordsFileHeaderSize + 36, 62);
  EXPECT_EQ(file.mid(RecordsFileHeaderSize, 6), Hex("01 00 00 00 00 00"));
  // The start time sits at offset 6 of the row, in the same eight bytes that a data file record
  // holds from its offset 2.
  EXPECT_EQ(file.mid(RecordsFileHeaderSize + 6, 8), RecordBytes(PacketTimeStamp(2007, 5, 15, 12, 34, 56, 0), 0).mid(2, 8));
  // Interval 10, QRec 6, Label 10, then the comment length 0x3E = 62, low byte first.
  EXPECT_EQ(file.mid(RecordsFileHeaderSize + 22, 14), Hex("0A 00 00 00 06 00 00 00 0A 00 00 00 3E 00"));
  EXPECT_EQ(comment.left(19), "\xC0\xEF\xEF\xE0\xF0\xE0\xF2\xED\xE0\xFF \xEE\xF8\xE8\xE1\xEA\xE0! "); // Windows-1251
  // 164 + 108 + 564 = 836: a comment takes one byte a character, and nothing follows the last one.
  EXPECT_EQ(file.size(), RecordsFileHeaderSize + 3 * RecordsRowFixedSize + 62 + 2 + 500);

  std::vector<TRecordingRow> back;
  ASSERT_EQ(ReadRecordsFile(path, back), TRecordsFileRead::Read);
  EXPECT_EQ(back, rows);
}

TEST(RecordsFile, TicksAreSetAndClearedInPlace) {
  TempDir dir;
  const QString path = RecordsFilePath(dir.path());
  const auto rows = SampleRows();
  ASSERT_TRUE(WriteRecordsFile(path, rows));
  const qint64 size = ReadFileBytes(path).size();

  // The row is found by its Number, not its position: 4 is the third row here. Clearing a tick
  // that is already clear still counts as success.
  EXPECT_TRUE(SetRecordsFileTick(path, 4, true));
  EXPECT_TRUE(SetRecordsFileTick(path, 3, false));
  EXPECT_TRUE(SetRecordsFileTick(path, 3, false));
  EXPECT_FALSE(SetRecordsFileTick(path, 2, true)); // no such row
  EXPECT_FALSE(SetRecordsFileTick(dir.file("missing.cds"), 1, true));
  EXPECT_FALSE(QFile::exists(dir.file("missing.cds")));

  std::vector<TRecordingRow> back;
  ASSERT_EQ(ReadRecordsFile(path, back), TRecordsFileRead::Read);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_FALSE(back[0].Select);
  EXPECT_FALSE(back[1].Select);
  EXPECT_TRUE(back[2].Select);
  EXPECT_EQ(back[2].Comment, rows[2].Comment);
  // Ticking writes over bytes already there, so the file neither grows nor shrinks.
  EXPECT_EQ(ReadFileBytes(path).size(), size);

  // Ticks written with the rows are kept as well.
  back[0].Select = true;
  ASSERT_TRUE(WriteRecordsFile(path, back));
  std::vector<TRecordingRow> again;
  ASSERT_EQ(ReadRecordsFile(path, again), TRecordsFileRead::Read);
  EXPECT_EQ(again, back);
}

TEST(RecordsFile, ADamagedFileGivesTheRowsBeforeTheDamageAndSaysWhy) {
  TempDir dir;
  const QString path = RecordsFilePath(dir.path());
  ASSERT_TRUE(WriteRecordsFile(path, SampleRows()));
  const QByteArray good = ReadFileBytes(path);
  const qsizetype second = RowOffset(good, 1);

  // Overwrites as many bytes as it is given, so the offsets behind the patch stay valid.
  auto patched = [&](qsizetype at, const QByteArray &bytes) {
    QByteArray file = good;
    file.replace(at, bytes.size(), bytes);
    return file;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char *what;
    QByteArray file;
    TRecordsFileRead result;
    // Rows still delivered, which are those read in full before the damage. A bad second row
    // leaves 1, though the third is intact.
    std::size_t rows;
  };
  // Offsets within a row: Select 4, start 6, Interval 22, Label 30, comment length 34. The patched
  // count is 0x80000000, which must not pass for a negative number, and F5 01 is 501, one above
  // the limit.
  const Case cases[] = {
      {"empty", QByteArray(), TRecordsFileRead::BadHeader, 0},
      {"header cut short", good.left(163), TRecordsFileRead::BadHeader, 0},
      {"a foreign header byte", patched(150, "X"), TRecordsFileRead::BadHeader, 0},
      {"the data file header", HeaderBytes(0), TRecordsFileRead::BadHeader, 0},
      {"cut inside the second row", good.left(second + 20), TRecordsFileRead::Truncated, 1},
      {"cut inside a comment", good.left(good.size() - 1), TRecordsFileRead::Truncated, 2},
      {"a count beyond the rows", patched(14, Hex("00 00 00 80")), TRecordsFileRead::Truncated, 3},
      {"a comment longer than 500", patched(second + 34, Hex("F5 01")), TRecordsFileRead::BadRow, 1},
      {"Select neither 0 nor 1", patched(second + 4, Hex("FF FF")), TRecordsFileRead::BadRow, 1},
      {"a start that is no time",
       patched(second + 6, QByteArray(reinterpret_cast<const char *>(&nan), 8)), TRecordsFileRead::BadRow, 1},
      {"a negative offset", patched(second + 30, Hex("FF FF FF FF")), TRecordsFileRead::BadRow, 1},
      {"an interval beyond 16 bits", patched(second + 22, Hex("00 00 01 00")), TRecordsFileRead::BadRow, 1},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(WriteFileBytes(path, c.file));
    std::vector<TRecordingRow> rows;
    EXPECT_EQ(ReadRecordsFile(path, rows), c.result) << c.what;
    EXPECT_EQ(rows.size(), c.rows) << c.what;
  }
  // Two stale rows show that the vector is emptied even when the file cannot be opened.
  std::vector<TRecordingRow> rows(2);
  EXPECT_EQ(ReadRecordsFile(dir.file("missing.cds"), rows), TRecordsFileRead::CannotOpen);
  EXPECT_TRUE(rows.empty());

  // Bytes after the counted rows are no rows.
  ASSERT_TRUE(WriteFileBytes(path, good + QByteArray(100, '\x01')));
  EXPECT_EQ(ReadRecordsFile(path, rows), TRecordsFileRead::Read);
  EXPECT_EQ(rows.size(), 3u);
}
