// The main window's start-up and shutdown, its width, and the menus' dialogs.
#include "devtest/forms/UMain.h"

#include "devicelink/core/DebugArgument.h"
#include "devicelink/core/LinkSession.h"
#include "devicelink/core/ThDebugPrint.h"
#include "devicelink/forms/UAbout.h"
#include "devicelink/forms/UHelp.h"
#include "devtest/core/DevtestCommands.h"
#include "devtest/core/DevtestIni.h"
#include "devtest/core/HelpText.h"
#include "platform/core/CommandLine.h"
#include "platform/core/MessageBox.h"
#include "platform/widgets/OuterBounds.h"
#include "platform/widgets/StatusBar.h"
#include "platform/widgets/ValueLabel.h"
#include "serial/LinkPort.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace devtest {

TFMain *FMain = nullptr;

TFMain::TFMain(TLinkPort &Port, QWidget *parent) : QMainWindow(parent), ComPort1(&Port) {
  setObjectName("FMain");
  setWindowTitle("devtest");
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  QFont font = this->font();
  font.setPointSize(8);
  setFont(font);
  CreateControls();
  BindHandlers();
  FormCreate();
  Timer1->start();
}

TFMain::~TFMain() {
  Timer1->stop();
  Timer2->stop();
  // The port raises its last events while it closes; the frame collector goes first.
  ComPort1->OnRxDSignal = nullptr;
  ComPort1->OnDataReceived = nullptr;
  FormDestroy();
  if (Link().Port == ComPort1) Link().Port = nullptr;
}

void TFMain::FormCreate() {
  SetLinkErrorBox(TestLinkErrors);
  // 1. Settings: the position, centred by default for the window as designed, its
  // frame included.
  adjustSize();
  const TFormPosition position = ReadDevtestIni(DevtestIniPath(), ScreenSize(), OuterSize(*this));
  move(position.Left, position.Top);

  // 2.
  Link().FoundDevices.clear();

  // 3. The PC's time in the pickers, which stay disabled while it is ticked.
  CheckBoxCurDate->setChecked(true);
  CheckBoxCurDateClick();
  const QDateTime now = QDateTime::currentDateTime();
  const QDateTime shown(now.date(), now.time(), Qt::UTC);
  DateTimePicker1->setDateTime(shown);
  DateTimePicker2->setDateTime(shown);

  // 4. Debug mode.
  Link().DebugMode = IsDebugArgument({ParamStr(0), ParamStr(1)});
  if (Link().DebugMode) {
    traceLog_ = std::make_unique<DebugPrint>(false, DevtestLogName);
    setWindowTitle(windowTitle() + "(debug)");
  }

  // 5. Nothing to do with a device before it is connected.
  Link().DeviceConnected = false;
  SetDeviceControlsEnabled(false);
  ButtonDeconnect->setEnabled(false);
  BitBtnStartTestMode->setEnabled(false);
  MenuDeviceTestStart->setEnabled(false);
  MenuFileCreate->setEnabled(false);

  // 6. Tests mode off, the test panel hidden.
  Session.ModeOn = false;
  PanelTest->hide();
  ApplyWidthRule();
}

// While a memory test runs the window stays open.
bool TFMain::FormCloseQuery() { return !Session.RefuseDuringMemoryTest(); }

void TFMain::FormClose() {
  if (Link().DeviceConnected) ButtonDeconnectClick();
}

void TFMain::FormDestroy() {
  WriteDevtestIni(DevtestIniPath(), {y(), x()});
  // The log writer puts what is queued into the log before it ends.
  traceLog_.reset();
}

void TFMain::closeEvent(QCloseEvent *event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
  emit FormClosed();
}

void TFMain::ApplyWidthRule() {
  const int width = Panel1->width() + (PanelTest->isVisibleTo(this) ? PanelTest->width() : 0);
  centralWidget()->setFixedWidth(width);
  StatusBar1->setFixedWidth(width);
  StatusBar1->SetPanelWidth(0, width);
}

void TFMain::SetStatusText(const QString &text) {
  StatusBar1->SetPanelText(0, text);
  StatusBar1->repaint();
}

void TFMain::ClearStatusText() { StatusBar1->SetPanelText(0, QString()); }

void TFMain::MenuFileExitClick() { close(); }

void TFMain::MenuHelpHelpClick() {
  TFHelp help(this, HelpParagraphs(), THelpPlace::OnDesktop);
  ShowModal(&help);
}

void TFMain::MenuHelpAboutClick() {
  TFAbout about(this);
  about.SetAboutLines(DevtestAboutLines());
  ShowModal(&about);
}

} // namespace devtest
