// The plain functions under the main window: the shortcut table, the labels and Save As.
#include "tests/support/TempDir.h"
#include "viewer/core/DataFile.h"
#include "viewer/core/FileCommands.h"
#include "viewer/core/FileProperty.h"
#include "viewer/core/Shortcuts.h"

#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

using namespace viewer;

// Rows are tried in table order, and a row fits as soon as its key matches and its modifier is
// among those held, so a further modifier does not block it: Ctrl+Shift+O still opens. The order
// decides when two rows fit: F4 with Alt and Shift held exits, although Shift alone picks
// ManagerCurrent.
TEST(Shortcuts, TheFirstRowWhoseKeyMatchesAndWhoseModifierIsHeldIsTaken) {
  struct Case {
    int key;
    TShiftState held;
    std::optional<TShortcutCommand> command;
  };
  const std::vector<Case> cases = {
      {Qt::Key_O, {ssCtrl}, TShortcutCommand::FileOpen},
      {Qt::Key_O, {ssCtrl, ssShift}, TShortcutCommand::FileOpen},
      {Qt::Key_O, {}, std::nullopt},
      {Qt::Key_O, {ssAlt}, std::nullopt},
      {Qt::Key_F4, {ssAlt, ssShift}, TShortcutCommand::FileExit},
      {Qt::Key_F4, {ssShift}, TShortcutCommand::ManagerCurrent},
      {Qt::Key_F4, {ssCtrl}, std::nullopt},
      {Qt::Key_F1, {ssShift}, TShortcutCommand::HelpAbout},
      {Qt::Key_F1, {}, std::nullopt},
      {Qt::Key_3, {ssAlt}, TShortcutCommand::WindowTable},
      {Qt::Key_F7, {ssShift, ssCtrl}, TShortcutCommand::SetupChange},
      {Qt::Key_X, {ssCtrl, ssAlt, ssShift}, std::nullopt},
  };
  for (const Case &c : cases) {
    // FindShortcut gives a null pointer when no row fits; it is turned into nullopt so that hits
    // and misses go through the same comparison.
    const TShortcutRow *row = FindShortcut(c.key, c.held);
    EXPECT_EQ(row ? std::optional(row->Command) : std::nullopt, c.command) << c.key;
  }
  // Each flag adds 0 or 1, so the sum is the number of guarded rows. A row added with the flag set
  // must raise the expected number too.
  int guarded = 0;
  for (const TShortcutRow &row : ShortcutTable) guarded += row.OnlyWhenEnabled;
  EXPECT_EQ(guarded, 7) << "open, save, print, exit, live data, memory, parameters";
}

TEST(FileCommands, LabelsNameTheFileAndItsSpan) {
  // The default locale is process-wide; setting it here keeps locale-dependent text from varying
  // with the machine that runs the test.
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  TDateTime first = 0, last = 0;
  TryEncodeDateTime({2007, 5, 15, 12, 0, 0, 0}, first);
  TryEncodeDateTime({2007, 5, 15, 12, 10, 0, 0}, last);
  EXPECT_EQ(RecordingSpanText(25, first, last), "№25    с 15.05.07 12:00:00 по 15.05.07 12:10:00");
  // A time of 0 is the TDateTime epoch, 30 December 1899, and is printed as a date like any other,
  // not left blank.
  EXPECT_EQ(RecordingSpanText(0, 0, 0), "№0    с 30.12.99 00:00:00 по 30.12.99 00:00:00");
  EXPECT_EQ(FileLabelText("/data/Прибор №25/15-05-07 12-00-00.dat"), "Файл 15-05-07 12-00-00.dat");
  EXPECT_EQ(DeviceNumberText(123456), "№123456");
}

TEST(FileCommands, OnlyTheDatExtensionInAnyCaseMakesADataFile) {
  // A bare ".dat" passes although nothing stands before the dot, while "dat" without a dot fails
  // below.
  for (const char *name : {"a.dat", "A.DAT", "x.y.Dat", ".dat"}) EXPECT_TRUE(HasDataExtension(name)) << name;
  for (const char *name : {"a.txt", "dat", "a.data", "a.dat.bak", ""}) EXPECT_FALSE(HasDataExtension(name)) << name;
}

TEST(FileCommands, SaveAsRefusesTheShownFileAndTheCurrentDataAndKeepsATrailer) {
  TempDir dir;
  const QString cur = dir.file("cur.dat"), shown = dir.file("shown.dat");
  ASSERT_TRUE(CreateEmptyDataFile(cur));
  ASSERT_TRUE(AppendDataRecord(cur, 63'314'915'696'000.0, 1.5));
  ASSERT_TRUE(CreateEmptyDataFile(shown));
  ASSERT_TRUE(WriteDeviceTrailer(shown, 25));
  // The alias is a second path to the current data file, so its refusal below needs the targets
  // compared as files, not as strings.
  QFile::link(cur, dir.file("alias.dat"));

  EXPECT_TRUE(IsRefusedSaveTarget(cur, cur, cur));
  EXPECT_TRUE(IsRefusedSaveTarget(dir.file("alias.dat"), shown, cur));
  // The same file spelled with a "/./" in its path is still recognised as the shown one.
  EXPECT_TRUE(IsRefusedSaveTarget(dir.path() + "/./shown.dat", shown, cur));
  EXPECT_FALSE(IsRefusedSaveTarget(dir.file("new.dat"), shown, cur));
  // An empty shown path means there is no shown file to protect, and it must not match an ordinary
  // target.
  EXPECT_FALSE(IsRefusedSaveTarget(dir.file("new.dat"), QString(), cur));

  // A copy of the current data gets the trailer; a copy of a recording keeps its own.
  ASSERT_TRUE(SaveDataFileAs(cur, dir.file("a.dat"), 7));
  EXPECT_EQ(ReadDeviceTrailer(dir.file("a.dat")), 7);
  // The 82 bytes are written as a sum to keep the copied one-record file apart from the trailer
  // the copy gains.
  EXPECT_EQ(ReadFileBytes(dir.file("a.dat")).size(), 71 + 11);
  // The shown file already ends in a trailer for device 25, so the 7 passed here is ignored and
  // the copy is byte for byte the same.
  ASSERT_TRUE(SaveDataFileAs(shown, dir.file("b.dat"), 7));
  EXPECT_EQ(ReadFileBytes(dir.file("b.dat")), ReadFileBytes(shown));
  // When the source is missing, the save fails and leaves an existing target with its old bytes.
  EXPECT_FALSE(SaveDataFileAs(dir.file("missing.dat"), dir.file("b.dat"), 7));
  EXPECT_EQ(ReadFileBytes(dir.file("b.dat")), ReadFileBytes(shown));
}

TEST(FileProperty, TheDialogsTextsFollowTheKind) {
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  INFOFILEPROPERTY file;
  file.Kind = 0;
  file.Name = "15-05-07 12-00-00.dat";
  file.Folder = "/x/Data/Прибор №25";
  file.Size = -1;
  TryEncodeDateTime({2007, 1, 9, 8, 7, 6, 0}, file.FileTime);
  TPropFileTexts t = PropFileTexts(file);
  EXPECT_EQ(t.Caption, "Свойства: 15-05-07 12-00-00.dat");
  EXPECT_EQ(t.Size, "") << "a size of -1 shows nothing";
  EXPECT_EQ(t.Created, "09.01.07 08:07:06");
  // Nothing about the recorded data was filled in, yet its rows stay visible: visibility follows
  // Kind, not whether there is text to show.
  EXPECT_EQ(t.FirstDate, "");
  EXPECT_TRUE(t.DataRowsShown);

  INFOFILEPROPERTY folder;
  folder.Kind = 1;
  folder.Name = "Прибор №25";
  folder.Folder = "/x/Data";
  // For a folder the same Size field carries a number of files, which is why the caption changes
  // with Kind.
  folder.Size = 3;
  t = PropFileTexts(folder);
  EXPECT_EQ(t.Type, "папка с данными");
  EXPECT_EQ(t.SizeCaption, "Содержит файлов");
  EXPECT_EQ(t.Size, "3");
  EXPECT_FALSE(t.DataRowsShown);
}
