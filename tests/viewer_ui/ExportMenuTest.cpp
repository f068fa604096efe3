// The File menu's export commands.
#include "tests/viewer_ui/ViewerUiSupport.h"

#include "platform/core/Cp1251.h"
#include "platform/widgets/StatusBar.h"

#include <QDir>

using ExportMenu = MainWindowTest;

TEST_F(ExportMenu, WritesTheShownDataAsTextAfterAskingAboutAnExistingFile) {
  MakeDataFolder();
  TFMain &w = Start();
  Select(Node(DeviceFolder, MarkerFile));
  w.TreeView1DblClick();
  const QString target = folder.file("export.txt");
  WriteFileBytes(target, "old");

  answers = {IDNO};
  ChooseFiles({target, QString()});
  w.MenuFileExportTxtClick();
  EXPECT_EQ(dialogTitles, QStringList({"Сохранить файл", "Сохранить файл"}));
  EXPECT_EQ(ReadFileBytes(target), "old");

  answers = {IDYES};
  ChooseFiles({folder.file("export")});
  w.MenuFileExportTxtClick();
  EXPECT_EQ(FromCp1251(ReadFileBytes(folder.file("export.txt"))),
            "15.05.2007 14:00:00\t3,5\r\n"
            "01.01.2002 23:36:53\t385\r\n"
            "15.05.2007 14:00:01\t-2000\r\n"
            "15.05.2007 14:00:02\t-1999,9\r\n");
  EXPECT_EQ(w.StatusBar1->PanelText(0), "");
  EXPECT_EQ(w.ClientDataSetOpenData.RecNo(), 4) << "left at its end";
}

TEST_F(ExportMenu, StartsInTheCurrentFolderWithTheTextFilter) {
  TFMain &w = Start();
  QString folderShown, filter;
  SetModalHandler([&](QDialog *dialog) {
    auto *files = qobject_cast<QFileDialog *>(dialog);
    folderShown = files->directory().absolutePath();
    filter = files->nameFilters().join(";;");
    return int(QDialog::Rejected);
  });
  w.MenuFileExportTxtClick();
  EXPECT_EQ(folderShown, QDir::currentPath());
  EXPECT_EQ(filter, "Текстовые файлы(*.txt) (*.txt)");
}

TEST_F(ExportMenu, TheHiddenXmlItemWritesTheDataPacket) {
  TFMain &w = Start();
  ASSERT_TRUE(AppendDataRecord(w.CurDataPath, Stamp(8, 0, 0), 1.5));
  w.MenuFileCloseClick();
  ChooseFiles({folder.file("packet")});
  w.MenuFileExportXMLClick();
  const QByteArray xml = ReadFileBytes(folder.file("packet.xml"));
  EXPECT_TRUE(xml.contains("<ROW Date=\"20070515T08:00:00000\" Press=\"1.5\"/>")) << xml.constData();
}
