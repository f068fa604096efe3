// The test protocol against reference files written by hand in Windows-1251 with CR LF,
// and the writing of the file: whole or not at all.
#include "devtest/core/TestProtocol.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

#include "platform/core/Cp1251.h"
#include "platform/core/MessageBox.h"
#include "tests/support/ShownBox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

using namespace devtest;

namespace {
// Passed in as finished text, so the bytes do not depend on the clock or the locale and can be
// compared with a stored reference.
const QString Stamp = QStringLiteral("05.03.2009 7:08:09");

// A file that cannot be opened comes back as an empty array, the same as an empty file; the
// reference test checks for that before it compares.
QByteArray Golden(const QString &name) {
  QFile file(QStringLiteral(DEVTEST_GOLDEN_DIR "/") + name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TDeviceInfo Device(int kind, int number, double sent, double received, int bad) {
  TDeviceInfo device;
  std::memset(&device, 0, sizeof device);
  device.DeviceKind = kind;
  device.DeviceNumber = number;
  device.BytesSent = sent;
  device.BytesReceived = received;
  device.BadPackets = bad;
  return device;
}

// Sixteen numbers, each followed by two blanks: Samples(1000, 1) starts "1000  1001  ", and
// Samples(0, 0) is sixteen zeros.
QString Samples(int first, int step) {
  QString text;
  for (int k = 0; k < 16; ++k) text += QString::number(first + k * step) + "  ";
  return text;
}

TTestResults AllPassing() {
  TTestResults r;
  r.Indicator = {true, true};
  r.Clock = {true, "Часы исправны"};
  r.RtcRam = {true, {}, "ОЗУ RTC исправно"};
  r.Relay = {true, true, true};
  r.Memory = {true, {}, "Память исправна"};
  // A line feed the text wrapped at becomes a blank.
  QString samples = Samples(1000, 1);
  // Each sample takes six characters here, so the fifth, 1004, fills 24 to 27 and its blanks 28
  // and 29. The line feed replaces the second blank, and the text is whole again once it is turned
  // back.
  samples[29] = '\n';
  r.Converter = {true, samples, "I = 4,9 mA", true};
  r.Thermometer = {true, true};
  return r;
}

// Every test run, none passed; the clock test left before its first verdict.
TTestResults AllFailing() {
  TTestResults r;
  r.Indicator = {true, false};
  r.Clock = {true, ""};
  r.RtcRam = {true, {"Запись байта AAh - Ошибка", "Запись байта FFh - Ошибка"}, "ОЗУ RTC не исправно"};
  r.Relay = {true, true, false};
  r.Memory = {true,
              {"страница    1: запись байта 01h - Ошибка", "страница    3: запись байта 03h - Ошибка"},
              "Память неисправна"};
  r.Converter = {true, Samples(0, 0), "I = 0,0 mA", false};
  r.Thermometer = {true, false};
  // What a ТРМД's tabs hold does not reach a ВСК-4М's protocol.
  r.UnitMemory = {true, {"страница    9: запись байта 09h - Ошибка"}, "Память неисправна"};
  r.Leds = {true, true};
  return r;
}

TTestResults UnitResults() {
  TTestResults r;
  // A test cut short after it had met a failing page: the record holds both the failed line and
  // the verdict of the interruption.
  r.UnitMemory = {true, {"страница 4092: запись байта 00h - Ошибка"}, "Тест прерван"};
  r.Leds = {true, true};
  // What a ВСК-4М's tabs hold does not reach a ТРМД's protocol.
  r.Indicator = {true, true};
  return r;
}

struct GoldenCase {
  const char *file;
  TDeviceInfo device;
  TTestResults results;
};

class ProtocolGolden : public ::testing::TestWithParam<GoldenCase> {};
} // namespace

TEST_P(ProtocolGolden, MatchesTheReferenceByteForByte) {
  const GoldenCase &c = GetParam();
  const QByteArray expected = Golden(c.file);
  // Stops at a missing reference, so that it is reported as such and not as a difference in the
  // protocol.
  ASSERT_FALSE(expected.isEmpty()) << c.file;
  EXPECT_EQ(ProtocolBytes(c.device, c.results, Stamp), expected) << c.file;
}

INSTANTIATE_TEST_SUITE_P(
    Protocols, ProtocolGolden,
    ::testing::Values(GoldenCase{"vsk-none.txt", Device(1, 1234, 0, 0, 0), TTestResults{}},
                      GoldenCase{"vsk-pass.txt", Device(1, 1234, 1520, 2210, 0), AllPassing()},
                      GoldenCase{"vsk-fail.txt", Device(1, 77, 980, 845, 2), AllFailing()},
                      GoldenCase{"trmd-bad.txt", Device(2, 5, 300, 250, 3), UnitResults()},
                      GoldenCase{"trmd-none.txt", Device(2, 5, 0, 0, 0), TTestResults{}}),
    [](const auto &info) {
      // Test names may hold only letters, digits and underscores and must differ from each other,
      // so the extension and the dash go: "vsk-none.txt" becomes "vsknone".
      std::string name = info.param.file;
      name.erase(name.find('.'));
      std::erase(name, '-');
      return name;
    });

TEST(Protocol, TakesTheLinkTestAsRunWhenEitherCountIsNotZero) {
  const TTestResults none;
  // Bytes in one direction are enough for the test to count as run, and the bad packets then
  // decide the verdict: 0 is sound, 1 is not. Bad packets alone, 5 with both counts zero, leave it
  // as not run.
  EXPECT_TRUE(ProtocolText(Device(1, 1, 0, 12, 0), none, Stamp).contains("1. Тест RS232.\r\nКанал исправен.\r\n"));
  EXPECT_TRUE(ProtocolText(Device(1, 1, 12, 0, 1), none, Stamp).contains("1. Тест RS232.\r\nКанал не исправен.\r\n"));
  EXPECT_TRUE(ProtocolText(Device(1, 1, 0, 0, 5), none, Stamp).contains("1. Тест RS232 не проводился.\r\n"));
}

TEST(Protocol, DeviceOfAnotherKindHasNoTests) {
  // Passing results and non-zero counts are given on purpose: the kind alone must keep the text
  // empty.
  EXPECT_TRUE(ProtocolText(Device(0, 1, 10, 10, 0), AllPassing(), Stamp).isEmpty());
  EXPECT_TRUE(ProtocolText(Device(3, 1, 10, 10, 0), AllPassing(), Stamp).isEmpty());
}

TEST(Protocol, StampIsTheLocalesShortDateAndLongTimeWithoutZone) {
  const QDateTime at(QDate(2009, 3, 5), QTime(7, 8, 9));
  // The locales are passed explicitly, so the machine's own settings do not matter. Qt's long time
  // format ends in a zone, which must be gone here, while the padding of the hour and the AM stay
  // as the locale has them.
  EXPECT_EQ(ProtocolStamp(at, QLocale(QLocale::Russian, QLocale::Russia)), "05.03.2009 07:08:09");
  EXPECT_EQ(ProtocolStamp(at, QLocale(QLocale::English, QLocale::UnitedStates)), "3/5/09 7:08:09 AM");
}

// ---- Writing the file ----------------------------------------------------------

namespace {
class ProtocolFile : public ::testing::Test {
protected:
  void SetUp() override {
    RecordShownBoxes(boxes);
  }
  // The handler set in SetUp records into this fixture's boxes, so it must be removed before the
  // fixture is destroyed.
  void TearDown() override { SetMessageBoxHandler({}); }

  std::vector<ShownBox> boxes;
  TempDir dir;
  // Built from dir, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  QString path = dir.file("report.txt");
};

// Files other than the protocol left in the folder (a temporary one not cleaned away).
QStringList Leftovers(const QString &folder) {
  // Hidden files are listed too, or a temporary file whose name starts with a dot would go
  // unnoticed.
  QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
  names.removeAll("report.txt");
  return names;
}

} // namespace

TEST_F(ProtocolFile, CreatingWritesTheProtocolAndSaysSo) {
  ASSERT_TRUE(WriteFileBytes(path, QByteArray(5000, 'x'))); // a longer earlier protocol
  ASSERT_TRUE(CreateProtocol(path, Device(2, 5, 300, 250, 3), UnitResults()));

  const QByteArray written = ReadFileBytes(path);
  const QByteArray golden = Golden("trmd-bad.txt");
  // Only the title's date and time differ from the reference.
  const qsizetype titleEnd = golden.indexOf("\r\n");
  // Compares from the first line end to the end of the file, so any of the 5000 earlier bytes left
  // behind the new text would show up here.
  EXPECT_EQ(written.mid(written.indexOf("\r\n")), golden.mid(titleEnd));
  EXPECT_TRUE(written.startsWith(ToCp1251("Протокол проверки ТРМД от ")));
  EXPECT_TRUE(Leftovers(dir.path()).isEmpty());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Файл-протокол создан");
  EXPECT_EQ(boxes[0].caption, "");
  EXPECT_EQ(boxes[0].flags, 0);
}

TEST_F(ProtocolFile, IconvReadsTheFileAsWindows1251) {
  const QString iconv = QStandardPaths::findExecutable("iconv");
  if (iconv.isEmpty()) GTEST_SKIP() << "iconv is not installed";
  const TDeviceInfo device = Device(1, 77, 980, 845, 2);
  // Writes through the two lower steps instead of CreateProtocol, because the text compared below
  // needs the same fixed stamp.
  ASSERT_TRUE(WriteProtocolFile(path, ProtocolBytes(device, AllFailing(), Stamp)));

  QProcess process;
  process.start(iconv, {"-f", "CP1251", "-t", "UTF-8", path});
  ASSERT_TRUE(process.waitForFinished(10000));
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  // A decoder outside the program has to give back the very text the bytes were made from, so a
  // character lost or replaced in the conversion shows up.
  EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()), ProtocolText(device, AllFailing(), Stamp));
}

TEST_F(ProtocolFile, FailedWriteLeavesTheEarlierProtocolWhole) {
  const QByteArray earlier = Golden("vsk-none.txt");
  ASSERT_TRUE(WriteFileBytes(path, earlier));
  // Declared outside the block, so that the result outlives the limit and the checks below run
  // without one.
  bool written = true;
  {
    // The temporary file fills up after 64 bytes: the protocol cannot be completed.
    FileSizeLimit limit(64);
    written = CreateProtocol(path, Device(1, 1234, 1520, 2210, 0), AllPassing());
  }
  EXPECT_FALSE(written);
  // The earlier protocol may be replaced only once the new one is complete. The next check adds
  // that the partly filled temporary file is removed.
  EXPECT_EQ(ReadFileBytes(path), earlier);
  EXPECT_TRUE(Leftovers(dir.path()).isEmpty()) << Leftovers(dir.path()).join(' ').toStdString();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Ошибка при записи файла");
  EXPECT_EQ(boxes[0].caption, "Ошибка");
  EXPECT_EQ(boxes[0].flags, MB_ICONERROR);
}

TEST_F(ProtocolFile, FolderThatRefusesWritingKeepsTheEarlierProtocol) {
  // Root is not held back by folder permissions, so the write would succeed and the test would
  // prove nothing.
  if (geteuid() == 0) GTEST_SKIP() << "every folder is writable for root (the size limit test covers it)";
  const QByteArray earlier = Golden("vsk-none.txt");
  ASSERT_TRUE(WriteFileBytes(path, earlier));
  // The folder can still be entered and read, but no file can be created or replaced in it. The
  // protocol itself stays writable, so a write straight into it would succeed and be caught below.
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
  const bool written = CreateProtocol(path, Device(1, 1234, 1520, 2210, 0), AllPassing());
  // Restored before the first check, so that the temporary folder can be emptied again however the
  // checks turn out.
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadFileBytes(path), earlier);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Ошибка при записи файла");
}

TEST_F(ProtocolFile, MissingProtocolIsReported) {
  // The question itself shows the box when the file is missing, so a caller needs no message of
  // its own.
  EXPECT_FALSE(ProtocolPresent(path));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Файл протокола не найден");
  EXPECT_EQ(boxes[0].caption, "Ошибка");
  EXPECT_EQ(boxes[0].flags, MB_ICONERROR);

  // Emptied so that the last check counts only what the second call shows. One byte is enough for
  // that call: the content need not be a protocol.
  boxes.clear();
  ASSERT_TRUE(WriteFileBytes(path, "x"));
  EXPECT_TRUE(ProtocolPresent(path));
  EXPECT_TRUE(boxes.empty());
}
