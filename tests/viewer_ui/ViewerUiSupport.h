#pragma once
// What the main-window tests share: beside what the window tests of every program
// share, a fixture "Data" folder, the settings reset per test, the main window started
// and ended as the program does it, and helpers that answer file dialogs.

#include "tests/support/ProgramWindowTest.h"

#include "serial/CommPort.h"
#include "tests/support/ShownFilters.h"
#include "viewer/core/DataFile.h"
#include "viewer/core/ProgramSettings.h"
#include "viewer/forms/UMain.h"

#include <QDialog>
#include <QFileDialog>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace viewer;

// 2007-05-15 12:00:00 as the packet stamp.
inline double Stamp(int hour, int minute, int second) { return PacketTimeStamp(2007, 5, 15, hour, minute, second, 0); }

// A saved recording: records at the given stamps and loads, then the trailer.
inline void WriteRecording(const QString &path, const std::vector<std::pair<double, double>> &records, int device) {
  TDataFileWriter writer;
  ASSERT_TRUE(writer.Create(path));
  for (const auto &[stamp, press] : records) writer.Append(stamp, press);
  ASSERT_TRUE(writer.Finish(device));
}

// 600 readings of device 25 from 12:00:00, one a second, the last at 12:10:00.
inline std::vector<std::pair<double, double>> TenMinutes() {
  std::vector<std::pair<double, double>> records;
  for (int i = 0; i < 599; ++i) records.emplace_back(Stamp(12, 0, 0) + i * 1000.0, 10.0 + (i % 50) / 10.0);
  records.emplace_back(Stamp(12, 10, 0), 12.5);
  return records;
}

// A recording with a hardware-error marker (flags 0x0181) and an empty load.
inline std::vector<std::pair<double, double>> WithMarker() {
  return {{Stamp(14, 0, 0), 3.5}, {HardwareErrorDate, 0x0181}, {Stamp(14, 0, 1), -2000.0}, {Stamp(14, 0, 2), -1999.9}};
}

constexpr const char *DeviceFolder = "Прибор №25";
constexpr const char *TenMinutesFile = "15-05-07 12-00-00.dat";
constexpr const char *MarkerFile = "15-05-07 14-00-00.dat";

class MainWindowTest : public ProgramWindowTest {
protected:
  MainWindowTest() : ProgramWindowTest("kalvero") {}

  void SetUp() override {
    ProgramWindowTest::SetUp();
    ProgramSettings = DefaultProgramSettings();
  }

  void TearDown() override {
    Stop();
    ProgramWindowTest::TearDown();
  }

  // The fixture's data folder: a device folder with two recordings and a stray file,
  // an empty folder and a file directly in "Data".
  void MakeDataFolder() {
    const QString device = DataPath(DeviceFolder);
    QDir().mkpath(device);
    WriteRecording(device + "/" + TenMinutesFile, TenMinutes(), 25);
    WriteRecording(device + "/" + MarkerFile, WithMarker(), 25);
    WriteFileBytes(device + "/notes.txt", "notes");
    QDir().mkpath(DataPath("Пустая"));
    WriteFileBytes(DataPath("a.txt"), "a");
  }

  QString DataPath(const QString &name) const { return folder.path() + "/Data/" + name; }
  QString RecordingPath(const char *name) const { return DataPath(DeviceFolder) + "/" + name; }
  QString IniPath() const { return ProgramIniPath(); }

  TFMain &Start() {
    main = std::make_unique<TFMain>(*windowPort);
    FMain = main.get();
    return *main;
  }

  // Ends the window as the program does (the INI file is written).
  void Stop() {
    main.reset();
    FMain = nullptr;
  }

  TFMain &Restart() {
    Stop();
    return Start();
  }

  QTreeWidgetItem *Node(const QString &root, const QString &child = {}) {
    for (int i = 0; i < main->TreeView1->topLevelItemCount(); ++i) {
      QTreeWidgetItem *node = main->TreeView1->topLevelItem(i);
      if (node->text(0) != root) continue;
      if (child.isEmpty()) return node;
      for (int j = 0; j < node->childCount(); ++j)
        if (node->child(j)->text(0) == child) return node->child(j);
    }
    return nullptr;
  }

  void Select(QTreeWidgetItem *node) {
    ASSERT_NE(node, nullptr);
    main->TreeView1->clearSelection();
    main->TreeView1->setCurrentItem(node);
    node->setSelected(true);
  }

  // The next file dialogs choose these paths in turn; an empty path cancels. Each
  // dialog's title is recorded, and the filters the last one showed.
  void ChooseFiles(std::vector<QString> paths) {
    choices = std::move(paths);
    SetModalHandler([this](QDialog *dialog) {
      auto *files = qobject_cast<QFileDialog *>(dialog);
      EXPECT_NE(files, nullptr);
      if (!files) return int(QDialog::Rejected);
      dialogTitles << files->windowTitle();
      dialogFilters = ShownFilters(*files);
      if (choices.empty() || choices.front().isEmpty()) {
        if (!choices.empty()) choices.erase(choices.begin());
        return int(QDialog::Rejected);
      }
      files->selectFile(choices.front());
      choices.erase(choices.begin());
      QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
      return int(QDialog::Accepted);
    });
  }

  TCommPort port{nullptr};       // the window's port as the program makes it ...
  TLinkPort *windowPort = &port; // ... or one in memory that a test gives the window instead
  std::unique_ptr<TFMain> main;
  std::vector<QString> choices;
  QStringList dialogTitles;
  QStringList dialogFilters;
};
