// The main window's start-up and shutdown, its window menu, the About box and the
// keyboard shortcuts.
#include "viewer/forms/UMain.h"

#include "devicelink/core/Link.h"

#include "devicelink/core/Connection.h"
#include "devicelink/core/DebugArgument.h"
#include "devicelink/core/LinkSession.h"
#include "devicelink/core/ThDebugPrint.h"
#include "devicelink/forms/ShiftState.h"
#include "devicelink/forms/UAbout.h"
#include "platform/core/CommandLine.h"
#include "platform/core/DataSource.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/WindowFit.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBNavigator.h"
#include "platform/widgets/ModalForm.h"
#include "platform/widgets/OuterBounds.h"
#include "platform/widgets/ShortcutFilter.h"
#include "platform/widgets/StatusBar.h"
#include "serial/LinkPort.h"
#include "viewer/core/DataFile.h"
#include "viewer/core/ViewerIni.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace viewer {

// Both are filled by CreateProgramWindows and set back to null by DestroyProgramWindows. FMain is
// assigned only when the constructor has returned, so it is still null while FormCreate runs.
TFMain *FMain = nullptr;
TFInfo *FInfo = nullptr;

const QString ProgramTitle = QStringLiteral("Kalvero 1.0");

TFMain::TFMain(TLinkPort &Port, QWidget *parent) : QMainWindow(parent), ComPort1(&Port) {
  setObjectName("FMain");
  UseFormFont(this);
  setWindowTitle(ProgramTitle);
  setMinimumSize(540, 300);
  // The folder is listed on another thread while the controls are built. The task starts before
  // FormCreate makes a missing Data folder, so it must cope with there being none.
  startListing_ = std::async(std::launch::async, ListDataFolder, ProgramFolder() + "/Data");
  CreateControls();
  BindHandlers();
  shortcutFilter_ = std::make_unique<TShortcutFilter>(
      this, [](int key, bool) { return FindShortcut(key, GetShiftState()) != nullptr; },
      [this](int key, bool, bool &handled) { ApplicationEvents1ShortCut(key, handled); });
  FormCreate();
  // Started last, when the settings are read, the link state is set and the data set is open.
  Timer1->start();
}

TFMain::~TFMain() {
  // Nothing may run against this window from here on: no command is taken, and the
  // windows that belong to it go before its destruction handler serves the windows
  // (at exit in debug mode) with this window half gone.
  exiting_ = true;
  shortcutFilter_.reset();
  Timer1->stop();
  // Only direct children are listed, because deleting one also deletes its own children, and a
  // grandchild in the list would then be a dangling pointer. Plain controls and pop-up menus are
  // left to the base class.
  for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
    if (child->windowType() == Qt::Window || child->windowType() == Qt::Dialog) delete child;
  // Runs while the window and its controls still exist, since it stores the window's current
  // bounds.
  FormDestroy();
  // The controls outlive the data sets and pictures they show.
  TreeView1->clear();
  DBGrid1->SetDataSource(nullptr);
  DBNavigator1->SetDataSource(nullptr);
  DataSource1->SetDataSet(nullptr);
  // The port is freed only after this window, so a handler left in place could be called on a
  // window that no longer exists.
  ComPort1->OnRxDSignal = nullptr;
  ComPort1->OnDataReceived = nullptr;
  if (Link().Port == ComPort1) Link().Port = nullptr;
}

// The numbered steps depend on each other: the settings read first decide the chart type and the
// panels, and the data folder of step 10 must be there before the file tree is filled.
void TFMain::FormCreate() {
  SetLinkErrorBox(LinkErrorTexts);
  // 1. Settings; the window takes its bounds at once.
  TFormBounds bounds;
  // The callback hands back the bounds the window really took, which can differ from those in the
  // file: a stored width of 400 comes back as at least 540, the minimum set in the constructor.
  ReadViewerIni(ViewerIniPath(), ScreenSize(), ProgramSettings, bounds, ParamRead, [this](TFormBounds &read) {
    ApplyBounds(read);
    read = CurrentBounds();
  });

  // 2.
  Link().FoundDevices.clear();

  // 3. Debug mode.
  Link().DebugMode = IsDebugArgument({ParamStr(0), ParamStr(1)});
  if (Link().DebugMode) {
    StartTraceLog();
    setWindowTitle(windowTitle() + "(debug)");
  }

  // 4. Fit the window to the screen.
  bounds = CurrentBounds();
  // InfoTop and InfoLeft were filled by ReadViewerIni and may be moved here too. On a 1024 × 768
  // screen a window 1200 wide becomes 1024 × 738 at (0, 0).
  FitFormToScreen(bounds, Link().InfoTop, Link().InfoLeft, ScreenSize());
  ApplyBounds(bounds);

  // 5. Plug-ins beside the program.
  PluginPaths = std::make_unique<QStringList>();
  LoadPlugins({}, "so");

  // 6. The stored chart type.
  CheckTypeGraphButton();

  // 7. Link state and device menus.
  Link().DeviceConnected = false;
  // No device is connected yet, so these start disabled. The state also holds back the shortcuts
  // of rows marked OnlyWhenEnabled.
  for (QAction *item : {MenuManagerCurrent, MenuManagerReadMemory, MenuManagerInit, PopupMenuInit})
    item->setEnabled(false);
  ToolButton7->setEnabled(false);
  MenuManagerCurrent->setChecked(ParamRead);
  PopupMenuCurrent->setChecked(ParamRead);
  Link().CurrentDevice = TDeviceInfo{};

  // 8. Panels.
  PanelFiles->setVisible(ProgramSettings.PanelFiles);
  StaticTextCurData->setVisible(ProgramSettings.PanelIndication);
  PanelTable->setVisible(ProgramSettings.PanelTable);
  MenuWindowPanelFiles->setChecked(ProgramSettings.PanelFiles);
  MenuWindowIndication->setChecked(ProgramSettings.PanelIndication);
  MenuWindowTable->setChecked(ProgramSettings.PanelTable);

  // 9. The current data, empty.
  CurDataPath = ProgramFolder() + "/cur.dat";
  // The file is made first so that Open finds one, and its name and order are set before the data
  // set is opened.
  CreateEmptyDataFile(CurDataPath);
  ClientDataSetCurData.SetFileName(CurDataPath);
  ClientDataSetCurData.SetOrder(TDataSetOrder::ByDate);
  DataSource1->SetDataSet(&ClientDataSetCurData);
  ClientDataSetCurData.Open();
  DataSource1->RecordMoved();
  CurrentDataShown = true;

  // 10. The data folder (a failure is not reported).
  DataFolder = ProgramFolder() + "/Data";
  // mkdir makes one level only, which is enough because the parent is the program's own folder.
  if (!QFileInfo(DataFolder).isDir()) QDir().mkdir(DataFolder);

  // 11 to 13.
  FillFileTree();
  SetAxisRanges();
  ParamWindowOpen = false;
}

// Undoes FormCreate. The trace log is stopped last, so it is still open while the link and the
// data set are closed.
void TFMain::FormDestroy() {
  WriteViewerIni(ViewerIniPath(), ProgramSettings, CurrentBounds(), ParamRead);
  CloseLinkAtExit(*ComPort1);
  if (ClientDataSetCurData.Active()) ClientDataSetCurData.Close();
  Link().FoundDevices.clear();
  if (Link().DebugMode) StopTraceLog();
}

// The first panel takes all but 60 pixels: 740 at a width of 800, and 480 at the minimum width of
// 540, so the result stays positive.
void TFMain::FormResize() { StatusBar1->SetPanelWidth(0, width() - 60); }

void TFMain::resizeEvent(QResizeEvent *event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

void TFMain::closeEvent(QCloseEvent *event) {
  // A link command waiting for its device finishes first; the window closes then.
  if (linkCommandRunning_) {
    closeAfterLinkCommand_ = true;
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
  // A close put off above returns before this point, so listeners hear FormClosed only when the
  // window really closes.
  if (event->isAccepted()) emit FormClosed();
}

// Width and Height are the window's outer size, its frame included.
void TFMain::ApplyBounds(const TFormBounds &bounds) { ApplyOuterBounds(*this, bounds); }

TFormBounds TFMain::CurrentBounds() const { return OuterBounds(*this); }

TClientDataSet *TFMain::ShownDataSet() const { return DataSource1->DataSet(); }

void TFMain::SetStatusText(const QString &text) {
  StatusBar1->SetPanelText(0, text);
  // repaint draws at once, where update would wait for the event loop; the text therefore shows
  // even when the caller goes straight on to long work.
  StatusBar1->repaint();
}

void TFMain::MenuWindowPanelFilesClick() {
  // Any non-zero setting counts as shown, and the switch stores exactly 0 or 1. The setting is
  // changed first; the panel and the check mark then follow it, and FormDestroy saves it.
  ProgramSettings.PanelFiles = ProgramSettings.PanelFiles ? 0 : 1;
  PanelFiles->setVisible(ProgramSettings.PanelFiles);
  MenuWindowPanelFiles->setChecked(ProgramSettings.PanelFiles);
}

void TFMain::MenuWindowIndicationClick() {
  ProgramSettings.PanelIndication = ProgramSettings.PanelIndication ? 0 : 1;
  StaticTextCurData->setVisible(ProgramSettings.PanelIndication);
  MenuWindowIndication->setChecked(ProgramSettings.PanelIndication);
}

void TFMain::MenuWindowTableClick() {
  ProgramSettings.PanelTable = ProgramSettings.PanelTable ? 0 : 1;
  PanelTable->setVisible(ProgramSettings.PanelTable);
  MenuWindowTable->setChecked(ProgramSettings.PanelTable);
}

// Goes through closeEvent like the window's own close button, so Exit also waits for a running
// link command.
void TFMain::MenuFileExitClick() { close(); }

void TFMain::MenuHelpAboutClick() {
  TFAbout about(this);
  ShowModal(&about);
}

// Shortcuts act only while this window is the active one, and not while one of its
// menus is open.
void TFMain::ApplicationEvents1ShortCut(int key, bool &Handled) {
  if (!shortcutFilter_->Active()) return;
  const TShortcutRow *row = FindShortcut(key, GetShiftState());
  if (!row) return;
  // Set before the item's state is looked at, so the key of a disabled item is reported as handled
  // and then does nothing.
  Handled = true;
  if (!row->OnlyWhenEnabled || ShortcutItem(row->Command)->isEnabled()) RunShortcut(row->Command);
}

// A new TShortcutCommand needs a case here and in RunShortcut. Without one this returns null,
// which ApplicationEvents1ShortCut would dereference for a row marked OnlyWhenEnabled.
QAction *TFMain::ShortcutItem(TShortcutCommand command) const {
  switch (command) {
  case TShortcutCommand::FileOpen: return MenuFileOpen;
  case TShortcutCommand::FileSaveAs: return MenuFileSaveAs;
  case TShortcutCommand::FilePrint: return MenuFilePrint;
  case TShortcutCommand::FileExit: return MenuFileExit;
  case TShortcutCommand::ManagerConnect: return MenuManagerConnect;
  case TShortcutCommand::ManagerInfo: return MenuManagerInfo;
  case TShortcutCommand::ManagerCurrent: return MenuManagerCurrent;
  case TShortcutCommand::ManagerReadMemory: return MenuManagerReadMemory;
  case TShortcutCommand::ManagerInit: return MenuManagerInit;
  case TShortcutCommand::SetupChange: return MenuSetupChange;
  case TShortcutCommand::WindowPanelFiles: return MenuWindowPanelFiles;
  case TShortcutCommand::WindowIndication: return MenuWindowIndication;
  case TShortcutCommand::WindowTable: return MenuWindowTable;
  case TShortcutCommand::HelpAbout: return MenuHelpAbout;
  }
  return nullptr;
}

// Calls the click handlers directly instead of triggering the menu actions. A disabled action
// ignores a trigger, so this is what lets a row without OnlyWhenEnabled run while its item is
// disabled. It also skips the action's own check toggling, so the window commands set their check
// marks themselves.
void TFMain::RunShortcut(TShortcutCommand command) {
  switch (command) {
  case TShortcutCommand::FileOpen: MenuFileOpenClick(); break;
  case TShortcutCommand::FileSaveAs: MenuFileSaveAsClick(); break;
  case TShortcutCommand::FilePrint: MenuFilePrintClick(); break;
  case TShortcutCommand::FileExit: MenuFileExitClick(); break;
  case TShortcutCommand::ManagerConnect: MenuManagerConnectClick(); break;
  case TShortcutCommand::ManagerInfo: MenuManagerInfoClick(); break;
  case TShortcutCommand::ManagerCurrent: MenuManagerCurrentClick(); break;
  case TShortcutCommand::ManagerReadMemory: MenuManagerReadMemoryClick(); break;
  case TShortcutCommand::ManagerInit: MenuManagerInitClick(); break;
  case TShortcutCommand::SetupChange: MenuSetupChangeClick(); break;
  case TShortcutCommand::WindowPanelFiles: MenuWindowPanelFilesClick(); break;
  case TShortcutCommand::WindowIndication: MenuWindowIndicationClick(); break;
  case TShortcutCommand::WindowTable: MenuWindowTableClick(); break;
  case TShortcutCommand::HelpAbout: MenuHelpAboutClick(); break;
  }
}

} // namespace viewer
