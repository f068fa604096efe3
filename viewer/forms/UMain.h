#pragma once
// The viewer's main window: the menu band and tool bar, the live indicator, the chart,
// the table with its navigator, the file panel with the data folder tree, and the
// status bar. Its handlers are spread over files by concern:
//   UMain.cpp        start-up, shutdown, window menu, About, shortcuts
//   UMainForm.cpp    the controls, menus and tool bars
//   UMainFiles.cpp   the file tree and the File menu's file commands
//   UMainTable.cpp   painting the table's cells
//   UMainExport.cpp  the export commands
//   UMainChart.cpp   the chart panel
//   UMainReport.cpp  page setup, preview and print
//   UMainSetup.cpp   the settings dialog
//   UMainDevice.cpp  the device commands, the receive handler and the link icon
//   UMainTrace.cpp   the trace log's start and stop
//   UMainPlugins.cpp the plug-ins' menu items and buttons, and their calls

#include "devicelink/core/ReceivedFrames.h"
#include "devicelink/frame/Frame.h"
#include "platform/core/DataSet.h"
#include "platform/core/DateTime.h"
#include "platform/core/WindowFit.h"
#include "platform/widgets/KeyState.h"
#include "viewer/core/FileTree.h"
#include "viewer/core/ProgramSettings.h"
#include "viewer/core/Shortcuts.h"
#include "viewer/forms/ImageLists.h"
#include "viewer/forms/UReadMemory.h"

#include <QIcon>
#include <QMainWindow>
#include <QStringList>
#include <future>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class DebugPrint;
class TDataSource;
class TDBGrid;
class TDBNavigator;
class TFInfo;
class TLinkPort;
class TShortcutFilter;
class TStatusBar;

namespace viewer {

class TPanelGraph;
struct TLiveReading;

class TFMain : public QMainWindow {
  Q_OBJECT

public:
  // Port: the program's port to its devices, kept by the creator for the window's
  // lifetime; the window hooks its receive events.
  explicit TFMain(TLinkPort &Port, QWidget *parent = nullptr);
  ~TFMain() override;

  // Menu band and tool bar.
  QWidget *CoolBar1;
  QToolBar *ToolBarMenu;
  QMenuBar *MainMenu1;
  QToolBar *ToolBar;
  QMenu *MenuFile, *MenuFileExport, *MenuManager, *MenuSetup, *MenuWindow, *MenuHelp;
  QAction *MenuFileOpen, *MenuFileSaveAs, *MenuFileClose, *MenuFileExportTxt, *MenuFileExportXML,
      *MenuFileSetupPage, *MenuFilePreview, *MenuFilePrint, *MenuFileExit;
  QAction *MenuManagerConnect, *MenuManagerInfo, *MenuManagerCurrent, *MenuManagerReadMemory, *MenuManagerInit;
  QAction *MenuSetupChange, *MenuSetupCOM;
  QAction *MenuWindowPanelFiles, *MenuWindowIndication, *MenuWindowTable;
  QAction *MenuHelpContents, *MenuHelpKey, *MenuHelpSeparator, *MenuHelpAbout;
  QToolButton *ToolButton1, *ToolButton2, *ToolButton3, *ToolButton4, *ToolButton5, *ToolButton6, *ToolButton7,
      *ToolButton8, *ToolButton9;
  QMenu *PopupMenu1;
  QAction *PopupMenuCurrent, *PopupMenuReadMemory, *PopupMenuInit;

  // Panels.
  TStatusBar *StatusBar1;
  QFrame *PanelMain, *PanelManager, *PanelView, *PanelTable, *PanelFiles;
  TPanelGraph *PanelGraph;
  QLabel *LabelData, *LabelData1, *StaticTextCurData;
  TDBNavigator *DBNavigator1;
  TDBGrid *DBGrid1;
  QToolBar *ToolBar1;
  QToolButton *ToolButtonRefresh, *ToolButtonView, *ToolButtonDelete, *ToolButtonProperty;
  QTreeWidget *TreeView1;

  // Data and the rest.
  TDataSource *DataSource1;
  TClientDataSet ClientDataSetCurData; // the current data, in Date order
  TClientDataSet ClientDataSetOpenData; // an opened data file, in file order
  TClientDataSet ClientDataSet1;       // a file whose properties are read, in Date order
  QTimer *Timer1;
  TLinkPort *const ComPort1;
  TImageList ImageList1, ImageList2, ImageList3, ImageList4;
  std::unique_ptr<QStringList> PluginPaths;

  // The viewer's file state.
  QString CurDataPath;            // program folder + "cur.dat"
  QString DataFolder;             // program folder + "Data"
  bool CurrentDataShown = false;  // table and chart show the current data
  int ShownDeviceNumber = 0;      // device number of the data shown
  QString OpenedFilePath;         // the data file last opened
  bool ParamWindowOpen = false;   // the device-parameters window is open

  // The live readings.
  TLiveFrameCollector LiveFrames; // the frames of the receive handler, and when the last one came
  // The memory read's state, lent to each memory-reading dialog.
  std::shared_ptr<TReadMemoryState> MemoryRead = std::make_shared<TReadMemoryState>();
  int LinkIconIndex = 1;           // picture of ImageList2 in status panel 1: 0 idle, 1..5 animation
  QRect LinkIconRect;              // status panel 1 as last painted

  // Window menu, File menu's exit, About, settings.
  void MenuWindowPanelFilesClick();
  void MenuWindowIndicationClick();
  void MenuWindowTableClick();
  void MenuFileExitClick();
  void MenuHelpAboutClick();
  void MenuSetupChangeClick();

  // Shortcuts: consumes a key of the table (handled), while this window is active.
  void ApplicationEvents1ShortCut(int key, bool &Handled);

  // File tree and file commands.
  void FillFileTree();
  bool OpenDataFile(const QString &path);
  void TreeView1DblClick();
  void MenuFileOpenClick();
  void MenuFileSaveAsClick();
  void MenuFileCloseClick();
  void ToolButtonDeleteClick();
  void ToolButtonPropertyClick();

  // Table.
  void DBGrid1DrawColumnCell(QPainter &painter, const QRect &Rect, int DataCol, int row, bool selected);
  // The text a cell shows, painted and read alike.
  QString DBGrid1CellText(int DataCol, int row) const;

  // Export.
  void MenuFileExportTxtClick();
  void MenuFileExportXMLClick();

  // Chart.
  void LoadSeries();
  void SetAxisRanges();
  void UndoZoom();

  // Report and page setup.
  void MenuFileSetupPageClick();
  void MenuFilePreviewClick();
  void MenuFilePrintClick();
  // The report's preview: hands the prepared report's pages to the preview window.
  void MyPreview();

  // Plug-ins: the scan of the program's folder at start, and the click of a plug-in's
  // item or button, whose "Tag" property is its index in PluginPaths.
  void LoadPlugins(const QString &folder, const QString &extension);
  void MenuPluginsClick(QObject *Sender);

  // Device link.
  void MenuManagerConnectClick();
  void MenuManagerInfoClick();
  void MenuManagerCurrentClick();
  void MenuManagerReadMemoryClick();
  void MenuManagerInitClick();
  void MenuSetupCOMClick();
  void ComPort1RxDSignal();
  void ComPort1DataReceived();
  void Timer1Timer();
  void StatusBar1DrawPanel(int panel, QPainter &painter, const QRect &Rect);
  // Has status panel 1 drawn again with picture LinkIconIndex.
  void DrawLinkIcon();
  // One byte of a live frame, as the receive handler takes it from the port; a byte
  // that completes a frame has the frame handled.
  void TakeLiveByte(std::uint8_t byte) { LiveFrames.TakeByte(byte); }

  // The rule for commands against this window. A command that uses the device link
  // (connect and disconnect, live data on and off, the memory read, the device
  // parameters) runs alone: its waits and requests serve the windows, and a click or
  // key that comes meanwhile would start another command on the same port. So while
  // one runs no link command is taken (its items are disabled and its handlers refuse
  // quietly), and from the moment this window is being destroyed no command at all.
  // A window of this program that calls into this one asks these first; a modeless
  // one is made a child window of this one, so that it is gone before this window's
  // destruction handler runs.
  bool TakesLinkCommands() const { return !linkCommandRunning_ && !exiting_; }
  bool TakesCommands() const { return !exiting_; }

  // The data set the table and chart show.
  TClientDataSet *ShownDataSet() const;
  // Status panel 0, repainted at once.
  void SetStatusText(const QString &text);

signals:
  // The window was closed: the program ends.
  void FormClosed();

protected:
  void resizeEvent(QResizeEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

private:
  // UMainForm.cpp
  void CreateControls();
  void CreateMenus();
  void CreateToolBar();
  void CreatePanels();
  void CreateFilePanel();
  void CreateTable();
  void BindHandlers();

  // UMain.cpp
  void FormCreate();
  void FormDestroy();
  void FormResize();
  void ApplyBounds(const TFormBounds &bounds);
  TFormBounds CurrentBounds() const;
  void RunShortcut(TShortcutCommand command);
  QAction *ShortcutItem(TShortcutCommand command) const;

  // UMainFiles.cpp
  QTreeWidgetItem *SelectedNode() const;
  QString NodePath(const QTreeWidgetItem *node) const;
  static bool IsCurrentDataNode(const QTreeWidgetItem *node);
  static int NodeImageIndex(const QTreeWidgetItem *node);
  QString ShownFilePath() const;

  // UMainExport.cpp
  QString AskExportTarget(const QString &defaultExt, const QString &filter);

  // UMainChart.cpp
  void CreateChartPanel();
  void CheckTypeGraphButton();
  void ResetScrollBars();

  // UMainDevice.cpp
  bool Connect();
  void Disconnect();
  void ShowLinkControls();
  void LiveFrameComplete(const TReceivedFrame &frame);
  void ShowLiveReading(const TLiveReading &reading);
  bool StoreLiveReading(const TLiveReading &reading);
  void PaintLinkIcon(QPainter &painter);
  // A link command under way, for the length of its handler: false (nothing taken)
  // when another runs or the program ends.
  class TLinkCommand {
  public:
    explicit TLinkCommand(TFMain &window);
    ~TLinkCommand();
    TLinkCommand(const TLinkCommand &) = delete;
    TLinkCommand &operator=(const TLinkCommand &) = delete;
    explicit operator bool() const { return taken_; }

  private:
    TFMain &window_;
    bool taken_;
  };
  void ShowLinkCommandsTaken(bool taken);
  bool linkCommandRunning_ = false;    // a link command is under way
  bool closeAfterLinkCommand_ = false; // the window was closed meanwhile
  bool exiting_ = false;               // being destroyed: nothing is taken any more

  // UMainTrace.cpp
  void StartTraceLog();
  void StopTraceLog();

  std::unique_ptr<DebugPrint> traceLog_; // debug mode's log writer
  std::unique_ptr<TShortcutFilter> shortcutFilter_; // ApplicationEvents1: the shortcuts' key filter

  // The data folder as listed while the window was being built: the first filling of
  // the tree takes it instead of waiting for the file system.
  std::future<std::vector<TDataFolderEntry>> startListing_;
  QList<QIcon> treeIcons_; // ImageList4 as the tree paints it
};

// The program's windows, created at start in this order and destroyed in reverse.
extern TFMain *FMain;
extern TFInfo *FInfo;

// "Kalvero 1.0", the program's title and the main window's caption.
extern const QString ProgramTitle;

} // namespace viewer
