// The file tree and the File menu's file commands.
#include "tests/viewer_ui/ViewerUiSupport.h"

#include "devicelink/core/LinkSession.h"
#include "platform/core/DataSource.h"
#include "platform/widgets/DBGrid.h"
#include "viewer/chart/ChartView.h"

#include <QLabel>
#include <QToolButton>
#include <functional>

namespace {
// Flattens the two tree levels into text, children indented by two spaces, with each node's
// UserRole number in brackets. Comparing the list checks names, order, nesting and kind in one go:
// -1 for the current data, 0 for a folder, 2 for other entries.
QStringList TreeLines(const QTreeWidget *tree) {
  QStringList lines;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem *node = tree->topLevelItem(i);
    lines << QString("%1 [%2]").arg(node->text(0)).arg(node->data(0, Qt::UserRole).toInt());
    for (int j = 0; j < node->childCount(); ++j)
      lines << QString("  %1 [%2]").arg(node->child(j)->text(0)).arg(node->child(j)->data(0, Qt::UserRole).toInt());
  }
  return lines;
}

// Builds the 11 bytes expected at the end of a saved recording: seven characters, then the
// number's four bytes in the machine's own byte order.
QByteArray TrailerOf(int number) {
  QByteArray trailer("Q591804");
  trailer.append(reinterpret_cast<const char *>(&number), 4);
  return trailer;
}
} // namespace

using FileCommands = MainWindowTest;

TEST_F(FileCommands, TheTreeListsDeviceFoldersWithTheirDataFilesAndEverythingElseAsEntries) {
  MakeDataFolder();
  // These entries must exist before Start() for the first listing to contain them. A hidden folder
  // and a link to a folder get kind 2, not 0, so they are not opened up as device folders; the
  // .DAT extension matches in upper case.
  QDir().mkpath(DataPath(".hidden"));
  QFile::link(DataPath("Пустая"), DataPath("link"));
  WriteFileBytes(DataPath(DeviceFolder) + "/UPPER.DAT", "");
  TFMain &w = Start();
  EXPECT_EQ(TreeLines(w.TreeView1), QStringList({
                                        "текущие данные [-1]",
                                        ".hidden [2]",
                                        "a.txt [2]",
                                        "link [2]",
                                        "Прибор №25 [0]",
                                        "  15-05-07 12-00-00.dat [2]",
                                        "  15-05-07 14-00-00.dat [2]",
                                        "  UPPER.DAT [2]",
                                        "Пустая [0]",
                                    }));

  // A plain entry does nothing when double-clicked; refreshing finds new files.
  Select(Node("a.txt"));
  w.TreeView1DblClick();
  EXPECT_TRUE(w.CurrentDataShown);
  // Written after the tree was filled, so its node has to come from the refresh.
  WriteRecording(DataPath("Пустая") + "/new.dat", {{Stamp(9, 0, 0), 1.0}}, 3);
  w.ToolButtonRefresh->click();
  EXPECT_NE(Node("Пустая", "new.dat"), nullptr);
}

TEST_F(FileCommands, AnEmptyDataFolderShowsOnlyTheCurrentData) {
  TFMain &w = Start();
  EXPECT_EQ(TreeLines(w.TreeView1), QStringList{"текущие данные [-1]"});
}

TEST_F(FileCommands, OpeningARecordingShowsItsSpanAndItsRows) {
  MakeDataFolder();
  TFMain &w = Start();
  Select(Node(DeviceFolder, TenMinutesFile));
  w.TreeView1DblClick();
  EXPECT_FALSE(w.CurrentDataShown);
  EXPECT_EQ(w.ShownDeviceNumber, 25);
  EXPECT_EQ(w.OpenedFilePath, RecordingPath(TenMinutesFile));
  EXPECT_EQ(w.LabelData->text(), "Файл 15-05-07 12-00-00.dat");
  EXPECT_EQ(w.LabelData1->text(), "№25    с 15.05.07 12:00:00 по 15.05.07 12:10:00");
  // Label, data set and grid are checked separately, since opening a file has to switch all of
  // them to the opened recording together.
  EXPECT_EQ(w.ShownDataSet(), &w.ClientDataSetOpenData);
  EXPECT_EQ(w.DBGrid1->DataSet(), &w.ClientDataSetOpenData);
  EXPECT_EQ(w.DBGrid1->model()->rowCount(), 600);
  EXPECT_EQ(w.DBGrid1->currentIndex().row(), 0);

  // Back to the current data through its node.
  Select(Node("текущие данные"));
  w.TreeView1DblClick();
  EXPECT_TRUE(w.CurrentDataShown);
  EXPECT_EQ(w.LabelData->text(), "Текущие данные");
  // With no device connected the number falls back to 0, and the 25 of the recording just shown
  // must not linger.
  EXPECT_EQ(w.LabelData1->text(), "№0");
  EXPECT_EQ(w.DBGrid1->model()->rowCount(), 0);
}

TEST_F(FileCommands, AFileWithoutTrailerOrRecordsShowsNumberZeroAndTheNullTime) {
  QDir().mkpath(DataPath(DeviceFolder));
  ASSERT_TRUE(CreateEmptyDataFile(RecordingPath("empty.dat")));
  TFMain &w = Start();
  Select(Node(DeviceFolder, "empty.dat"));
  w.TreeView1DblClick();
  // The number comes from the file's trailer, not from the folder's name, which says 25. Time
  // value zero is 30 December 1899, shown with a two-digit year.
  EXPECT_EQ(w.LabelData1->text(), "№0    с 30.12.99 00:00:00 по 30.12.99 00:00:00");
}

TEST_F(FileCommands, ADataFileThatVanishedIsReportedAndTheShownDataStay) {
  MakeDataFolder();
  TFMain &w = Start();
  Select(Node(DeviceFolder, TenMinutesFile));
  w.TreeView1DblClick();
  // The tree is not refreshed after the removal, so its node can still be selected and opened.
  ASSERT_TRUE(QFile::remove(RecordingPath(MarkerFile)));
  Select(Node(DeviceFolder, MarkerFile));
  w.TreeView1DblClick();
  // ASSERT, not EXPECT: the lines below index boxes[0], which must exist.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString("Файл '%1' не существует!").arg(MarkerFile));
  EXPECT_EQ(boxes[0].caption, "Просмотр файла");
  EXPECT_EQ(boxes[0].flags, MB_OK | MB_ICONERROR);
  EXPECT_EQ(w.LabelData->text(), QString("Файл ") + TenMinutesFile);
  EXPECT_EQ(w.OpenedFilePath, RecordingPath(TenMinutesFile)) << "names the file still shown";
}

// A recording of 600 records cut after 100 of them and 7 stray bytes, as a copy broken
// off midway leaves it.
QByteArray CutRecording(const QByteArray &whole) { return whole.left(53 + 100 * 18 + 7); }

TEST_F(FileCommands, AFileThatIsNoDataFileIsRefusedAndTheShownDataStay) {
  MakeDataFolder();
  QByteArray garbage(500, '\0');
  // A fixed formula (11, 48, 85 and so on, cut to a byte) gives the same junk on each run, so a
  // failure can be repeated.
  for (int i = 0; i < garbage.size(); ++i) garbage[i] = char(i * 37 + 11);
  QByteArray foreignHeader = ReadFileBytes(RecordingPath(TenMinutesFile));
  foreignHeader[0] = 0x00; // the packet signature spoilt
  // 53 bytes is the whole header. The short case below keeps 52 of them, one byte too few, to test
  // the limit exactly.
  const QByteArray header = ReadFileBytes(RecordingPath(TenMinutesFile)).left(53);
  struct Case {
    const char *name;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"garbage.dat", garbage},
      {"foreign.dat", foreignHeader},
      {"short.dat", header.left(52)},
      {"nothing.dat", QByteArray()},
  };
  // Written before Start() so that the tree lists them and they can be opened by double-click.
  for (const Case &c : cases) WriteFileBytes(RecordingPath(c.name), c.bytes);
  TFMain &w = Start();
  Select(Node(DeviceFolder, TenMinutesFile));
  w.TreeView1DblClick();

  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    Select(Node(DeviceFolder, c.name));
    w.TreeView1DblClick();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QString("Не удалось открыть файл '%1'!").arg(c.name));
    EXPECT_EQ(boxes[0].caption, "Просмотр файла");
    EXPECT_EQ(boxes[0].flags, MB_OK | MB_ICONERROR);
    // A refused file must leave everything as it was: path, both labels, grid and the 600 loaded
    // records. That requires a new file to be judged before the shown data are given up.
    EXPECT_FALSE(w.CurrentDataShown);
    EXPECT_EQ(w.OpenedFilePath, RecordingPath(TenMinutesFile));
    EXPECT_EQ(w.LabelData->text(), QString("Файл ") + TenMinutesFile);
    EXPECT_EQ(w.LabelData1->text(), "№25    с 15.05.07 12:00:00 по 15.05.07 12:10:00");
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 600);
    EXPECT_EQ(w.ClientDataSetOpenData.RecordCount(), 600);
  }

  // The same through the open dialog, while the current data are shown.
  w.MenuFileCloseClick();
  boxes.clear();
  ChooseFiles({RecordingPath("garbage.dat")});
  w.MenuFileOpenClick();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Не удалось открыть файл 'garbage.dat'!");
  EXPECT_TRUE(w.CurrentDataShown);
  EXPECT_EQ(w.LabelData->text(), "Текущие данные");
  EXPECT_EQ(w.ShownDataSet(), &w.ClientDataSetCurData);
}

TEST_F(FileCommands, AFileCutShortShowsTheRecordsPresentAndSaysHowManyOfHowMany) {
  MakeDataFolder();
  // The cut file has 53 + 100 * 18 + 7 = 1860 bytes. The 7 left over are less than one 18-byte
  // record, so they must not count as a 101st, while the header still announces 600.
  WriteFileBytes(RecordingPath("cut.dat"), CutRecording(ReadFileBytes(RecordingPath(TenMinutesFile))));
  TFMain &w = Start();
  Select(Node(DeviceFolder, "cut.dat"));
  w.TreeView1DblClick();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Файл 'cut.dat' прочитан не полностью: записей 100 из 600.");
  EXPECT_EQ(boxes[0].caption, "Просмотр файла");
  // A warning, not the error icon of a refused file, because the records that could be read are
  // shown.
  EXPECT_EQ(boxes[0].flags, MB_OK | MB_ICONWARNING);
  EXPECT_FALSE(w.CurrentDataShown);
  EXPECT_EQ(w.OpenedFilePath, RecordingPath("cut.dat"));
  EXPECT_EQ(w.DBGrid1->model()->rowCount(), 100);
  EXPECT_EQ(w.LabelData->text(), "Файл cut.dat");
  // The records are one second apart, so the hundredth lies 99 seconds after 12:00:00, at
  // 12:01:39. Without a trailer the number is 0.
  EXPECT_EQ(w.LabelData1->text(), "№0    с 15.05.07 12:00:00 по 15.05.07 12:01:39") << "its trailer went with the cut";

  // A whole file says nothing.
  boxes.clear();
  Select(Node(DeviceFolder, TenMinutesFile));
  w.TreeView1DblClick();
  EXPECT_TRUE(boxes.empty());
}

// Every way back to the current data ends the time window at their newest reading.
TEST_F(FileCommands, BackToTheCurrentDataTheTimeWindowEndsAtTheNewestReading) {
  MakeDataFolder();
  TFMain &w = Start();
  // 600 readings from 14:00:00 to 14:09:59, taken in as the live handler takes them.
  for (int i = 0; i < 600; ++i) ASSERT_TRUE(AppendDataRecord(w.CurDataPath, Stamp(14, 0, 0) + i * 1000.0, 5.0));
  // The readings went to the file only; Reload() brings them into the data set.
  w.ClientDataSetCurData.Reload();
  // Turns the bottom axis limits back into clock times, so that the visible window can be compared
  // as text.
  const auto shownWindow = [&] {
    const TChartAxis &time = w.PanelGraph->DBChart1->BottomAxis();
    return FormatDateTime("hh:mm:ss", ChartKeyToDateTime(time.Minimum())) + "-" +
           FormatDateTime("hh:mm:ss", ChartKeyToDateTime(time.Maximum()));
  };
  struct Way {
    const char *name;
    std::function<void()> back;
  };
  // The deletion has to stay last: each round begins by opening the ten-minute recording, and that
  // way back removes it.
  const Way ways[] = {
      {"Закрыть", [&] { w.MenuFileCloseClick(); }},
      {"текущие данные",
       [&] {
         Select(Node("текущие данные"));
         w.TreeView1DblClick();
       }},
      {"deleting the shown file",
       [&] {
         answers = {IDYES};
         Select(Node(DeviceFolder, TenMinutesFile));
         w.ToolButtonDeleteClick();
       }},
  };
  for (const Way &way : ways) {
    SCOPED_TRACE(way.name);
    Select(Node(DeviceFolder, TenMinutesFile));
    w.TreeView1DblClick();
    ASSERT_FALSE(w.CurrentDataShown);
    EXPECT_EQ(shownWindow(), "12:00:00-12:03:00") << "a file's window starts at its oldest reading";
    way.back();
    ASSERT_TRUE(w.CurrentDataShown);
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 600);
    // The window is three minutes wide, as with the file above. Counted back from the newest
    // reading, 14:09:59, it starts at 14:06:59.
    EXPECT_EQ(shownWindow(), "14:06:59-14:09:59");
  }
}

TEST_F(FileCommands, SaveAsOfTheCurrentDataAddsTheShownDevicesTrailer) {
  MakeDataFolder();
  TFMain &w = Start();
  ASSERT_TRUE(AppendDataRecord(w.CurDataPath, Stamp(8, 0, 0), 1.5));
  ASSERT_TRUE(AppendDataRecord(w.CurDataPath, Stamp(8, 0, 1), 1.6));
  // Taken before saving, so it serves both as the expected start of each copy and as proof at the
  // end that the source was not changed.
  const QByteArray current = ReadFileBytes(w.CurDataPath);

  // No device connected: number 0.
  ChooseFiles({DataPath("copy0")});
  w.MenuFileSaveAsClick();
  EXPECT_EQ(dialogTitles, QStringList{"Сохранить файл"});
  EXPECT_EQ(ReadFileBytes(DataPath("copy0.dat")), current + TrailerOf(0)) << "the default extension is added";

  // A recording of device 25 opened and closed again while device 7 is connected:
  // the copy carries the number the label shows, 7.
  Link().CurrentDevice.DeviceNumber = 7;
  // Opening the recording puts 25 on the label; closing it must bring back the connected device's
  // 7. A number kept from the recording would end up in the copy's trailer.
  Select(Node(DeviceFolder, TenMinutesFile));
  w.TreeView1DblClick();
  w.MenuFileCloseClick();
  EXPECT_EQ(w.LabelData1->text(), "№7");
  ChooseFiles({DataPath("copy7.dat")});
  w.MenuFileSaveAsClick();
  EXPECT_EQ(ReadFileBytes(DataPath("copy7.dat")), current + TrailerOf(7));
  EXPECT_EQ(ReadFileBytes(w.CurDataPath), current) << "the current data stay without trailer";
  EXPECT_TRUE(boxes.empty());
}

TEST_F(FileCommands, SaveAsOfARecordingIsAnExactCopyAndAsksBeforeOverwriting) {
  MakeDataFolder();
  TFMain &w = Start();
  Select(Node(DeviceFolder, TenMinutesFile));
  w.TreeView1DblClick();
  const QByteArray recording = ReadFileBytes(RecordingPath(TenMinutesFile));
  WriteFileBytes(DataPath("old.dat"), "old");

  // No: back to the dialog, which is then cancelled; the file stays as it was.
  answers = {IDNO};
  ChooseFiles({DataPath("old.dat"), QString()});
  w.MenuFileSaveAsClick();
  EXPECT_EQ(dialogTitles.size(), 2);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Файл с таким именем уже существует!\nПереписать?");
  EXPECT_EQ(boxes[0].caption, "Сохранение файла");
  EXPECT_EQ(boxes[0].flags, MB_YESNO | MB_ICONWARNING);
  EXPECT_EQ(ReadFileBytes(DataPath("old.dat")), "old");

  answers = {IDYES};
  ChooseFiles({DataPath("old.dat")});
  w.MenuFileSaveAsClick();
  // Equal to the recording to the last byte: it already ends in its own trailer, and a second one
  // must not be added.
  EXPECT_EQ(ReadFileBytes(DataPath("old.dat")), recording);
}

TEST_F(FileCommands, SaveAsRefusesTheShownFileAndTheCurrentDataFile) {
  MakeDataFolder();
  TFMain &w = Start();
  ASSERT_TRUE(AppendDataRecord(w.CurDataPath, Stamp(8, 0, 0), 1.5));
  const QByteArray current = ReadFileBytes(w.CurDataPath);

  // One box in all means that the refusal comes instead of the overwrite question, although
  // cur.dat exists. The empty second choice then cancels the dialog that comes back.
  ChooseFiles({w.CurDataPath, QString()});
  w.MenuFileSaveAsClick();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Файл 'cur.dat' сейчас показан или пополняется текущими данными.\nВыберите другое имя.");
  EXPECT_EQ(boxes[0].caption, "Сохранение файла");
  EXPECT_EQ(dialogTitles.size(), 2) << "the dialog comes back";
  EXPECT_EQ(ReadFileBytes(w.CurDataPath), current);

  // With a recording shown, both its own file and cur.dat are refused.
  Select(Node(DeviceFolder, MarkerFile));
  w.TreeView1DblClick();
  const QByteArray recording = ReadFileBytes(RecordingPath(MarkerFile));
  boxes.clear();
  // The second path leads to cur.dat by way of "..", so comparing paths as plain text would miss
  // it. Two refusals and one cancel use up the three choices.
  ChooseFiles({RecordingPath(MarkerFile), folder.path() + "/Data/../cur.dat", QString()});
  w.MenuFileSaveAsClick();
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(ReadFileBytes(RecordingPath(MarkerFile)), recording);
  EXPECT_EQ(ReadFileBytes(w.CurDataPath), current);
}

TEST_F(FileCommands, AFailedCopyLeavesTheTargetAlone) {
  MakeDataFolder();
  TFMain &w = Start();
  Select(Node(DeviceFolder, TenMinutesFile));
  w.TreeView1DblClick();
  ASSERT_TRUE(QFile::remove(RecordingPath(TenMinutesFile))); // gone from under the window
  WriteFileBytes(DataPath("target.dat"), "kept");
  // The user agrees to overwrite, yet the source is gone. The old target must survive, so it may
  // not be deleted or emptied before the copy is known to work.
  answers = {IDYES};
  ChooseFiles({DataPath("target.dat")});
  w.MenuFileSaveAsClick();
  EXPECT_EQ(ReadFileBytes(DataPath("target.dat")), "kept") << "no trailer on a copy that failed";
}

TEST_F(FileCommands, DeletingTheShownFileReturnsToTheCurrentData) {
  MakeDataFolder();
  TFMain &w = Start();
  Select(Node(DeviceFolder, TenMinutesFile));
  w.TreeView1DblClick();
  ASSERT_FALSE(w.CurrentDataShown);

  answers = {IDYES};
  // The node selected for opening is still the selected one, so the deletion applies to the file
  // on show.
  w.ToolButtonDeleteClick();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString("Удалить файл '%1'?").arg(TenMinutesFile));
  EXPECT_EQ(boxes[0].caption, "");
  EXPECT_EQ(boxes[0].flags, MB_YESNO);
  EXPECT_TRUE(w.CurrentDataShown);
  EXPECT_EQ(w.ShownDataSet(), &w.ClientDataSetCurData);
  EXPECT_EQ(w.LabelData->text(), "Текущие данные");
  EXPECT_FALSE(QFileInfo::exists(RecordingPath(TenMinutesFile)));
  EXPECT_EQ(Node(DeviceFolder, TenMinutesFile), nullptr);
}

TEST_F(FileCommands, DeletingAsksAndExplainsWhatCannotGo) {
  MakeDataFolder();
  TFMain &w = Start();
  // One round of the table: the node to select (an empty child means the top-level node itself),
  // the replies to give, the texts of the boxes in order, and whether the node is gone afterwards.
  struct Case {
    QString root, child;
    std::vector<int> answers;
    QStringList texts;
    bool nodeGone;
  };
  // The rounds share one window and one folder, so order and replies matter: the IDNO for the
  // marker file keeps it for the checks after the loop. a.txt is no folder, so it gets the
  // question for a vanished one, and agreeing removes the node but not the file.
  const std::vector<Case> cases = {
      {"текущие данные", "", {}, {"Текущие данные удалить нельзя"}, false},
      {DeviceFolder, "", {IDYES}, {"Удалить папку 'Прибор №25'?", "Папку удалить нельзя, так как она не пустая"}, false},
      {DeviceFolder, MarkerFile, {IDNO}, {QString("Удалить файл '%1'?").arg(MarkerFile)}, false},
      {"a.txt", "", {IDYES}, {"Папка 'a.txt' уже не существует! Удалить из списка?"}, true},
      {"Пустая", "", {IDYES}, {"Удалить папку 'Пустая'?"}, true},
  };
  for (const Case &c : cases) {
    boxes.clear();
    answers = c.answers;
    Select(Node(c.root, c.child));
    w.ToolButtonDeleteClick();
    QStringList texts;
    for (const ShownBox &box : boxes) texts << box.text;
    EXPECT_EQ(texts, c.texts) << c.root.toStdString();
    EXPECT_EQ(Node(c.root, c.child) == nullptr, c.nodeGone) << c.root.toStdString();
  }
  EXPECT_TRUE(QFileInfo::exists(DataPath("a.txt"))) << "only the node goes";
  EXPECT_FALSE(QFileInfo::exists(DataPath("Пустая")));
  EXPECT_TRUE(QFileInfo::exists(RecordingPath(MarkerFile)));

  // A data file deleted outside the program is only taken off the list.
  ASSERT_TRUE(QFile::remove(RecordingPath(MarkerFile)));
  boxes.clear();
  answers = {IDYES};
  Select(Node(DeviceFolder, MarkerFile));
  w.ToolButtonDeleteClick();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString("Файл '%1' уже не существует! Удалить из списка?").arg(MarkerFile));
  EXPECT_EQ(boxes[0].caption, "Удаление файла");
  EXPECT_EQ(Node(DeviceFolder, MarkerFile), nullptr);
}
