/*
 * Checks TClientDataSet and its table model against small files whose bytes the tests build
 * themselves: a 53-byte header with the record count at offset 14, then 18-byte records of a time
 * stamp and a load. FileOf makes the bytes, WriteFileBytes stores them in a temp folder, and the
 * data set gets its file name before Open. Presses and Rows read the records back in the order
 * being shown. Two tests use random input with a fixed seed: one works out the expected count from
 * the raw bytes, the other compares Reload with a fresh Open.
 */
#include "platform/core/DataSet.h"
#include "platform/core/DataSetModel.h"
#include "tests/support/TempDir.h"
#include "tests/viewer/DataFileBytes.h"
#include "viewer/core/DataFile.h"

#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <random>

using namespace viewer;

namespace {
// A whole number of milliseconds held in a double: 732,811 days of 86,400,000 ms plus 45,296,000
// ms, which is 12:34:56. Tests add 1000 for each second.
const double T0 = 63'314'915'696'000.0; // 2007-05-15 12:34:56

// The count goes into the header as given and is not checked against the records, so a test can
// build a file that claims 10 records and holds 3.
QByteArray FileOf(const std::vector<std::pair<double, double>> &records, std::uint32_t count) {
  QByteArray bytes = HeaderBytes(count);
  for (const auto &[stamp, press] : records) bytes += RecordBytes(stamp, press);
  return bytes;
}

QByteArray FileOf(const std::vector<std::pair<double, double>> &records) {
  return FileOf(records, std::uint32_t(records.size()));
}

std::vector<double> Presses(const TClientDataSet &data) {
  std::vector<double> out;
  for (int i = 0; i < data.RecordCount(); ++i) out.push_back(data.PressAt(i));
  return out;
}

std::vector<std::pair<std::int64_t, double>> Rows(const TClientDataSet &data) {
  std::vector<std::pair<std::int64_t, double>> out;
  for (int i = 0; i < data.RecordCount(); ++i) out.emplace_back(data.MSecsAt(i), data.PressAt(i));
  return out;
}
} // namespace

TEST(DataSet, KeepsFileOrderOrDateOrderStableForEqualStamps) {
  TempDir dir;
  const QString path = dir.file("d.dat");
  ASSERT_TRUE(WriteFileBytes(path, FileOf({{T0 + 3000, 1}, {T0 + 1000, 2}, {T0 + 2000, 3}, {T0 + 1000, 4}})));
  TClientDataSet data;
  data.SetFileName(path);
  ASSERT_EQ(data.Open(), TDataSetLoad::Loaded);
  EXPECT_EQ(Presses(data), (std::vector<double>{1, 2, 3, 4}));

  data.SetRecNo(3); // the record with load 3
  // Stamps in file order are +3000, +1000, +2000, +1000, so by date the loads run 2, 4, 3, 1; 2
  // stays before 4 because equal stamps keep file order. Load 3 happens to be third in both
  // orders, which is why RecNo stays 3 as well.
  data.SetOrder(TDataSetOrder::ByDate);
  EXPECT_EQ(Presses(data), (std::vector<double>{2, 4, 3, 1}));
  EXPECT_EQ(data.PressValue(), 3) << "the current record stays the same record";
  EXPECT_EQ(data.RecNo(), 3);
  // RecordIndex maps a zero-based shown position to a zero-based file position: the second row by
  // date is load 4, the fourth record in the file. RecNo counts from 1.
  EXPECT_EQ(data.RecordIndex(1), 3);
  EXPECT_EQ(data.DateAt(0), LinearMSecsToDateTime(std::int64_t(T0 + 1000) - PacketEpochMSecs));

  data.SetOrder(TDataSetOrder::FileOrder);
  EXPECT_EQ(Presses(data), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(data.PressValue(), 3);
}

TEST(DataSet, NavigatesLikeARecordCursor) {
  TempDir dir;
  const QString path = dir.file("d.dat");
  ASSERT_TRUE(WriteFileBytes(path, FileOf({{T0, 1}, {T0 + 1000, 2}, {T0 + 2000, 3}})));
  TClientDataSet data;
  data.SetFileName(path);
  ASSERT_EQ(data.Open(), TDataSetLoad::Loaded);
  EXPECT_EQ(data.RecNo(), 1);
  EXPECT_TRUE(data.Bof());
  EXPECT_FALSE(data.Eof());

  std::vector<double> walked;
  // Eof turns true when Next is called on the last record, not on arriving there; otherwise the
  // loop would skip load 3. Bof follows the same rule for Prior in the backward walk.
  for (data.First(); !data.Eof(); data.Next()) walked.push_back(data.PressValue());
  EXPECT_EQ(walked, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(data.RecNo(), 3) << "Next on the last record keeps it current";

  walked.clear();
  for (data.Last(); !data.Bof(); data.Prior()) walked.push_back(data.PressValue());
  EXPECT_EQ(walked, (std::vector<double>{3, 2, 1}));
  EXPECT_EQ(data.RecNo(), 1);

  data.SetRecNo(99);
  EXPECT_EQ(data.RecNo(), 3);
  data.SetRecNo(-4);
  EXPECT_EQ(data.RecNo(), 1);

  data.Close();
  EXPECT_FALSE(data.Active());
  EXPECT_EQ(data.RecordCount(), 0);
  EXPECT_EQ(data.RecNo(), 0);
  data.Next();
  EXPECT_TRUE(data.Eof());
}

// The header's count is an upper limit, not a promise: the records shown are the smaller of the
// count and the whole records present. A short or foreign header gives no records, yet the set
// still becomes active and its model has zero rows.
TEST(DataSet, NeverTrustsTheHeader) {
  const QByteArray three = FileOf({{T0, 1}, {T0 + 1000, 2}, {T0 + 2000, 3}});
  QByteArray otherType = three;
  otherType[45] = 0x03; // Press declared as another field type
  QByteArray otherSignature = three;
  otherSignature[0] = 0x00;
  struct Case {
    const char *name;
    QByteArray bytes;
    TDataSetLoad result;
    int records;
  };
  // The torn file has 53 + 36 + 9 = 98 bytes, so its count of 3 finds two whole records and the 9
  // bytes left over are dropped. A count of 0xFFFFFFFF would be -1 if read as a signed 32-bit
  // number. Too small a count still gives Loaded, with the third record left out.
  const Case cases[] = {
      {"empty file", QByteArray(), TDataSetLoad::ShortHeader, 0},
      {"header cut short", three.left(52), TDataSetLoad::ShortHeader, 0},
      {"trailer only", TrailerBytes(25), TDataSetLoad::ShortHeader, 0},
      {"foreign signature", otherSignature, TDataSetLoad::ForeignHeader, 0},
      {"other field type", otherType, TDataSetLoad::ForeignHeader, 0},
      {"text", QByteArray(200, 'a'), TDataSetLoad::ForeignHeader, 0},
      {"count beyond the records", FileOf({{T0, 1}, {T0 + 1000, 2}, {T0 + 2000, 3}}, 10), TDataSetLoad::RecordsMissing, 3},
      {"count with top bit set", FileOf({{T0, 1}}, 0xFFFFFFFFu), TDataSetLoad::RecordsMissing, 1},
      {"last record torn", three.left(53 + 18 * 2 + 9), TDataSetLoad::RecordsMissing, 2},
      {"count below the records", FileOf({{T0, 1}, {T0 + 1000, 2}, {T0 + 2000, 3}}, 2), TDataSetLoad::Loaded, 2},
      {"trailing bytes", three + TrailerBytes(7) + "junk", TDataSetLoad::Loaded, 3},
  };
  TempDir dir;
  for (const Case &c : cases) {
    const QString path = dir.file("case.dat");
    ASSERT_TRUE(WriteFileBytes(path, c.bytes));
    TClientDataSet data;
    data.SetFileName(path);
    EXPECT_EQ(data.Open(), c.result) << c.name;
    EXPECT_EQ(data.RecordCount(), c.records) << c.name;
    EXPECT_EQ(data.Model()->rowCount(), c.records) << c.name;
    EXPECT_TRUE(data.Active()) << c.name;
  }
  TClientDataSet missing;
  missing.SetFileName(dir.file("none.dat"));
  EXPECT_EQ(missing.Open(), TDataSetLoad::CannotOpen);
  EXPECT_EQ(missing.RecordCount(), 0);
  missing.SetFileName(dir.path()); // a folder is no data file
  EXPECT_EQ(missing.Open(), TDataSetLoad::CannotOpen);
}

TEST(DataSet, StampsThatAreNoDateReadAsTheBlankDate) {
  TempDir dir;
  const QString path = dir.file("d.dat");
  // The NaN, negative and huge stamps keep their records, so Open still reports Loaded and only
  // the dates are blank. 1e300 does not fit a 64-bit integer, and converting such a double is
  // undefined in C++, so the range has to be tested before the cast. The 0.4 ms fraction is
  // dropped.
  ASSERT_TRUE(WriteFileBytes(path, FileOf({{std::numeric_limits<double>::quiet_NaN(), 1},
                                           {-5.0, 2},
                                           {1e300, 3},
                                           {T0 + 0.4, 4}})));
  TClientDataSet data;
  data.SetFileName(path);
  ASSERT_EQ(data.Open(), TDataSetLoad::Loaded);
  EXPECT_EQ(data.DateAt(0), 0.0);
  EXPECT_EQ(data.DateAt(1), 0.0);
  EXPECT_EQ(data.DateAt(2), 0.0);
  EXPECT_EQ(data.MSecsAt(3), std::int64_t(T0) - PacketEpochMSecs);
}

TEST(DataSet, RandomFilesOpenWithinTheirBytes) {
  std::mt19937 rng(20240501);
  TempDir dir;
  const QString path = dir.file("fuzz.dat");
  const QByteArray valid = FileOf({{T0, 1}, {T0 + 1000, 2}, {T0 + 2000, 3}, {T0 + 3000, 4}}) + TrailerBytes(9);
  for (int round = 0; round < 3000; ++round) {
    QByteArray bytes;
    switch (round % 4) {
    case 0: bytes = valid.left(int(rng() % (valid.size() + 1))); break; // truncated anywhere
    case 1: { // random count
      bytes = valid;
      const std::uint32_t count = round % 8 == 1 ? rng() : rng() % 12;
      std::memcpy(bytes.data() + 14, &count, 4);
      break;
    }
    case 2: { // random bytes flipped anywhere
      bytes = valid;
      for (int flips = 1 + int(rng() % 4); flips > 0; --flips) bytes[int(rng() % bytes.size())] = char(rng());
      break;
    }
    default: // garbage of any length
      bytes.resize(int(rng() % 200));
      for (char &b : bytes) b = char(rng());
    }
    QFile::remove(path); // rewriting a file in place makes ext4 flush it on close
    ASSERT_TRUE(WriteFileBytes(path, bytes));
    TClientDataSet data;
    data.SetFileName(path);
    const TDataSetLoad result = data.Open();
    // The header is judged without the count in bytes 14 to 17, because a wrong count does not
    // make it foreign. The bytes are compared rather than the kind of damage, since a flip may hit
    // a record or write the value already there.
    const bool header = bytes.size() >= 53 && bytes.left(14) == valid.left(14) && bytes.mid(18, 35) == valid.mid(18, 35);
    const std::int64_t present = bytes.size() >= 53 ? (bytes.size() - 53) / 18 : 0;
    // For example, the valid file cut to 100 bytes has room for (100 - 53) / 18 = 2 records; its
    // count says 4, so 2 are expected.
    const std::int64_t expected = header ? std::min<std::int64_t>(CountIn(bytes), present) : 0;
    ASSERT_EQ(data.RecordCount(), expected) << "round " << round;
    if (!header) {
      ASSERT_TRUE(result == TDataSetLoad::ShortHeader || result == TDataSetLoad::ForeignHeader);
    }
    for (data.First(); !data.Eof(); data.Next()) (void)data.DateValue();
    for (int r = 0; r < data.RecordCount(); ++r)
      for (int c = 0; c < 2; ++c) (void)data.Model()->data(data.Model()->index(r, c));
  }
}

TEST(DataSet, ReloadReadsOnlyWhatWasAppendedAndKeepsTheCurrentRecord) {
  TempDir dir;
  const QString path = dir.file("cur.dat");
  ASSERT_TRUE(CreateEmptyDataFile(path));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(AppendDataRecord(path, T0 + i * 1000, i));
  TClientDataSet data;
  data.SetFileName(path);
  data.SetOrder(TDataSetOrder::ByDate);
  ASSERT_EQ(data.Open(), TDataSetLoad::Loaded);
  data.SetRecNo(3);

  QSignalSpy inserted(data.Model(), &QAbstractItemModel::rowsInserted);
  QSignalSpy reset(data.Model(), &QAbstractItemModel::modelReset);
  ASSERT_TRUE(AppendDataRecord(path, T0 + 5000, 5));
  ASSERT_TRUE(AppendDataRecord(path, T0 + 6000, 6));
  EXPECT_EQ(data.Reload(), TDataSetLoad::Loaded);
  EXPECT_EQ(Presses(data), (std::vector<double>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(data.RecNo(), 3);
  // Both appended records arrive in one insertion and without a model reset, which would make
  // attached views drop their selection. The signal's arguments are parent, first and last row,
  // hence the zero-based 5 and 6 below.
  EXPECT_EQ(inserted.count(), 1);
  EXPECT_EQ(reset.count(), 0);
  EXPECT_EQ(inserted.at(0).at(1).toInt(), 5);
  EXPECT_EQ(inserted.at(0).at(2).toInt(), 6);

  // Nothing new: nothing happens.
  EXPECT_EQ(data.Reload(), TDataSetLoad::Loaded);
  EXPECT_EQ(inserted.count() + reset.count(), 1);

  // A reading dated before the others (the device clock was set back) takes its
  // place in the Date order; equal stamps keep file order.
  ASSERT_TRUE(AppendDataRecord(path, T0 + 2000, 7));
  EXPECT_EQ(data.Reload(), TDataSetLoad::Loaded);
  // Load 7 has the same stamp as load 2 and comes later in the file, so it goes right after it, as
  // the fourth row. Record 3 lies before that place.
  EXPECT_EQ(Presses(data), (std::vector<double>{0, 1, 2, 7, 3, 4, 5, 6}));
  EXPECT_EQ(data.RecNo(), 3);

  // An append cut short after its count: the records there stay shown.
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const std::uint32_t count = 9;
    f.seek(14);
    f.write(reinterpret_cast<const char *>(&count), 4);
  }
  EXPECT_EQ(data.Reload(), TDataSetLoad::RecordsMissing);
  EXPECT_EQ(data.RecordCount(), 8);

  // The file made anew: read whole, the record number kept as far as it goes.
  ASSERT_TRUE(CreateEmptyDataFile(path));
  ASSERT_TRUE(AppendDataRecord(path, T0, 10));
  EXPECT_EQ(data.Reload(), TDataSetLoad::Loaded);
  EXPECT_EQ(Presses(data), (std::vector<double>{10}));
  EXPECT_EQ(data.RecNo(), 1);

  // The file gone: the data stays, the result says why.
  ASSERT_TRUE(QFile::remove(path));
  EXPECT_EQ(data.Reload(), TDataSetLoad::CannotOpen);
  EXPECT_EQ(data.RecordCount(), 1);
}

TEST(DataSet, ReloadAgreesWithAFreshOpenAfterAnyChange) {
  // Whatever the program or a person does to the file between two reloads (records
  // before the last one are never rewritten), the incremental reload must end where a
  // fresh open ends.
  std::mt19937 rng(7);
  TempDir dir;
  const QString path = dir.file("cur.dat");
  ASSERT_TRUE(CreateEmptyDataFile(path));
  for (const TDataSetOrder order : {TDataSetOrder::FileOrder, TDataSetOrder::ByDate}) {
    TClientDataSet live;
    live.SetFileName(path);
    live.SetOrder(order);
    live.Open();
    for (int step = 0; step < 400; ++step) {
      const int action = int(rng() % 10);
      QByteArray bytes = ReadFileBytes(path);
      if (action < 5) {
        for (int n = 1 + int(rng() % 3); n > 0; --n)
          AppendDataRecord(path, T0 + double(rng() % 50) * 1000, double(rng() % 100));
      } else if (action == 5) {
        CreateEmptyDataFile(path);
      } else if (action == 6 && bytes.size() > 53) { // cut anywhere
        WriteFileBytes(path, bytes.left(53 + int(rng() % (bytes.size() - 53))));
      } else if (action == 7 && bytes.size() >= 53 + 18) { // the last record rewritten, one more added
        // After a cut the count can exceed the records present, and after other steps extra bytes
        // can follow the records, so the last real record is found from the smaller number.
        const int records = std::min<int>(CountIn(bytes), (bytes.size() - 53) / 18);
        if (records > 0) {
          bytes.replace(53 + 18 * (records - 1), 18, RecordBytes(T0 + double(rng() % 50) * 1000, 1000 + step));
          WriteFileBytes(path, bytes);
          AppendDataRecord(path, T0, 2000 + step);
        }
      } else if (action == 8) { // replaced by another file of more records
        std::vector<std::pair<double, double>> records;
        for (int n = int(rng() % 20); n > 0; --n) records.emplace_back(T0 + double(rng() % 50) * 1000, -step);
        QFile::remove(path);
        WriteFileBytes(path, FileOf(records));
      } else {
        // Also reached by actions 6 and 7 when the file is too small for them.
        WriteFileBytes(path, bytes + "xy"); // bytes after the records
      }
      live.SetRecNo(1 + int(rng() % 8));
      const int recNo = live.RecNo();
      live.Reload();
      TClientDataSet fresh;
      fresh.SetFileName(path);
      fresh.SetOrder(order);
      const TDataSetLoad expected = fresh.Open();
      ASSERT_EQ(live.LoadResult(), expected) << "step " << step;
      ASSERT_EQ(Rows(live), Rows(fresh)) << "step " << step;
      ASSERT_EQ(live.Model()->rowCount(), fresh.RecordCount());
      if (live.RecordCount() > 0) {
        // Reload keeps the position, not the record: by date, a new earlier record pushes another
        // one into that position. Position 6 with 2 records left becomes 2, and the max covers a
        // number below 1 from before the reload.
        ASSERT_EQ(live.RecNo(), std::min(std::max(recNo, 1), live.RecordCount()));
      }
    }
  }
}

TEST(DataSet, ModelShowsTheRecordsInTheCurrentOrder) {
  const QLocale saved;
  // The default locale is global to the process and decides the decimal comma in 12,5, so it is
  // put back at the end for other tests.
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  TempDir dir;
  const QString path = dir.file("d.dat");
  const double t = PacketTimeStamp(2004, 3, 5, 14, 22, 1, 0);
  // The file holds the later record first, so row 0 showing -20 proves that the model follows the
  // date order.
  ASSERT_TRUE(WriteFileBytes(path, FileOf({{t + 1000, 12.5}, {t, -20}})));
  TClientDataSet data;
  data.SetFileName(path);
  data.SetOrder(TDataSetOrder::ByDate);
  ASSERT_EQ(data.Open(), TDataSetLoad::Loaded);
  const TDataSetModel &model = *data.Model();
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.columnCount(), 2);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Date");
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Press");
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), "05.03.2004 14:22:01");
  EXPECT_EQ(model.data(model.index(0, 1)).toString(), "-20");
  EXPECT_EQ(model.data(model.index(1, 1)).toString(), "12,5");
  EXPECT_EQ(model.data(model.index(1, 1), Qt::EditRole).toDouble(), 12.5);
  EXPECT_EQ(model.data(model.index(1, 0), Qt::EditRole).toDouble(), data.DateAt(1));
  EXPECT_FALSE(model.data(model.index(2, 0)).isValid());
  QLocale::setDefault(saved);
}
