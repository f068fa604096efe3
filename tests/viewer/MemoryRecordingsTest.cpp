// What follows a memory transfer, without a window: the debug dump, the list file,
// the ticked recordings written, the tree refilled, each only when it should be.
#include "devicelink/core/LinkSession.h"
#include "platform/core/MessageBox.h"
#include "tests/support/TempDir.h"
#include "tests/viewer/MemoryFixtures.h"
#include "viewer/core/MemoryRecordings.h"
#include "viewer/core/RecordsFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace viewer;

namespace {
// Two recordings; the first becomes golden/recording-small.dat for device 25.
QByteArray TwoRecordings() {
  // The first recording mixes values with words that are none: 7B 00 is 123 and D2 04 is 1234,
  // while FB FB with its flags, FF FF, 55 55 and AA AA are passed over. By the parse's count that
  // leaves six values, with FC FC and both zeros among them.
  return MayHeader() + Hex("7B 00 FB FB 01 02 D2 04 FF FF FC FC 55 55 00 00 AA AA 00 00 E8 FD") +
         Hex("FE FE 07 05 15 13 00 00 0A 00 01 00");
}

class MemoryRecordingsTest : public ::testing::Test {
protected:
  // Declared first, so the link state is set up before the other members and put back after they
  // are gone.
  TLinkSessionScope session; // the test's own link state
  void SetUp() override {
    QDir().mkpath(dataFolder);
    savedDir = QDir::currentPath();
    // The working directory is moved into the temporary one and has to be restored in TearDown,
    // while that directory still exists.
    QDir::setCurrent(dir.path());
    // The handler answers each box with IDOK, so no test waits for a user. The flags are noted in
    // hex, which is the "40" at the end of an expected text.
    SetMessageBoxHandler([this](const QString &text, const QString &caption, int flags) {
      boxes.push_back(caption + ": " + text + " " + QString::number(flags, 16));
      return IDOK;
    });
    hooks.FillFileTree = [this] { ++treeRefills; };
  }
  void TearDown() override {
    SetMessageBoxHandler({});
    QDir::setCurrent(savedDir);
  }

  // The device number is fixed at 25, which is where the folder name in Files comes from.
  TMemoryRecordingsEnd Finish(TMemoryReadEnd transfer, const QByteArray &memory, std::int32_t used) {
    const std::vector<std::uint8_t> image = ImageWith(memory);
    return FinishMemoryRead(transfer, image, used, 25, dir.path(), dataFolder, hooks);
  }
  // A folder that was never made lists as empty, so cases that write nothing need no special
  // treatment.
  QStringList Files() const { return QDir(dataFolder + "/Прибор №25").entryList(QDir::Files, QDir::Name); }

  // The two paths below are initialised from dir, so it must stay declared before them.
  TempDir dir;
  const QString dataFolder = dir.file("Data");
  const QString recordsPath = dir.file("records.cds");
  QString savedDir;
  TMemoryRecordingsHooks hooks;
  QStringList boxes;
  int treeRefills = 0;
};
} // namespace

TEST_F(MemoryRecordingsTest, TheTickedRecordingsAreWrittenFromTheListFile) {
  int shown = 0;
  // Plays the selection dialog: it gets only the path of the list file, stores its ticks in that
  // file and returns how many were selected. The list must therefore exist while the hook runs,
  // and it is gone once the read is finished.
  hooks.SelectRecordings = [&](const QString &path) {
    ++shown;
    std::vector<TRecordingRow> rows;
    EXPECT_EQ(ReadRecordsFile(path, rows), TRecordsFileRead::Read);
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_TRUE(SetRecordsFileTick(path, 1, true));
    return 1;
  };
  EXPECT_EQ(Finish(TMemoryReadEnd::Read, TwoRecordings(), TwoRecordings().size()), TMemoryRecordingsEnd::Written);
  EXPECT_EQ(shown, 1);
  ASSERT_EQ(Files(), QStringList{"15-05-07 12-34-56.dat"});
  EXPECT_EQ(ReadFileBytes(dataFolder + "/Прибор №25/15-05-07 12-34-56.dat"),
            ReadFileBytes(QStringLiteral(VIEWER_GOLDEN_DIR "/recording-small.dat")));
  EXPECT_FALSE(QFile::exists(recordsPath));
  EXPECT_EQ(treeRefills, 1);
  EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(MemoryRecordingsTest, EachEndDoesOnlyWhatItShould) {
  struct Case {
    const char *name;
    TMemoryReadEnd transfer;
    QByteArray memory;
    std::int32_t used;
    bool tick;           // the user ticks recording 1
    std::int32_t count;  // SelectedCount as the dialog leaves it
    TMemoryRecordingsEnd end;
    bool dump;
    int refills;
    QStringList boxes;
    int files;
  };
  const QByteArray two = TwoRecordings();
  // The returned count and the ticks are judged separately. A count of 0 ends as NoneSelected even
  // with a tick in the file, and a count of 1 without a tick ends as Written with no file. Used
  // size 0 is dropped before any of this, although the dump is still made.
  const std::vector<Case> cases{
      {"cancelled", TMemoryReadEnd::Cancelled, two, 0, true, 1, TMemoryRecordingsEnd::Dropped, false, 0, {}, 0},
      {"link failed", TMemoryReadEnd::LinkFailed, two, 0, true, 1, TMemoryRecordingsEnd::Dropped, true, 0, {}, 0},
      {"nothing in use", TMemoryReadEnd::Read, two, 0, true, 1, TMemoryRecordingsEnd::Dropped, true, 0, {}, 0},
      {"in use, no recording", TMemoryReadEnd::Read, Hex("FF FF FF FF"), 600, true, 1,
       TMemoryRecordingsEnd::MemoryEmpty, true, 1, {"Считывание памяти: Память прибора пуста 40"}, 0},
      {"nothing selected", TMemoryReadEnd::Read, two, std::int32_t(two.size()), true, 0,
       TMemoryRecordingsEnd::NoneSelected, true, 1, {}, 0},
      {"counted but nothing ticked", TMemoryReadEnd::Read, two, std::int32_t(two.size()), false, 1,
       TMemoryRecordingsEnd::Written, true, 1, {}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole table, so each pass clears the folder, the dump and the
    // counters by hand.
    QDir(dataFolder).removeRecursively();
    QDir().mkpath(dataFolder);
    QFile::remove(dir.file(MemoryDumpName));
    boxes.clear();
    treeRefills = 0;
    // With debug mode on in each case, a missing dump can only come from the way the transfer
    // ended.
    Link().DebugMode = true;
    hooks.SelectRecordings = [&](const QString &path) {
      if (c.tick) SetRecordsFileTick(path, 1, true);
      return c.count;
    };

    EXPECT_EQ(Finish(c.transfer, c.memory, c.used), c.end);
    EXPECT_EQ(QFile::exists(dir.file(MemoryDumpName)), c.dump);
    if (c.dump) {
      // The dump holds the whole image, not just the used part.
      EXPECT_EQ(ReadFileBytes(dir.file(MemoryDumpName)).size(), MemoryImageSize);
    }
    EXPECT_EQ(treeRefills, c.refills);
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(Files().size(), c.files);
    EXPECT_FALSE(QFile::exists(recordsPath));
  }
}
