/*
 * Turns one described recording into both the simulated device's memory and the data file expected
 * from it, so a test can compare what the dialog wrote with bytes made by a separate route. The
 * fixture surrounds this with a scratch program folder, recorded message boxes and a device on an
 * in-memory port. SetUp prepares the folders, then a test calls Connect with a device state before
 * it uses the port. Connect identifies the device through the real commands and then forgets those
 * requests, so later counts start with the dialog's own.
 */
#include "tests/viewer_ui/MemoryDialogSupport.h"

#include "devicelink/core/LinkSession.h"
#include "devicelink/core/Search.h"
#include "platform/core/ProgramFolder.h"
#include "tests/support/ShownBox.h"
#include "tools/devsim/SimMemory.h"
#include "viewer/forms/UReadMemory.h"
#include "viewer/forms/USelectRec.h"

#include <QDir>
#include <QLocale>
#include <cstring>

using namespace viewer;

namespace {
// The type sets how many bytes are written, with no padding between calls. That is why the caller
// names uint16_t for a plain 0, which as an int would take four bytes.
template <typename T> void Put(QByteArray &bytes, T value) {
  bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// One decimal digit per half byte, for 0 to 99: 24 becomes 0x24.
std::uint8_t Bcd(int value) { return std::uint8_t((value / 10) << 4 | value % 10); }

// Days from 0001-01-01 (day 1) times a day's milliseconds, plus the time of day.
double Stamp(const QDateTime &at) {
  const std::int64_t day = at.date().toJulianDay() - QDate(1, 1, 1).toJulianDay() + 1;
  return double(day * 86'400'000LL + std::int64_t(at.time().msecsSinceStartOfDay()));
}
} // namespace

void AddRecording(SimMemoryBuilder &memory, const TestRecording &recording) {
  const QDate date = recording.start.date();
  const QTime time = recording.start.time();
  // Two 0xFE bytes open a recording and its start follows in BCD, so 11 March 2024, 09:00:00 is FE
  // FE 24 03 11 09 00 00. The year has two digits, which limits it to 2000 to 2099.
  memory.Bytes({0xFE, 0xFE, Bcd(date.year() - 2000), Bcd(date.month()), Bcd(date.day()), Bcd(time.hour()),
                Bcd(time.minute()), Bcd(time.second())});
  memory.Word(recording.interval);
  for (const TestEntry &entry : recording.entries) {
    // A NoValue word is stored just like a value. The difference shows in the expected file, which
    // has no record for it.
    if (entry.kind == TestEntry::Marker) memory.Marker(entry.word);
    else memory.Word(entry.word);
  }
}

QByteArray ExpectedDataFile(const TestRecording &recording, std::int32_t deviceNumber) {
  QByteArray records;
  std::uint32_t count = 0;
  int values = 0;
  // Markers have no time of their own: each gets this fixed date, and its raw word goes into the
  // value field.
  const double hardwareError = Stamp(QDateTime(QDate(2002, 1, 1), QTime(23, 36, 53)));
  for (const TestEntry &entry : recording.entries) {
    if (entry.kind == TestEntry::NoValue) continue;
    double date = hardwareError, press = entry.word;
    if (entry.kind == TestEntry::Value) {
      // Only values move the time on. With an interval of 60, a value after a skipped word or a
      // marker is still 60 seconds after the value before it.
      date = Stamp(recording.start.addSecs(std::int64_t(values++) * recording.interval));
      // Words are tenths, so 25 becomes 2.5, except 0xFCFC, which is stored as zero.
      press = entry.word == 0xFCFC ? 0.0 : entry.word / 10.0;
    }
    Put<std::uint16_t>(records, 0);
    Put(records, date);
    Put(records, press);
    ++count;
  }
  QByteArray file = QByteArray::fromHex("96 19 E0 BD 01 00 00 00 18 00 00 00 02 00"
                                        "00 00 00 00 03 00 00 00 35 00"
                                        "04 44 61 74 65 08 00 08 00 00 00 00 00"
                                        "05 50 72 65 73 73 08 00 04 00 00 00 00 00"
                                        "00 00");
  // The count is known only after the loop, so it is put over the four zero bytes left for it at
  // offset 14.
  std::memcpy(file.data() + 14, &count, sizeof count);
  file += records;
  file += "Q591804";
  Put(file, deviceNumber);
  return file;
}

QString ExpectedFileName(const TestRecording &recording) {
  return recording.start.toString("dd-MM-yy hh-mm-ss") + ".dat";
}

int PageOf(const SimRequest &request) {
  const auto data = request.data();
  if (request.command() != 0x1F || data.size() < 2) return -1;
  // The low byte comes first: 0x01, 0x02 is page 513.
  return data[0] | data[1] << 8;
}

void MemoryDialogTest::SetUp() {
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  ASSERT_TRUE(QDir().mkpath(DataFolder()));
  SetProgramFolderForTesting(ProgramDir());
  // The old directory is noted before the change so that TearDown can go back to it.
  savedCurrentDir = QDir::currentPath();
  QDir::setCurrent(dir.path());
  RecordShownBoxes(boxes);
}

void MemoryDialogTest::TearDown() {
  SetModalHandler({});
  SetMessageBoxHandler({});
  // The port was built on the simulated ports and refers to them, so it goes first.
  memoryPort.reset();
  ports.reset();
  SetProgramFolderForTesting({});
  QDir::setCurrent(savedCurrentDir);
  SelectedCount = 0;
}

namespace {
// Identifies the device on the open main port into CurrentDevice with the real commands.
void IdentifyOnMainPort() {
  Link().CurrentDevice = TDeviceInfo{};
  std::strcpy(Link().CurrentDevice.PortName, "COM3");
  Link().CurrentDevice.PortBaud = 115200;
  std::uint8_t signature[5] = {};
  ASSERT_EQ(IdentifyDevice(signature, Link().CurrentDevice), 0);
  ASSERT_EQ(ReadSubDevices(Link().CurrentDevice), 0);
  Link().CurrentDevice.BadPackets = 0;
}
} // namespace

void MemoryDialogTest::Connect(const SimDeviceState &state) {
  ports = std::make_unique<SimulatedPorts>();
  sim = &ports->add(PortNumber, state);
  sim->addHandlers(MemoryHandlers());
  memoryPort = std::make_unique<SimulatedPort>(*ports);
  memoryPort->OpenLine(PortNumber, 115200);
  ASSERT_TRUE(memoryPort->Open());
  // The session gets the port before the identification, which works through the session's device
  // record.
  Link().Port = memoryPort.get();
  IdentifyOnMainPort();
  sim->clearRequests();
}

QStringList MemoryDialogTest::FilesOf(std::int32_t deviceNumber) const {
  return QDir(DataFolder() + "/Прибор №" + QString::number(deviceNumber)).entryList(QDir::Files, QDir::Name);
}
