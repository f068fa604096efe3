/*
 * Checks the data file format byte by byte: a 53-byte header with the record count at offset 14,
 * then 18-byte records, then an optional 11-byte trailer with the device number. Files are made in
 * two ways, by appending records one at a time or by a writer that is created, appended to and
 * finished, and both must give the same bytes. Results are compared with bytes put together by
 * hand and, in many tests, read back through a data set. Other tests start from damaged, foreign,
 * full or read-only files and check what is refused, repaired or left alone.
 */
#include "platform/core/DataSet.h"
#include "tests/support/TempDir.h"
#include "tests/viewer/DataFileBytes.h"
#include "viewer/core/DataFile.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace viewer;

namespace {
// Grows a file to size bytes without writing them (a sparse file reads as zeros).
void ExtendTo(const QString &path, qint64 size) {
  // ReadWrite keeps the existing contents; WriteOnly alone would truncate the file on opening.
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.resize(size));
}

// Overwrites the four count bytes and nothing else, so a test can make the header claim any number
// of records whatever the file holds.
void SetCount(const QString &path, std::uint32_t count) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.seek(14));
  ASSERT_EQ(f.write(reinterpret_cast<const char *>(&count), 4), 4);
}
} // namespace

TEST(DataFile, NewFileIsTheHeaderAloneAndOpensEmpty) {
  TempDir dir;
  const QString path = dir.file("cur.dat");
  ASSERT_TRUE(WriteFileBytes(path, QByteArray(500, 'x'))); // an old file is replaced, not reused
  ASSERT_TRUE(CreateEmptyDataFile(path));
  EXPECT_EQ(ReadFileBytes(path), HeaderBytes(0));
  // The whole header is spelled out once more as text, so the check does not rest on HeaderBytes
  // alone.
  EXPECT_EQ(ReadFileBytes(path).toHex(' ').toUpper(),
            "96 19 E0 BD 01 00 00 00 18 00 00 00 02 00 00 00 00 00 03 00 00 00 35 00 04 44 61 74 65 08 00 08 "
            "00 00 00 00 00 05 50 72 65 73 73 08 00 04 00 00 00 00 00 00 00");

  TClientDataSet data;
  data.SetFileName(path);
  EXPECT_EQ(data.Open(), TDataSetLoad::Loaded);
  EXPECT_EQ(data.RecordCount(), 0);
  // An empty data set is at its beginning and its end at once, has record number 0 and gives 0 as
  // its date.
  EXPECT_TRUE(data.Bof());
  EXPECT_TRUE(data.Eof());
  EXPECT_EQ(data.RecNo(), 0);
  EXPECT_EQ(data.DateValue(), 0.0);
}

TEST(DataFile, EachAppendAddsOneRecordAndCountsIt) {
  TempDir dir;
  const QString path = dir.file("cur.dat");
  ASSERT_TRUE(CreateEmptyDataFile(path));
  const double stamp = PacketTimeStamp(2004, 3, 5, 14, 22, 1, 0);
  ASSERT_TRUE(AppendDataRecord(path, stamp, 12.5));
  QByteArray bytes = ReadFileBytes(path);
  // 53 header bytes plus one record of 18.
  EXPECT_EQ(bytes.size(), 71);
  EXPECT_EQ(bytes, HeaderBytes(1) + RecordBytes(stamp, 12.5));

  for (int i = 1; i < 10; ++i) ASSERT_TRUE(AppendDataRecord(path, stamp + i * 1000, -20.0));
  bytes = ReadFileBytes(path);
  EXPECT_EQ(bytes.size(), 53 + 18 * 10);
  EXPECT_EQ(CountIn(bytes), 10u);
  // The tenth record starts after the header and nine others, at 53 + 18 * 9 = 215, and is the
  // last thing in the file.
  EXPECT_EQ(bytes.mid(53 + 18 * 9), RecordBytes(stamp + 9000, -20.0));

  // Appending never creates a file: a missing one is reported as CannotOpen and stays missing.
  EXPECT_EQ(TryAppendDataRecord(dir.file("missing.dat"), stamp, 1.0), TAppendResult::CannotOpen);
  EXPECT_FALSE(QFile::exists(dir.file("missing.dat")));
}

TEST(DataFile, TimeStampsAreExactToTheByte) {
  // A stamp is a count of milliseconds in which 1 January of year 1 is day 1. So 1 January 2000 is
  // day 730,120, and times 86,400,000 that gives 63,082,368,000,000. Whole numbers of this size
  // are far below 2^53, so a double holds them exactly and they can be compared with ==.
  struct Case {
    int y, mo, d, h, mi, s, ms;
    double value;
    const char *bytes;
  };
  const Case cases[] = {
      {2000, 1, 1, 0, 0, 0, 0, 63'082'368'000'000.0, "00 00 70 11 C1 AF CC 42"},
      {2002, 1, 1, 23, 36, 53, 0, 63'145'611'413'000.0, "00 04 63 DE 1D B7 CC 42"},
      {2007, 5, 15, 12, 34, 56, 789, 63'314'915'696'789.0, "80 4A 90 87 D3 CA CC 42"},
      {2099, 12, 31, 23, 59, 59, 0, 66'238'127'999'000.0, "00 0C 84 0B 22 1F CE 42"},
  };
  TempDir dir;
  const QString path = dir.file("stamps.dat");
  ASSERT_TRUE(CreateEmptyDataFile(path));
  for (const Case &c : cases) {
    const double stamp = PacketTimeStamp(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
    EXPECT_EQ(stamp, c.value) << c.y;
    TDateTime value = 0;
    ASSERT_TRUE(TryEncodeDateTime({c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms}, value));
    // The overload that takes a date-time value must agree with the one that takes separate parts,
    // to the millisecond.
    EXPECT_EQ(PacketTimeStamp(value), c.value) << "from a date-time value, " << c.y;
    ASSERT_TRUE(AppendDataRecord(path, stamp, 0.0));
  }
  const QByteArray bytes = ReadFileBytes(path);
  TClientDataSet data;
  data.SetFileName(path);
  ASSERT_EQ(data.Open(), TDataSetLoad::Loaded);
  for (int i = 0; i < 4; ++i) {
    const Case &c = cases[i];
    // The stamp starts two bytes into its record, after the two zero bytes.
    EXPECT_EQ(bytes.mid(53 + 18 * i + 2, 8), Hex(c.bytes)) << c.y;
    TDateTime expected = 0;
    TryEncodeDateTime({c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms}, expected);
    EXPECT_EQ(data.DateAt(i), expected) << c.y;
  }
  // Parts outside their ranges carry over rather than fail.
  EXPECT_EQ(PacketTimeStamp(2007, 2, 31, 0, 0, 0, 0), PacketTimeStamp(2007, 3, 3, 0, 0, 0, 0));
  // Month 13 of 2007 becomes January 2008 and hour 24 moves on one day, which gives 2 January
  // 2008. In the line before, 2007 has 28 days in February, so the 31st lands on 3 March.
  EXPECT_EQ(PacketTimeStamp(2007, 13, 1, 24, 0, 0, 0), PacketTimeStamp(2008, 1, 2, 0, 0, 0, 0));
}

TEST(DataFile, HardwareErrorMarkerIsKnownOnlyByItsDate) {
  EXPECT_EQ(PacketTimeStamp(2002, 1, 1, 23, 36, 53, 0), HardwareErrorDate);
  TempDir dir;
  const QString path = dir.file("rec.dat");
  TDataFileWriter writer;
  ASSERT_TRUE(writer.Create(path));
  // 0x0201 is 513, the same load as the ordinary reading appended next, one second later. Only the
  // stamp can tell the two apart.
  ASSERT_TRUE(writer.Append(HardwareErrorDate, double(0x0201)));
  ASSERT_TRUE(writer.Append(PacketTimeStamp(2002, 1, 1, 23, 36, 54, 0), 513.0)); // a reading of the same value
  ASSERT_TRUE(writer.Finish(25));
  // The first record in full: two zero bytes, the marker stamp and 513.0, both numbers with the
  // lowest byte first.
  EXPECT_EQ(ReadFileBytes(path).mid(53, 18), Hex("00 00 00 04 63 DE 1D B7 CC 42 00 00 00 00 00 08 80 40"));

  TClientDataSet data;
  data.SetFileName(path);
  ASSERT_EQ(data.Open(), TDataSetLoad::Loaded);
  EXPECT_EQ(data.PressAt(0), 513.0);
  EXPECT_TRUE(IsHardwareErrorStamp(data.MSecsAt(0)));
  EXPECT_EQ(data.DateAt(0), HardwareErrorDateTime());
  EXPECT_EQ(data.PressAt(1), 513.0);
  EXPECT_FALSE(IsHardwareErrorStamp(data.MSecsAt(1)));
}

TEST(DataFile, RecordLimitIsTwoMillionAndOne) {
  TempDir dir;
  const QString path = dir.file("cur.dat");
  ASSERT_TRUE(CreateEmptyDataFile(path));
  // Room for two million zero records without writing them. The count is set to match, since an
  // append checks it against the records present.
  ExtendTo(path, 53 + 18LL * 2'000'000);
  SetCount(path, 2'000'000);
  const double stamp = PacketTimeStamp(2010, 1, 1, 0, 0, 0, 0);

  // The limit is 2,000,001, so exactly one more record still fits.
  ASSERT_TRUE(AppendDataRecord(path, stamp, 7.5));
  QFile f(path);
  EXPECT_EQ(f.size(), 53 + 18LL * 2'000'001);
  EXPECT_EQ(CountIn(ReadFileBytes(path).left(18)), 2'000'001u);

  // The refusal must leave both the size and the count as they were.
  EXPECT_EQ(TryAppendDataRecord(path, stamp, 8.5), TAppendResult::Full);
  EXPECT_EQ(f.size(), 53 + 18LL * 2'000'001);
  EXPECT_EQ(CountIn(ReadFileBytes(path).left(18)), 2'000'001u);

  // A count with the top bit set is above the limit too (compared as unsigned).
  SetCount(path, 0x80000000u);
  EXPECT_FALSE(AppendDataRecord(path, stamp, 8.5));

  // The one-pass build stops at the same count.
  TDataFileWriter writer;
  ASSERT_TRUE(writer.Create(dir.file("big.dat")));
  std::uint32_t accepted = 0;
  // Tries five records too many; the refused ones return false and are not counted, so accepted
  // stops at the limit.
  for (std::uint32_t i = 0; i < MaxDataRecords + 5; ++i) accepted += writer.Append(stamp + i, 1.0) ? 1 : 0;
  EXPECT_EQ(accepted, MaxDataRecords);
  // Reaching the limit does not spoil the build: it can still be finished, with the full count and
  // a trailer.
  ASSERT_TRUE(writer.Finish(7));
  EXPECT_EQ(QFile(dir.file("big.dat")).size(), 53 + 18LL * 2'000'001 + 11);
  EXPECT_EQ(CountIn(ReadFileBytes(dir.file("big.dat")).left(18)), 2'000'001u);
  EXPECT_EQ(ReadDeviceTrailer(dir.file("big.dat")), 7);
}

TEST(DataFile, OnePassBuildMatchesAppendsPlusTrailer) {
  TempDir dir;
  const QString built = dir.file("built.dat");
  const QString appended = dir.file("appended.dat");
  ASSERT_TRUE(WriteFileBytes(built, "old contents"));
  TDataFileWriter writer;
  ASSERT_TRUE(writer.Create(built));
  ASSERT_TRUE(CreateEmptyDataFile(appended));
  for (int i = 0; i < 5000; ++i) { // crosses the writer's buffer size
    // The seconds run up to 4999 and carry over into minutes and hours, so the last stamp is
    // 13:23:19.
    const double stamp = PacketTimeStamp(2007, 5, 15, 12, 0, i, 0);
    ASSERT_TRUE(writer.Append(stamp, i / 10.0));
    ASSERT_TRUE(AppendDataRecord(appended, stamp, i / 10.0));
  }
  ASSERT_TRUE(writer.Finish(0x123456));
  ASSERT_TRUE(WriteDeviceTrailer(appended, 0x123456));
  EXPECT_EQ(ReadFileBytes(built), ReadFileBytes(appended));
  EXPECT_TRUE(ReadFileBytes(built).endsWith(TrailerBytes(0x123456)));

  // A build that is never finished keeps count 0 and opens empty.
  {
    // The inner block destroys the writer without Finish, so the file is closed before the data
    // set opens it.
    TDataFileWriter unfinished;
    ASSERT_TRUE(unfinished.Create(dir.file("cut.dat")));
    ASSERT_TRUE(unfinished.Append(PacketTimeStamp(2007, 5, 15, 0, 0, 0, 0), 1.0));
  }
  TClientDataSet data;
  data.SetFileName(dir.file("cut.dat"));
  EXPECT_EQ(data.Open(), TDataSetLoad::Loaded);
  EXPECT_EQ(data.RecordCount(), 0);

  // The writer has already finished one file. After a failed Create it has no file to write to, so
  // Append must refuse too.
  EXPECT_FALSE(writer.Create(dir.file("no/such/folder/x.dat")));
  EXPECT_FALSE(writer.Append(1.0, 1.0));
}

TEST(DataFile, TrailerIsWrittenOnceAndReadBack) {
  TempDir dir;
  const QString path = dir.file("rec.dat");
  ASSERT_TRUE(CreateEmptyDataFile(path));
  ASSERT_TRUE(AppendDataRecord(path, PacketTimeStamp(2007, 5, 15, 12, 0, 0, 0), 1.0));
  EXPECT_EQ(ReadDeviceTrailer(path), 0) << "cur.dat has no trailer";

  ASSERT_TRUE(WriteDeviceTrailer(path, 25));
  EXPECT_EQ(ReadFileBytes(path).size(), 71 + 11);
  // Reports success although nothing is written: the first number, 25, stays and 99 is dropped.
  ASSERT_TRUE(WriteDeviceTrailer(path, 99));
  EXPECT_EQ(ReadFileBytes(path).size(), 71 + 11) << "a second trailer is never added";
  EXPECT_EQ(ReadDeviceTrailer(path), 25);
  EXPECT_TRUE(ReadFileBytes(path).endsWith(TrailerBytes(25)));

  // The data set ignores the trailer; no record may follow it.
  TClientDataSet data;
  data.SetFileName(path);
  EXPECT_EQ(data.Open(), TDataSetLoad::Loaded);
  EXPECT_EQ(data.RecordCount(), 1);
  // A trailer closes the file to appends, and the refused record must not change its size.
  EXPECT_FALSE(AppendDataRecord(path, PacketTimeStamp(2007, 5, 15, 12, 0, 1, 0), 2.0));
  EXPECT_EQ(ReadFileBytes(path).size(), 71 + 11);

  EXPECT_EQ(ReadDeviceTrailer(dir.file("missing.dat")), 0);
  EXPECT_FALSE(WriteDeviceTrailer(dir.file("missing.dat"), 1));
  EXPECT_FALSE(QFile::exists(dir.file("missing.dat")));

  // Only the exact seven tag bytes make a trailer.
  QByteArray almost = HeaderBytes(0) + "Q591805" + QByteArray("\x19\0\0\0", 4);
  ASSERT_TRUE(WriteFileBytes(dir.file("almost.dat"), almost));
  EXPECT_EQ(ReadDeviceTrailer(dir.file("almost.dat")), 0);
  // The near miss does not count as a trailer, so a real one is added after it.
  ASSERT_TRUE(WriteDeviceTrailer(dir.file("almost.dat"), 3));
  EXPECT_EQ(ReadDeviceTrailer(dir.file("almost.dat")), 3);

  // Files shorter than a trailer have none.
  ASSERT_TRUE(WriteFileBytes(dir.file("tiny.dat"), "Q591804"));
  EXPECT_EQ(ReadDeviceTrailer(dir.file("tiny.dat")), 0);
}

TEST(DataFile, TrailerOfAReadOnlyRecordingIsRead) {
  TempDir dir;
  const QString path = dir.file("rec.dat");
  ASSERT_TRUE(WriteFileBytes(path, HeaderBytes(0) + TrailerBytes(17)));
  // Mode 0444 takes write permission from everyone, so reading the trailer must not depend on
  // opening the file for writing.
  ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0444), 0);
  if (geteuid() != 0) {
    EXPECT_EQ(ReadDeviceTrailer(path), 17);
    return;
  }
  // Root may open any file for writing; an unprivileged child may not.
  ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first: once the user is no longer root, the group can no longer be changed.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    if (access(QFile::encodeName(path).constData(), W_OK) == 0) _exit(3);
    // The child reports through its exit code, and _exit keeps it from running the exit handlers
    // and flushing the output buffers copied from the parent.
    _exit(ReadDeviceTrailer(path) == 17 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the trailer was not read; 2, 3: the child kept its rights";
}

TEST(DataFile, AppendNeverDamagesWhatTheFileHolds) {
  TempDir dir;
  const double t0 = PacketTimeStamp(2010, 6, 1, 8, 0, 0, 0);

  // Foreign files are left as they are.
  const QByteArray foreign = QByteArray("not a data file at all, but long enough for a header........");
  // Long enough to hold a header, so the refusal has to come from the contents and not from the
  // length.
  ASSERT_TRUE(WriteFileBytes(dir.file("foreign.dat"), foreign));
  EXPECT_EQ(TryAppendDataRecord(dir.file("foreign.dat"), t0, 1.0), TAppendResult::Refused);
  EXPECT_EQ(ReadFileBytes(dir.file("foreign.dat")), foreign);
  ASSERT_TRUE(WriteFileBytes(dir.file("short.dat"), HeaderBytes(0).left(30)));
  EXPECT_FALSE(AppendDataRecord(dir.file("short.dat"), t0, 1.0));
  EXPECT_EQ(ReadFileBytes(dir.file("short.dat")).size(), 30);

  // A torn record at the end is replaced, not followed (the records after it would
  // otherwise be read shifted by its length).
  const QByteArray two = HeaderBytes(2) + RecordBytes(t0, 1.0) + RecordBytes(t0 + 1000, 2.0);
  // The file holds 53 + 36 + 7 = 96 bytes. The new record must start at 89, over the torn one, and
  // bring the size to 107.
  ASSERT_TRUE(WriteFileBytes(dir.file("torn.dat"), two + RecordBytes(t0 + 2000, 3.0).left(7)));
  ASSERT_TRUE(AppendDataRecord(dir.file("torn.dat"), t0 + 3000, 4.0));
  EXPECT_EQ(ReadFileBytes(dir.file("torn.dat")), HeaderBytes(3) + two.mid(53) + RecordBytes(t0 + 3000, 4.0));

  // A count ahead of the records (an append cut short after its count) is brought back
  // to the records present.
  ASSERT_TRUE(WriteFileBytes(dir.file("ahead.dat"), HeaderBytes(5) + two.mid(53)));
  ASSERT_TRUE(AppendDataRecord(dir.file("ahead.dat"), t0 + 3000, 4.0));
  EXPECT_EQ(ReadFileBytes(dir.file("ahead.dat")), HeaderBytes(3) + two.mid(53) + RecordBytes(t0 + 3000, 4.0));
}

TEST(DataFile, StampsAcrossDaylightSavingChangesStayEvenlySpaced) {
  // Central European rules without needing the zone database: the clock jumps from
  // 02:00 to 03:00 on 2010-03-28 and back from 03:00 to 02:00 on 2010-10-31. Device
  // readings are plain clock values and must pass both untouched.
  const QByteArray savedTz = qgetenv("TZ");
  qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
  // The C library takes up a changed TZ only when told to, here and again after the old value is
  // restored.
  tzset();

  TempDir dir;
  const QString path = dir.file("cur.dat");
  ASSERT_TRUE(CreateEmptyDataFile(path));
  const int steps = 2 * 60 * 2; // 30-second readings over two hours
  for (const DateTimeParts &start : {DateTimeParts{2010, 3, 28, 1, 30, 0, 0}, DateTimeParts{2010, 10, 31, 1, 30, 0, 0}}) {
    TDateTime t = 0;
    ASSERT_TRUE(TryEncodeDateTime(start, t));
    for (int i = 0; i < steps; ++i, t = IncMilliSeconds(t, 30'000)) {
      // Split into clock parts and put together again by PacketTimeStamp; a step through local
      // time on the way would shift or merge readings around the jumps.
      const DateTimeParts p = DecodeDateTime(t);
      ASSERT_TRUE(AppendDataRecord(path, PacketTimeStamp(p.year, p.month, p.day, p.hour, p.minute, p.second, 0), i));
    }
  }

  TClientDataSet data;
  data.SetFileName(path);
  data.SetOrder(TDataSetOrder::ByDate);
  ASSERT_EQ(data.Open(), TDataSetLoad::Loaded);
  ASSERT_EQ(data.RecordCount(), 2 * steps);
  // Rows 0 to 239 are the March day and 240 to 479 the October one. Starting at 1 leaves out the
  // gap of months between them.
  for (int day = 0; day < 2; ++day)
    for (int i = 1; i < steps; ++i) {
      const int row = day * steps + i;
      ASSERT_EQ(data.MSecsAt(row) - data.MSecsAt(row - 1), 30'000) << "row " << row;
      ASSERT_EQ(DateTimeToMSecs(data.DateAt(row)) - DateTimeToMSecs(data.DateAt(row - 1)), 30'000) << "row " << row;
    }
  // 02:30 does not exist on the clock in spring and exists twice in autumn; the
  // readings show it as the device recorded it.
  EXPECT_EQ(FormatDateTime("dd.MM.yyyy hh:mm:ss", data.DateAt(120)), "28.03.2010 02:30:00");
  // Reading 120 comes 120 * 30 seconds, one hour, after the start at 01:30.
  EXPECT_EQ(FormatDateTime("dd.MM.yyyy hh:mm:ss", data.DateAt(steps + 120)), "31.10.2010 02:30:00");

  if (savedTz.isNull()) qunsetenv("TZ");
  else qputenv("TZ", savedTz);
  tzset();
}
