#pragma once
// The calibration program's main window: the menu band and tool bar, the chart of load
// over sensor current, the data panel with the live values and the pressure sensor's
// limit, the grid of points and the status line. Its handlers are spread over files
// by concern:
//   UMain.cpp        start-up, shutdown and the close question, About, help, COM
//                    port, information and parameter windows, the limit edit, the
//                    watchdog, shortcuts
//   UMainForm.cpp    the controls, menus and tool bar
//   UMainDevice.cpp  connecting, leaving calibration mode, disconnecting
//   UMainRun.cpp     the calibration run: frames, points, relay level, stored table

#include "calibration/core/CalibIni.h"
#include "calibration/core/CalibRun.h"
#include "calibration/forms/ImageLists.h"
#include "devicelink/core/ReceivedFrames.h"
#include "platform/core/DateTime.h"

#include <QIcon>
#include <QMainWindow>
#include <memory>
#include <optional>

class QAction;
class QCloseEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QTableWidget;
class QTableWidgetItem;
class QTimer;
class QToolBar;
class QToolButton;
class DebugPrint;
class TChart;
class TLinkPort;
class TFInfo;
class TLineSeries;
class TShortcutFilter;
class TStatusBar;
struct TTableBlock;
class TValueLabel;

namespace calibration {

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
  QMenu *MenuFile, *MenuManager, *MenuSetup, *MenuHelp;
  QAction *MenuFileExit;
  QAction *MenuManagerConnect, *MenuManagerInfo, *N3, *MenuManagerInit, *N1, *MenuManagerReadCalibr,
      *MenuManagerAddPoint, *MenuManagerDelPoint, *MenuManagerLimit;
  QAction *MenuSetupCOM;
  QAction *MenuHelpContents, *N18, *MenuHelpAbout;
  QToolButton *ToolButtonConnect, *ToolButtonInfo, *ToolButtonParam, *ToolButtonAddPoint, *ToolButtonDelPoint,
      *ToolButtonLimit, *ToolButtonHelp;

  // The chart and the data panel.
  QFrame *PanelGraph;
  TChart *Chart1;
  TLineSeries *Series1; // the points: load over current, with markers and value marks
  TLineSeries *Series2; // the relay level
  QFrame *PanelData, *Panel1;
  // The value texts are read by assistive tools as they are painted, described by
  // their captions.
  QLabel *Label1;
  TValueLabel *StaticText1;      // load
  QLabel *StaticText4;
  TValueLabel *StaticText2;      // relay level
  QFrame *Bevel1;
  QLabel *StaticText3;              // the pressure sensor's upper limit
  QLineEdit *Edit1;
  QLabel *Label2;
  TValueLabel *StaticText5;      // pressure
  QLabel *Label3;
  TValueLabel *StaticText6;      // sensor current
  // Rows 1..10 of the grid are the points 1..10 (PointCell); its heading row is the
  // table's header.
  QTableWidget *StringGrid1;
  TStatusBar *StatusBar1;

  QTimer *Timer1;
  TLinkPort *const ComPort1;
  TImageList ImageList1; // the commands' pictures
  TImageList ImageList2; // the same, disabled

  // The settings of the INI file (LimitPress among them) and the run.
  TCalibSettings Settings;
  TCalibRun Run;
  // The frames of calibration mode across receive events, and when the last came.
  TLiveFrameCollector LiveFrames;

  // The grid cell of point p (1..10) in column 1 (current) or 2 (load).
  QTableWidgetItem *PointCell(int p, int column) const;

  // Menu and tool-bar commands.
  void MenuFileExitClick();
  void MenuManagerConnectClick();
  void MenuManagerInfoClick();
  void MenuManagerInitClick();
  void MenuManagerReadCalibrClick();
  void MenuManagerAddPointClick();
  void MenuManagerDelPointClick();
  void MenuManagerLimitClick();
  void MenuSetupCOMClick();
  void MenuHelpContentsClick();
  void MenuHelpAboutClick();

  // Shortcuts: consumes a key of the table (handled), while this window is active.
  void ApplicationEvents1ShortCut(int key, bool &Handled);

  // The pressure sensor's limit.
  void Edit1KeyPress(QChar &Key);
  void Edit1Change();

  // The port's two receive events and the one-second watchdog.
  void ComPort1RxDSignal();
  void ComPort1DataReceived();
  void Timer1Timer();

  // The status line, repainted at once.
  void SetStatusText(const QString &text);

signals:
  // The window was closed: the program ends.
  void FormClosed();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

private:
  // UMainForm.cpp
  enum : int {
    InfoPicture = 0,
    ConnectPicture = 1,
    DisconnectPicture = 2,
    AboutPicture = 3,
    AddPointPicture = 4,
    DelPointPicture = 5,
    ParamPicture = 6,
    LimitPicture = 7,
  };
  // Picture index of ImageList1, with its disabled look from ImageList2.
  QIcon Picture(int index) const;
  void CreateControls();
  void CreateMenus();
  void CreateToolBar();
  void CreatePanels();
  void CreateDataPanel();
  void CreateChart();
  void BindHandlers();

  // UMain.cpp
  void FormCreate();
  void FormDestroy();
  bool FormCloseQuery();
  void ApplyBounds(const TFormBounds &bounds);
  TFormBounds CurrentBounds() const;

  // UMainDevice.cpp
  void Connect();
  // False when the user chose to store and the store failed: the program stays
  // connected with the run as it was.
  bool LeaveCalibration(bool canCancel, bool &cancelled);
  void Disconnect();
  void ShowLinkControls();
  bool linkCommandRunning_ = false; // a connect or disconnect is under way

  // UMainRun.cpp
  void CalibrationFrame(const TReceivedFrame &frame);
  std::optional<double> AskLoad(int prompt);
  void AddPoint(std::int16_t load);
  void ShowAddedPoint(int point); // its row and its place on the chart
  void ShowRelayLine();
  void ShowRelayCommand();
  void RefreshChart();
  void StartNewRun();

  std::unique_ptr<DebugPrint> traceLog_; // debug mode's log writer
  std::unique_ptr<TShortcutFilter> shortcutFilter_; // ApplicationEvents1: the shortcuts' key filter
};

// The program's windows, created at start in this order and destroyed in reverse.
extern TFMain *FMain;
extern TFInfo *FInfo;

// "Тарировка", the main window's caption.
extern const QString ProgramCaption;

} // namespace calibration
