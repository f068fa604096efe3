// The property command of the file panel and its dialog.
#include "tests/viewer_ui/ViewerUiSupport.h"

#include "devicelink/core/LinkSession.h"
#include "viewer/core/FileProperty.h"
#include "viewer/forms/UPropFile.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>

using namespace viewer;

namespace {
// Tests the property command by running it on tree nodes of a started main window and comparing
// what its dialog shows. The fixture's helper selects a node, reads the dialog from inside a modal
// handler and returns the texts as one value, so a test can compare them all at once or pick
// single fields. Cases that should end in a message box or in nothing call the command directly
// and count the boxes, which add up within a test.
struct Shown {
  QString caption, type, place, sizeCaption, size, number, first, last, count;
  bool dataRows = false;
  bool operator==(const Shown &) const = default;
};

// Prints both sides of a failed comparison. It stays in the namespace of its argument type so that
// the test framework finds it by argument-dependent lookup.
std::ostream &operator<<(std::ostream &out, const Shown &s) {
  return out << QStringList{s.caption, s.type, s.place, s.sizeCaption, s.size, s.number, s.first, s.last, s.count}
                    .join(" | ")
                    .toStdString()
             << (s.dataRows ? " +rows" : " -rows");
}
} // namespace

class PropFile : public MainWindowTest {
protected:
  // Runs the property command on a node and reads the dialog it shows.
  Shown Properties(QTreeWidgetItem *node, QString *created = nullptr) {
    Select(node);
    Shown shown;
    // Tells a dialog that never appeared from one whose texts are all empty.
    bool opened = false;
    // Set before the command runs, because the dialog is read and closed while the command is
    // still executing.
    SetModalHandler([&](QDialog *dialog) {
      auto *p = qobject_cast<TFPropFile *>(dialog);
      EXPECT_NE(p, nullptr);
      // The expectation above does not stop the handler, so a dialog of another type must leave
      // here before its labels are used.
      if (!p) return int(QDialog::Rejected);
      opened = true;
      // isHidden() reports a label hidden on its own account, whether or not the dialog itself is
      // on screen. The last field is true only if both the first and the last of the data rows are
      // left showing.
      shown = {p->windowTitle(),        p->Label11->text(),     p->Label8->text(),
               p->Label2->text(),       p->StaticText1->text(), p->StaticText4->text(),
               p->StaticText5->text(),  p->StaticText6->text(), p->StaticText7->text(),
               !p->Label5->isHidden() && !p->StaticText7->isHidden()};
      // Kept apart from the compared texts, since the creation time differs with every run.
      if (created) *created = p->StaticText2->text();
      // Every value is read as shown, and said to be what its caption says.
      const std::pair<QLabel *, QLabel *> rows[] = {{p->Label9, p->Label11}, {p->Label10, p->Label8},
                                                    {p->Label2, p->StaticText1}, {p->Label3, p->StaticText2},
                                                    {p->Label4, p->StaticText4}, {p->Label5, p->StaticText5},
                                                    {p->Label6, p->StaticText6}, {p->Label7, p->StaticText7}};
      for (const auto &[caption, value] : rows) {
        const QAccessibleInterface *read = QAccessible::queryAccessibleInterface(value);
        EXPECT_EQ(read->text(QAccessible::Name), value->text()) << caption->text().toStdString();
        EXPECT_EQ(read->text(QAccessible::Description), caption->text());
      }
      p->Button1->click();
      return int(QDialog::Accepted);
    });
    main->ToolButtonPropertyClick();
    // The handler holds references to this method's locals, so it must be gone before they are.
    SetModalHandler({});
    EXPECT_TRUE(opened);
    return shown;
  }
};

TEST_F(PropFile, ARecordingShowsItsPlaceSizeDeviceDatesAndRecords) {
  MakeDataFolder();
  Start();
  QString created;
  const Shown shown = Properties(Node(DeviceFolder, TenMinutesFile), &created);
  EXPECT_EQ(shown, (Shown{"Свойства: 15-05-07 12-00-00.dat", "файл данных", DataPath(DeviceFolder), "Размер:",
                          "10864 байт", "25", "15.05.07 12:00:00", "15.05.07 12:10:00", "600", true}));
  // Created just now, to the second.
  const QDateTime now = QDateTime::currentDateTime();
  // Qt reads a two-digit year as 19yy, so 26 becomes 1926 and needs the hundred years to give
  // 2026.
  const QDateTime when = QDateTime::fromString(created, "dd.MM.yy hh:mm:ss").addYears(100);
  EXPECT_LE(std::abs(when.secsTo(now)), 120) << created.toStdString();
}

TEST_F(PropFile, MarkersSortFirstByTheirDate) {
  MakeDataFolder();
  Start();
  const Shown shown = Properties(Node(DeviceFolder, MarkerFile));
  EXPECT_EQ(shown.first, "01.01.02 23:36:53");
  EXPECT_EQ(shown.last, "15.05.07 14:00:02");
  EXPECT_EQ(shown.count, "4");
}

TEST_F(PropFile, TheCurrentDataShowTheConnectedDevicesNumber) {
  TFMain &w = Start();
  ASSERT_TRUE(AppendDataRecord(w.CurDataPath, Stamp(8, 0, 0), 1.5));
  Link().CurrentDevice.DeviceNumber = 31;
  const Shown shown = Properties(Node("текущие данные"));
  // The 71 bytes are 53 ahead of the records plus one record of 18. With a single record, the
  // first and last times are the same.
  EXPECT_EQ(shown, (Shown{"Свойства: текущие данные", "файл данных", "", "Размер:", "71 байт", "31",
                          "15.05.07 08:00:00", "15.05.07 08:00:00", "1", true}));
}

TEST_F(PropFile, ADeviceFolderShowsItsNumberOfFilesWithoutDataRows) {
  MakeDataFolder();
  Start();
  const Shown shown = Properties(Node(DeviceFolder));
  EXPECT_EQ(shown.caption, "Свойства: Прибор №25");
  EXPECT_EQ(shown.type, "папка с данными");
  EXPECT_EQ(shown.place, DataPath("").chopped(1));
  EXPECT_EQ(shown.sizeCaption, "Содержит файлов");
  EXPECT_EQ(shown.size, "2");
  EXPECT_FALSE(shown.dataRows);
}

TEST_F(PropFile, AnEmptyFileShowsNoDatesAndAVanishedOneIsReported) {
  MakeDataFolder();
  ASSERT_TRUE(CreateEmptyDataFile(RecordingPath("empty.dat")));
  TFMain &w = Start();
  const Shown shown = Properties(Node(DeviceFolder, "empty.dat"));
  EXPECT_EQ(shown.first, "");
  EXPECT_EQ(shown.last, "");
  EXPECT_EQ(shown.count, "0");
  EXPECT_EQ(shown.number, "0");

  // Removed after the window has started, so the tree still has a node to select for a file that
  // is gone.
  ASSERT_TRUE(QFile::remove(RecordingPath(MarkerFile)));
  Select(Node(DeviceFolder, MarkerFile));
  w.ToolButtonPropertyClick();
  // Stops the test if there is no box, because the next lines index into the list.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, QString("Файл '%1' не существует!").arg(MarkerFile));
  EXPECT_EQ(boxes[0].caption, "Свойства файла");
  EXPECT_EQ(boxes[0].flags, MB_OK | MB_ICONERROR);

  ASSERT_TRUE(QDir(DataPath("Пустая")).removeRecursively());
  Select(Node("Пустая"));
  w.ToolButtonPropertyClick();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, "Папка 'Пустая' не существует!");

  // A plain entry has no properties to show.
  Select(Node("a.txt"));
  w.ToolButtonPropertyClick();
  // Still the two boxes from before: the command stayed silent.
  EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(PropFile, ADamagedFileIsReportedOrShowsHowManyOfItsRecordsAreThere) {
  MakeDataFolder();
  const QByteArray whole = ReadFileBytes(RecordingPath(TenMinutesFile));
  // 1860 bytes: 100 whole records and 7 bytes of the next, which must not be counted.
  WriteFileBytes(RecordingPath("cut.dat"), whole.left(53 + 100 * 18 + 7));
  WriteFileBytes(RecordingPath("garbage.dat"), QByteArray(500, 'x'));
  TFMain &w = Start();

  const Shown cut = Properties(Node(DeviceFolder, "cut.dat"));
  EXPECT_EQ(cut.count, "100 из 600");
  EXPECT_EQ(cut.first, "15.05.07 12:00:00");
  // The records are a second apart, so the hundredth lies 99 seconds after 12:00:00.
  EXPECT_EQ(cut.last, "15.05.07 12:01:39");
  EXPECT_EQ(cut.size, QString("%1 байт").arg(53 + 100 * 18 + 7));
  EXPECT_TRUE(boxes.empty());

  Select(Node(DeviceFolder, "garbage.dat"));
  SetModalHandler([](QDialog *) {
    ADD_FAILURE() << "no properties for a file that is no data file";
    return int(QDialog::Rejected);
  });
  w.ToolButtonPropertyClick();
  SetModalHandler({});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Не удалось открыть файл 'garbage.dat'!");
  EXPECT_EQ(boxes[0].caption, "Свойства файла");
  EXPECT_EQ(boxes[0].flags, MB_OK | MB_ICONERROR);
}

TEST_F(PropFile, ALongPlaceShowsItselfAsAHint) {
  // The dialog takes its values from this global when it is constructed, so each folder is set
  // before its dialog is built. The reset drops whatever an earlier test left there.
  FileProperty = INFOFILEPROPERTY{};
  FileProperty.Name = "x.dat";
  FileProperty.Folder = "/short";
  TFPropFile fits;
  EXPECT_TRUE(fits.Label8->toolTip().isEmpty());
  FileProperty.Folder = "/" + QString(200, u'я');
  TFPropFile cut;
  EXPECT_EQ(cut.Label8->toolTip(), FileProperty.Folder);
}
