#pragma once
// A simulated device with a recording memory on COM3 and the program's port opened to
// it, in memory with the link's clock in the test's hands (a full read of 1026
// requests takes no real time). Also a scratch program folder with its "Data" folder,
// and the boxes and tree refills the memory-reading dialog causes, recorded.

#include "devicelink/core/LinkSession.h"
#include "platform/core/MessageBox.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ShownBox.h"
#include "tests/support/SimulatedPorts.h"
#include "tests/support/TempDir.h"
#include "tools/devsim/SimMemoryImage.h"
#include "viewer/forms/UReadMemory.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// What a test's handler gives back for a modal dialog it found open: not a result the
// dialog itself returns.
constexpr int LeftOpen = -99;
// The serial number of the simulated ВСК-4М whose memory is read.
constexpr std::int32_t VskNumber = 102345;

// One recording as a test describes it: the memory and the file it must become are
// both made from this, the file straight from the data file layout.
struct TestEntry {
  enum Kind { Value, Marker, NoValue } kind;
  std::uint16_t word;
};

struct TestRecording {
  QDateTime start; // whole seconds
  std::uint16_t interval;
  std::vector<TestEntry> entries;
};

inline TestEntry V(std::uint16_t tenths) { return {TestEntry::Value, tenths}; }
inline TestEntry Mark(std::uint16_t flags) { return {TestEntry::Marker, flags}; }
inline TestEntry Skip(std::uint16_t word) { return {TestEntry::NoValue, word}; }

// A clock reading in whole seconds, free of any time zone.
inline QDateTime At(int year, int month, int day, int hour, int minute, int second) {
  return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

// Writes the recording at the builder's position.
void AddRecording(SimMemoryBuilder &memory, const TestRecording &recording);

// The data file the viewer must write for the recording, trailer included.
QByteArray ExpectedDataFile(const TestRecording &recording, std::int32_t deviceNumber);

// "dd-MM-yy hh-mm-ss.dat" of the recording's start.
QString ExpectedFileName(const TestRecording &recording);

// The page number of a 0x1F request, -1 for another request.
int PageOf(const SimRequest &request);

class MemoryDialogTest : public ::testing::Test {
protected:
  static constexpr int PortNumber = 3;

  void SetUp() override;
  void TearDown() override;

  // Puts this device on COM3 in memory, opens the port as the viewer does and
  // identifies the device into CurrentDevice with the real commands.
  void Connect(const SimDeviceState &state);
  // The port the dialog is given: the one Connect opened.
  TLinkPort *Port() { return memoryPort.get(); }
  // What the main window gives the dialog: this port, the data folder, a count of the
  // tree's refills and the test's own read state.
  viewer::TReadMemoryHost Host() { return {Port(), DataFolder(), [this] { ++treeRefills; }, memoryRead}; }

  QString ProgramDir() const { return dir.file("program"); }
  QString DataFolder() const { return ProgramDir() + "/Data"; }
  QString RecordsPath() const { return ProgramDir() + "/records.cds"; }
  // Names of the files in a device folder, sorted.
  QStringList FilesOf(std::int32_t deviceNumber) const;

  TLinkSessionScope session; // the test's own link state, gone last
  TempDir dir;
  std::unique_ptr<SimulatedPorts> ports;
  std::unique_ptr<SimulatedPort> memoryPort;
  InMemoryDevice *sim = nullptr;
  std::vector<ShownBox> boxes;
  int treeRefills = 0;
  std::shared_ptr<viewer::TReadMemoryState> memoryRead = std::make_shared<viewer::TReadMemoryState>();
  QString savedCurrentDir;
};
