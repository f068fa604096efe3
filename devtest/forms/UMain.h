#pragma once
// The test program's main window: the connection panel on the left (connect and
// disconnect, the device number and clock with their writes, "Тесты >>"), the test
// panel on its right, hidden until tests mode, and the status bar. Its handlers are
// spread over files by concern:
//   UMain.cpp          start-up, shutdown, the window's width, the menus' dialogs
//   UMainForm.cpp      the controls and menus
//   UMainDevice.cpp    connect, disconnect, the clock display, the clock and number writes
//   UMainProtocol.cpp  the test protocol: writing, opening and printing it
//   UMainTests.cpp     tests mode

#include "ConnectionView.h"
#include "TestProtocol.h"

#include <QMainWindow>
#include <memory>

class QAction;
class QCheckBox;
class QDateTimeEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class DebugPrint;
class TCommPort;
class TSpinEdit;
class TStatusBar;
class TValueLabel;

namespace devtest {

class TFMain : public QMainWindow {
  Q_OBJECT

public:
  explicit TFMain(QWidget *parent = nullptr);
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

  QTimer *Timer1; // the device clock display, every second
  std::unique_ptr<TCommPort> ComPort1;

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

  // The protocol.
  void ButtonNewProtClick();
  void ButtonViewProtClick();
  void ButtonPrintProtClick();
  // What the test tabs show, as the protocol reads it.
  TTestResults CollectTestResults() const;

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
