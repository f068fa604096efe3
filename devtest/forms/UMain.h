#pragma once
// The test program's main window: the connection panel on the left (connect and
// disconnect, the device number and clock with their writes, "Тесты >>"), the test
// panel on its right, hidden until tests mode, and the status bar. The test run itself
// lives in its session (Session): the window sends its commands through it and draws
// its records. Its handlers are spread over files by concern:
//   UMain.cpp          start-up, shutdown, the window's width, the menus' dialogs
//   UMainForm.cpp      the controls and menus
//   UMainDevice.cpp    connect, disconnect, the clock display, the clock and number writes
//   UMainProtocol.cpp  the test protocol: writing, opening and printing it
//   UMainTestPanel.cpp the test panel's tabs and controls
//   UMainTestMode.cpp  tests mode, the reset, the test timer and the frames of the tests
//   UMainCommandTabs.cpp the tabs whose tests need no stream: indicator, clock, RTC RAM,
//                      relay, LEDs
//   UMainAdcTabs.cpp   the converter and thermometer tabs
//   UMainMemoryTestTab.cpp  the memory test of both device kinds

#include "devtest/core/ConnectionView.h"
#include "devtest/core/TestProtocol.h"
#include "devtest/core/TestSession.h"

#include "platform/core/DateTime.h"

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QCheckBox;
class QDateTimeEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class DebugPrint;
class TLinkPort;
class TSpinEdit;
class TStatusBar;
class TValueLabel;
class TPageControl;

namespace devtest {

class TTestShape;

class TFMain : public QMainWindow {
  Q_OBJECT

public:
  // Port: the program's port to its devices, kept by the creator for the window's
  // lifetime; the window hooks its receive events.
  explicit TFMain(TLinkPort &Port, QWidget *parent = nullptr);
  ~TFMain() override;

  // Menus.
  QMenu *MenuFile, *MenuDevice, *MenuSetup, *MenuHelp;
  QAction *MenuFileCreate, *MenuFilePreview, *MenuFilePrint, *MenuFileExit;
  QAction *MenuDeviceConnect, *MenuDeviceTestStart;
  QAction *MenuSetupCOM;
  QAction *MenuHelpHelp, *MenuHelpAbout;

  // The connection panel.
  QFrame *Panel1;
  QPushButton *ButtonConnect, *ButtonDeconnect;
  QGroupBox *GroupBox1;
  QLabel *LabelNumber;
  TValueLabel *StaticTextNumber;
  TSpinEdit *CSpinEditNumber;
  QPushButton *ButtonWriteNumber;
  QLabel *LabelDate;
  TValueLabel *StaticTextDateTime;
  QCheckBox *CheckBoxCurDate;
  QDateTimeEdit *DateTimePicker1, *DateTimePicker2;
  QPushButton *ButtonWriteDate;
  QPushButton *BitBtnStartTestMode;

  // The test panel and the status bar.
  QFrame *PanelTest;
  TStatusBar *StatusBar1;

  // The test tabs: PageControl2 for a ВСК-4М, PageControl1 for a ТРМД.
  TPageControl *PageControl1, *PageControl2;
  QWidget *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4, *TabSheet5, *TabSheet6, *TabSheet7, *TabSheet8,
      *TabSheet9;
  QFrame *Panel3;
  QPushButton *ButtonClear, *ButtonNewProt, *ButtonViewProt, *ButtonPrintProt;
  // Indicator segments.
  QPushButton *ButtonStartInd;
  QCheckBox *CheckBoxIndOk;
  QPlainTextEdit *Memo1;
  QFrame *Panel2;
  std::map<int, TTestShape *> IndicatorShapes; // by Tag: Shape11 .. Shape48, Shape1 (51), Shape2 (52)
  // Device clock.
  QPushButton *ButtonTimeStart, *ButtonTimeOn, *ButtonTimeOff;
  TValueLabel *StaticTextTestTime, *StaticTextTestTimeRes;
  // RTC RAM.
  QPushButton *ButtonRAMStart;
  QPlainTextEdit *MemoRAMResult;
  TValueLabel *StaticTextRAMResult;
  // Relay.
  QPushButton *ButtonReleStart, *ButtonReleOn, *ButtonReleOff;
  QPlainTextEdit *Memo2;
  QCheckBox *CheckBoxReleOn, *CheckBoxReleOff;
  // Memory: a ВСК-4М's on TabSheet5, a ТРМД's on TabSheet1.
  QPushButton *ButtonMemoryStart, *ButtonMemoryStart1;
  QPlainTextEdit *MemoMemory, *MemoMemory1;
  TValueLabel *StaticTextMemoryRes, *StaticTextMemoryRes1;
  QProgressBar *ProgressBar1, *ProgressBar2;
  // LEDs of a ТРМД.
  QPushButton *ButtonLampPusk;
  TTestShape *ShapeLampRed, *ShapeLampGreen;
  QCheckBox *CheckBoxLampResult;
  // Converter.
  QPushButton *ButtonADCStart, *ButtonIntervalADC, *ButtonStopADC;
  QCheckBox *CheckBoxADCOK;
  QLabel *StaticText5, *LabelADC;
  TValueLabel *StaticTextADC, *StaticTextADCRes;
  TSpinEdit *CSpinEditIntervalADC; // the measuring interval, seconds; the thermometer's too
  // Thermometer chip.
  QPushButton *ButtonTermoStart, *ButtonTermoStop;
  TValueLabel *StaticTextTermo;
  QCheckBox *CheckBoxTermoRes;

  QTimer *Timer2; // the test timer: the clock poll and the streamed tests' silence
  // The tests' run: tests mode, the running test and what each test found.
  TTestSession Session;

  QTimer *Timer1; // the device clock display, every second
  TLinkPort *const ComPort1;

  // Connection.
  void ButtonConnectClick();
  void ButtonDeconnectClick();
  void MenuDeviceConnectClick();
  void Timer1Timer();
  void CheckBoxCurDateClick();
  void ButtonWriteDateClick();
  void ButtonWriteNumberClick();
  void MenuSetupCOMClick();

  // Tests mode.
  void BitBtnStartTestModeClick();
  void MenuDeviceTestStartClick();
  void ButtonClearClick();
  void PageControl2Change();
  void PageControl1Change();
  void Timer2Timer();
  void ComPort1RxDSignal();
  void ComPort1DataReceived();
  // The started mark of a test tab: set when its test starts, read by the protocol.
  static void SetStarted(QWidget *sheet, bool started);
  static bool Started(const QWidget *sheet);

  // The tests.
  void ButtonStartIndClick();
  void Shape11MouseDown(int tag);
  void PaintSegments();
  // Sends the segments the operator set; during another request's wait, once it is over.
  void SendIndication();
  void ButtonTimeStartClick();
  void ButtonTimeOnClick();
  void ButtonTimeOffClick();
  void ButtonRAMStartClick();
  void ButtonReleStartClick();
  void ButtonReleOnClick();
  void ButtonReleOffClick();
  void ButtonMemoryStartClick();
  void ButtonMemoryStart1Click();
  void ButtonLampPuskClick();
  void ShapeLampGreenMouseDown(int tag);
  void PaintLamps();
  void SendLedBits();
  void ButtonADCStartClick();
  void ButtonIntervalADCClick();
  void ButtonStopADCClick();
  void CheckBoxADCOKClick();
  void ButtonTermoStartClick();
  void ButtonTermoStopClick();
  void CheckBoxTermoResClick();

  // The protocol.
  void ButtonNewProtClick();
  void ButtonViewProtClick();
  void ButtonPrintProtClick();

  // The menus' windows and the exit.
  void MenuHelpHelpClick();
  void MenuHelpAboutClick();
  void MenuFileExitClick();

  // The window is as wide as the connection panel, and the test panel while shown.
  void ApplyWidthRule();

  // The status bar's text, repainted at once so that it shows during a blocking request.
  void SetStatusText(const QString &text);
  // Clears it when an operation ends (painted with the next repaint).
  void ClearStatusText();

signals:
  // The window was closed: the program ends.
  void FormClosed();

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  // UMainForm.cpp
  void CreateControls();
  void CreateMenus();
  void CreateConnectionPanel();
  void BindHandlers();
  // UMainTestPanel.cpp
  void CreateTestPanel();
  void CreateIndicatorTab();
  void CreateClockTab();
  void CreateRtcRamTab();
  void CreateRelayTab();
  void CreateMemoryTabs();
  void CreateLedTab();
  void BindTestHandlers();
  // UMainAdcTabs.cpp
  void CreateConverterTab();
  void CreateThermometerTab();
  void BindAdcTestHandlers();

  // UMainTestMode.cpp
  void TestsModeOnSteps();
  void TestsModeOffSteps();
  void ClockRunCommand(bool run);
  void RelayCommand(bool on);
  void BindVerdictTicks();
  // A test command under the hourglass, the test timer resting while it waits.
  int RunTestCommand(const std::function<int()> &command);
  // The records drawn: the started marks, the operator's ticks, the texts and the
  // memory tabs (the shapes are painted as their bytes go out).
  void DrawRecords();
  void DrawStartedMarks();
  void DrawVerdictTicks();
  void DrawTestTexts();
  // The converter's measuring interval, the thermometer's too.
  int ConverterInterval() const;
  // UMainMemoryTestTab.cpp: the memory test of either kind, by its TestState.
  struct TMemoryTab {
    QWidget *Sheet;
    QPushButton *Start;
    QPlainTextEdit *Memo;
    TValueLabel *Result;
    QProgressBar *Progress;
    TPageControl *Pages;
    int LastPage;
  };
  TMemoryTab MemoryTab(int testState) const;
  void MemoryTestStart(int testState);
  void DrawMemoryTabs();
  void HideMemoryTabs();
  // What each memory tab shows of its record: its lines, the record's starts, its lock.
  struct TMemoryDrawn {
    unsigned Generation = 0;
    qsizetype Lines = 0;
    bool Locked = false;
  } memoryDrawn_[2];

  // UMain.cpp
  void FormCreate();
  bool FormCloseQuery();
  void FormClose();
  void FormDestroy();

  // UMainDevice.cpp
  void ShowConnected();
  void ShowDisconnected();
  void SetDeviceControlsEnabled(bool enabled);
  bool linkCommandRunning_ = false; // a connect or disconnect is under way

  std::unique_ptr<DebugPrint> traceLog_; // debug mode's log writer
};

// The program's main window while it exists.
extern TFMain *FMain;

} // namespace devtest
