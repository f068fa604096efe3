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

  // Saying no to the overwrite question brings the dialog back. ChooseFiles therefore needs two
  // entries, and the empty one cancels the second dialog.
  answers = {IDNO};
  ChooseFiles({target, QString()});
  w.MenuFileExportTxtClick();
  EXPECT_EQ(dialogTitles, QStringList({"Сохранить файл", "Сохранить файл"}));
  EXPECT_EQ(ReadFileBytes(target), "old");

  answers = {IDYES};
  // The name has no extension. It becomes export.txt, which still holds "old", so the overwrite
  // question comes again and needs the IDYES.
  ChooseFiles({folder.file("export")});
  w.MenuFileExportTxtClick();
  // Rows keep the file's order, so the 2002 stamp stays second. Fields are split by a tab, lines
  // end in CRLF, and the decimal sign is a comma.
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
  QString folderShown;
  // The folder is noted while the dialog is up; rejecting it then ends the command without an
  // export.
  SetModalHandler([&](QDialog *dialog) {
    folderShown = qobject_cast<QFileDialog *>(dialog)->directory().absolutePath();
    return int(QDialog::Rejected);
  });
  w.MenuFileExportTxtClick();
  EXPECT_EQ(folderShown, QDir::currentPath());
}

// Each file dialog of the File menu shows its filter as the program names it, with no
// patterns added to the name.
TEST_F(ExportMenu, EachFileDialogShowsItsFilterAsItIsNamed) {
  TFMain &w = Start();
  const struct {
    void (TFMain::*command)();
    const char *title;
    const char *filter;
  } dialogs[] = {
      {&TFMain::MenuFileOpenClick, "Открыть файл", "Файлы с данными(*.dat)"},
      {&TFMain::MenuFileSaveAsClick, "Сохранить файл", "Файлы с данными(*.dat)"},
      {&TFMain::MenuFileExportTxtClick, "Сохранить файл", "Текстовые файлы(*.txt)"},
      {&TFMain::MenuFileExportXMLClick, "Сохранить файл", "Файлы XML(*.xml)"},
  };
  for (const auto &d : dialogs) {
    // Titles pile up from dialog to dialog, so they are cleared to compare one command at a time.
    dialogTitles.clear();
    // An empty choice cancels the dialog, so no command opens or writes a file.
    ChooseFiles({QString()});
    (w.*d.command)();
    EXPECT_EQ(dialogTitles, QStringList{d.title});
    EXPECT_EQ(dialogFilters, QStringList{d.filter}) << d.title;
  }
}

TEST_F(ExportMenu, TheHiddenXmlItemWritesTheDataPacket) {
  TFMain &w = Start();
  ASSERT_TRUE(AppendDataRecord(w.CurDataPath, Stamp(8, 0, 0), 1.5));
  // The record was appended straight to the file behind the window; going back to the current data
  // comes before the export, which must contain it.
  w.MenuFileCloseClick();
  ChooseFiles({folder.file("packet")});
  w.MenuFileExportXMLClick();
  const QByteArray xml = ReadFileBytes(folder.file("packet.xml"));
  // The time is written without a separator before the milliseconds, so 08:00:00.000 becomes
  // 08:00:00000. Press has a decimal point here, unlike the comma of the text export.
  EXPECT_TRUE(xml.contains("<ROW Date=\"20070515T08:00:00000\" Press=\"1.5\"/>")) << xml.constData();
}
