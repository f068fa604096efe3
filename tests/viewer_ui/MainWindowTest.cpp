// Start-up, shutdown, the window menu and the keyboard shortcuts of the main window.
#include "tests/viewer_ui/ViewerUiSupport.h"

#include "devicelink/core/LinkSession.h"
#include "devicelink/forms/UInfo.h"
#include "platform/core/IniFile.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/StatusBar.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {
// The whole screen, with nothing taken off for panels. The bounds tests compute their expectations
// from it, so they hold on a screen of another size.
QSize Screen() { return QGuiApplication::primaryScreen()->geometry().size(); }

void Press(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(target, key, modifiers);
}
} // namespace

using MainWindow = MainWindowTest;

// Starts in a scratch folder with no earlier settings or data, so each check here is a default of
// the program.
TEST_F(MainWindow, StartsOnAnEmptyCurrentDataFileWithTheDeviceCommandsDisabled) {
  TFMain &w = Start();
  EXPECT_EQ(w.windowTitle(), "Kalvero 1.0");
  // 53 bytes is a header with no records: ExpectedDataFile builds one of the same length, and a
  // record there adds 18 bytes more.
  EXPECT_EQ(ReadFileBytes(folder.file("cur.dat")).size(), 53);
  EXPECT_TRUE(QFileInfo(folder.file("Data")).isDir());
  EXPECT_TRUE(w.CurrentDataShown);
  EXPECT_EQ(w.ShownDataSet(), &w.ClientDataSetCurData);
  EXPECT_TRUE(w.ClientDataSetCurData.Active());
  EXPECT_EQ(w.DBGrid1->model()->rowCount(), 0);
  EXPECT_FALSE(Link().DeviceConnected);

  for (QAction *item : {w.MenuManagerCurrent, w.MenuManagerReadMemory, w.MenuManagerInit, w.PopupMenuInit})
    EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
  EXPECT_FALSE(w.ToolButton7->isEnabled());
  EXPECT_TRUE(w.MenuManagerCurrent->isChecked()); // live data on by default
  EXPECT_TRUE(w.PopupMenuCurrent->isChecked());
  for (QAction *item : {w.MenuWindowPanelFiles, w.MenuWindowIndication, w.MenuWindowTable})
    EXPECT_TRUE(item->isChecked()) << item->objectName().toStdString();
  EXPECT_FALSE(w.MenuFileExportXML->isVisible());
  EXPECT_FALSE(w.MenuHelpContents->isVisible());
  EXPECT_FALSE(w.StaticTextCurData->isEnabled());
  // isHidden is asked instead of isVisible because the window has not been shown yet, and until
  // then Qt reports its children as not visible.
  EXPECT_FALSE(w.StaticTextCurData->isHidden());
  ASSERT_NE(w.PluginPaths, nullptr);

  // The tool buttons carry their menu items.
  EXPECT_EQ(w.ToolButton1->defaultAction(), w.MenuFileOpen);
  EXPECT_EQ(w.ToolButton5->defaultAction(), w.MenuManagerConnect);
  EXPECT_EQ(w.ToolButton9->defaultAction(), w.MenuHelpAbout);
  EXPECT_EQ(w.ToolButton7->menu(), w.PopupMenu1);

  // Status panel 0 follows the window's width.
  w.show();
  // Qt holds back the resize event of a hidden widget, so the window is shown first. Of the 700
  // pixels panel 0 gets 640, the width less 60, while panel 1 stays at 50.
  w.resize(700, 400);
  EXPECT_EQ(w.StatusBar1->PanelWidth(0), 640);
  EXPECT_EQ(w.StatusBar1->PanelWidth(1), 50);
}

TEST_F(MainWindow, MenuItemsShowTheirShortcutsAsText) {
  TFMain &w = Start();
  const std::vector<std::pair<QAction *, QString>> items = {
      {w.MenuFileOpen, "Открыть...\tCtrl+O"},
      {w.MenuFileSaveAs, "Сохранить как...\tCtrl+S"},
      {w.MenuFileClose, "Закрыть"},
      {w.MenuFilePrint, "Печать\tCtrl+P"},
      {w.MenuFileExit, "Выход из программы\tAlt+F4"},
      {w.MenuManagerConnect, "Установка связи с прибором\tShift+F2"},
      {w.MenuManagerReadMemory, "Считать накопленные значения...\tShift+F5"},
      {w.MenuSetupChange, "Настройка программы...\tShift+F7"},
      {w.MenuSetupCOM, "Настройка СОМ-порта..."},
      {w.MenuWindowTable, "Таблица\tAlt+3"},
      {w.MenuHelpKey, "Действующие клавиши\tCtrl+F1"},
      {w.MenuHelpAbout, "О программе...\tShift+F1"},
  };
  for (const auto &[item, text] : items) {
    EXPECT_EQ(item->text(), text);
    // The shortcut is part of the text, after the tab, and the action itself holds none. The
    // window handles the keys, so a shortcut set here as well would give Qt a second claim on the
    // same key.
    EXPECT_TRUE(item->shortcut().isEmpty()) << "no key of Qt's own: " << text.toStdString();
  }
  // Left to itself, Qt makes the icon text from the item's text and drops the dots, so a caption
  // that keeps them has to be set separately.
  EXPECT_EQ(w.MenuFileOpen->iconText(), "Открыть...");
}

TEST_F(MainWindow, DebugArgumentInAnyCaseAddsToTheCaption) {
  // The arguments are replaced before the start because the caption is made then. The capitals are
  // accepted here, while the lower-case word with a forward slash below is not: the prefix
  // decides, not the case.
  SetCommandLineForTesting({"kalvero", "\\DEBUG"});
  EXPECT_EQ(Start().windowTitle(), "Kalvero 1.0(debug)");
  EXPECT_TRUE(Link().DebugMode);

  SetCommandLineForTesting({"kalvero", "/debug"});
  EXPECT_EQ(Restart().windowTitle(), "Kalvero 1.0");
  EXPECT_FALSE(Link().DebugMode);
}

// Exceeding the screen in width alone is enough: the written height and corner are dropped too. On
// a screen of 800 by 800, the written 50, 40, 900, 400 becomes 0, 0, 800, 770.
TEST_F(MainWindow, AWindowLargerThanTheScreenOpensAtTheCornerWithTheScreensWidth) {
  {
    // The block writes the file out and ends the object before Start reads the same settings.
    TIniFile ini(IniPath());
    ini.WriteInteger("Form", "Top", 40);
    ini.WriteInteger("Form", "Left", 50);
    ini.WriteInteger("Form", "Width", Screen().width() + 100);
    ini.WriteInteger("Form", "Height", 400);
    ASSERT_TRUE(ini.UpdateFile());
  }
  TFMain &w = Start();
  EXPECT_EQ(w.frameGeometry(), QRect(QPoint(0, 0), Screen() - QSize(0, 30)));

  // The bounds written at exit are taken unchanged next time.
  Restart();
  // The saved width now equals the screen's and no longer exceeds it, so the correction does not
  // apply a second time.
  EXPECT_EQ(main->frameGeometry(), QRect(QPoint(0, 0), Screen() - QSize(0, 30)));
}

// Width and Height are the window's outer size, frame included, both ways; the
// information window's default corner is the centre of the bounds the window took.
TEST_F(MainWindow, TheBoundsAreTheOuterBoundsTheWindowTook) {
  struct Case {
    const char *name;
    QRect written;   // Left, Top, Width, Height as the INI file holds them
    QSize outerSize; // what the window took; empty: as written
  };
  // The minimum applies to the area inside the frame, so the frame's size is added before it is
  // compared with the written outer size.
  const QSize minimum(540, 300);
  const Case cases[] = {
      {"the screen's size", QRect(QPoint(0, 0), Screen()), {}},
      {"below the minimum size", QRect(20, 10, 100, 100), {}},
      {"an ordinary size", QRect(30, 40, 700, 500), {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's exit saved its bounds and the information window's place. Were they left
    // in the file, this case would not get the default corner checked below.
    QFile::remove(IniPath());
    {
      TIniFile ini(IniPath());
      ini.WriteInteger("Form", "Top", c.written.top());
      ini.WriteInteger("Form", "Left", c.written.left());
      ini.WriteInteger("Form", "Width", c.written.width());
      ini.WriteInteger("Form", "Height", c.written.height());
      ASSERT_TRUE(ini.UpdateFile());
    }
    TFMain &w = Start();
    const QSize frame = w.frameGeometry().size() - w.size();
    // With no frame the inner and outer sizes would be equal, and the checks below would pass
    // whichever of the two the program used.
    ASSERT_FALSE(frame.isNull()) << "a window with a frame shows the difference";
    // Each dimension is raised on its own. With a frame of 2 by 2, a written 100 by 100 becomes
    // 542 by 302, while 700 by 500 stays as it is.
    const QSize outer = c.written.size().expandedTo(minimum + frame);
    EXPECT_EQ(w.frameGeometry(), QRect(c.written.topLeft(), outer));
    // For the ordinary size this is 30 + 700 / 2 = 380 across and 40 + 500 / 2 = 290 down.
    EXPECT_EQ(Link().InfoLeft, c.written.left() + outer.width() / 2);
    EXPECT_EQ(Link().InfoTop, c.written.top() + outer.height() / 2);

    // Written back as taken, and taken unchanged next time.
    TFMain &again = Restart();
    EXPECT_EQ(again.frameGeometry(), QRect(c.written.topLeft(), outer));
    // Stopping here puts the exit's write to the INI file before the next case removes that file.
    Stop();
  }
}

TEST_F(MainWindow, Alt3HidesTheTableAndTheNextStartKeepsItHidden) {
  TFMain &w = Start();
  Activate(w);
  // The key goes to the grid, not to the window, so this also shows that a shortcut works while a
  // child has the focus.
  Press(w.DBGrid1, Qt::Key_3, Qt::AltModifier);
  EXPECT_TRUE(w.PanelTable->isHidden());
  EXPECT_FALSE(w.MenuWindowTable->isChecked());
  EXPECT_EQ(ProgramSettings.PanelTable, 0);

  TFMain &again = Restart();
  EXPECT_TRUE(again.PanelTable->isHidden());
  EXPECT_FALSE(again.MenuWindowTable->isChecked());
  EXPECT_FALSE(again.PanelFiles->isHidden());

  // The window menu's toggles flip back.
  again.MenuWindowTable->trigger();
  EXPECT_FALSE(again.PanelTable->isHidden());
  EXPECT_TRUE(again.MenuWindowTable->isChecked());
  again.MenuWindowPanelFiles->trigger();
  again.MenuWindowIndication->trigger();
  EXPECT_TRUE(again.PanelFiles->isHidden());
  EXPECT_TRUE(again.StaticTextCurData->isHidden());
}

TEST_F(MainWindow, CtrlShiftOOpensAFileLikeCtrlO) {
  MakeDataFolder();
  TFMain &w = Start();
  Activate(w);
  // The two paths answer two dialogs in turn: the first key press gets the ten-minute recording,
  // the second the one with a marker.
  ChooseFiles({RecordingPath(TenMinutesFile), RecordingPath(MarkerFile)});
  Press(w.TreeView1, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(dialogTitles, QStringList{"Открыть файл"});
  EXPECT_EQ(w.LabelData->text(), QString("Файл ") + TenMinutesFile);
  EXPECT_EQ(w.OpenedFilePath, RecordingPath(TenMinutesFile));

  Activate(w); // a window manager hands the focus back when the dialog closes
  Press(w.TreeView1, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(dialogTitles.size(), 2);
  EXPECT_EQ(w.LabelData->text(), QString("Файл ") + MarkerFile);
}

TEST_F(MainWindow, ShortcutsDoNothingWhileTheInformationWindowIsActive) {
  TFMain &w = Start();
  Activate(w);
  TFInfo info;
  Activate(info);
  // No file is offered. If a dialog did open, its title would be recorded and the check below
  // would fail.
  ChooseFiles({});
  Press(&info, Qt::Key_3, Qt::AltModifier);
  Press(&info, Qt::Key_O, Qt::ControlModifier);
  EXPECT_FALSE(w.PanelTable->isHidden());
  EXPECT_TRUE(dialogTitles.isEmpty());

  // The same key works once the main window is active again, which shows that the active window
  // made the difference and not a key press that went astray.
  Activate(w);
  Press(w.DBGrid1, Qt::Key_3, Qt::AltModifier);
  EXPECT_TRUE(w.PanelTable->isHidden());
}

TEST_F(MainWindow, AKeyIsConsumedEvenWhenItsCommandIsDisabled) {
  TFMain &w = Start();
  Activate(w);
  QSignalSpy closed(&w, &TFMain::FormClosed);
  w.MenuFileSaveAs->setEnabled(false);
  ChooseFiles({});
  Press(w.DBGrid1, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(dialogTitles.isEmpty()) << "Save As is disabled";
  Press(w.DBGrid1, Qt::Key_F4, Qt::ShiftModifier); // live data: disabled while not connected
  // Shift+F4 must not be taken for Alt+F4: the window has to survive it for the next check to mean
  // anything.
  EXPECT_TRUE(w.isVisible());

  // Alt+Shift+F4 is the exit row, which comes before Shift+F4.
  Press(w.DBGrid1, Qt::Key_F4, Qt::AltModifier | Qt::ShiftModifier);
  // Both rows match this key combination. A single close signal shows that the exit row was found
  // first and that it ran once.
  EXPECT_EQ(closed.count(), 1);
  EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindow, ShiftF1ShowsTheAboutBox) {
  TFMain &w = Start();
  Activate(w);
  QString shown;
  // The handler answers the modal dialog in the user's place, so the key press can return and the
  // title can be checked afterwards.
  SetModalHandler([&](QDialog *dialog) {
    shown = dialog->windowTitle();
    return int(QDialog::Accepted);
  });
  Press(w.DBGrid1, Qt::Key_F1, Qt::ShiftModifier);
  EXPECT_EQ(shown, "О программе");
}

TEST_F(MainWindow, ShutdownWritesTheSettingsAndTheInformationWindowsPlace) {
  TFMain &w = Start();
  w.move(30, 20);
  w.resize(640, 480);
  // resize sets the size without the frame, while the file holds the size with it, so the outer
  // size is measured here while the window still exists.
  const QSize outer = w.frameGeometry().size(); // the frame included
  Link().InfoTop = 111;
  Link().InfoLeft = 222;
  Stop();
  // The file is read after Stop because the values are written at shutdown. The default of -1
  // makes a missing key fail the comparison.
  const TIniFile ini(IniPath());
  EXPECT_EQ(ini.ReadInteger("Form", "Top", -1), 20);
  EXPECT_EQ(ini.ReadInteger("Form", "Left", -1), 30);
  EXPECT_EQ(ini.ReadInteger("Form", "Width", -1), outer.width());
  EXPECT_EQ(ini.ReadInteger("Form", "Height", -1), outer.height());
  EXPECT_EQ(ini.ReadInteger("Info", "Top", -1), 111);
  EXPECT_EQ(ini.ReadInteger("Info", "Left", -1), 222);
}
