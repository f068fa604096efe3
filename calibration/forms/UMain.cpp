// The main window's start-up and shutdown with the close question, the windows opened
// from its menus, the pressure-limit edit, the watchdog and the keyboard shortcuts.
#include "calibration/forms/UMain.h"

#include "calibration/core/CalibLink.h"
#include "calibration/core/CalibShortcuts.h"
#include "calibration/core/NumberEntry.h"
#include "calibration/forms/RecordIntervals.h"
#include "devicelink/core/Connection.h"
#include "devicelink/core/DebugArgument.h"
#include "devicelink/core/LinkSession.h"
#include "devicelink/core/ThDebugPrint.h"
#include "devicelink/core/Watchdog.h"
#include "devicelink/forms/ShiftState.h"
#include "devicelink/forms/UAbout.h"
#include "devicelink/forms/UHelp.h"
#include "devicelink/forms/UInfo.h"
#include "devicelink/forms/USetupCOM.h"
#include "platform/core/CommandLine.h"
#include "platform/core/LocaleFormat.h"
#include "platform/core/MessageBox.h"
#include "platform/core/WindowFit.h"
#include "platform/widgets/ModalForm.h"
#include "platform/widgets/OuterBounds.h"
#include "platform/widgets/ShortcutFilter.h"
#include "platform/widgets/StatusBar.h"
#include "platform/widgets/ValueLabel.h"
#include "serial/LinkPort.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace calibration {

TFMain *FMain = nullptr;
TFInfo *FInfo = nullptr;

const QString ProgramCaption = QStringLiteral("Тарировка");

TFMain::TFMain(TLinkPort &Port, QWidget *parent) : QMainWindow(parent), ComPort1(&Port) {
  setObjectName("FMain");
  UseFormFont(this);
  setWindowTitle(ProgramCaption);
  ApplyBounds({114, 194, MainMinWidth, MainMinHeight});
  CreateControls();
  BindHandlers();
  Edit1->installEventFilter(this);
  shortcutFilter_ = std::make_unique<TShortcutFilter>(
      this, [](int key, bool inText) { return FindShortcut(key, GetShiftState(), inText) != nullptr; },
      [this](int key, bool, bool &handled) { ApplicationEvents1ShortCut(key, handled); });
  FormCreate();
  Timer1->start();
}

TFMain::~TFMain() {
  shortcutFilter_.reset();
  Timer1->stop();
  FormDestroy();
  ComPort1->OnRxDSignal = nullptr;
  ComPort1->OnDataReceived = nullptr;
  if (Link().Port == ComPort1) Link().Port = nullptr;
}

void TFMain::FormCreate() {
  SetLinkErrorBox(CalibrationLinkErrors);
  // 1. The settings; the window takes its bounds before the information window's
  // corner is read.
  ReadCalibrationIni(CalibrationIniPath(), Settings, [this](const TFormBounds &read) {
    ApplyBounds(read);
    return CurrentBounds();
  });

  // 2.
  Link().FoundDevices.clear();

  // 3. Debug mode; the log is the viewer's.
  Link().DebugMode = IsDebugArgument({ParamStr(0), ParamStr(1)});
  if (Link().DebugMode) {
    traceLog_ = std::make_unique<DebugPrint>(false, CalibrationLogName);
    setWindowTitle(windowTitle() + "(debug)");
  }

  // 4. Fit the window to the screen.
  TFormBounds bounds = CurrentBounds();
  FitFormToScreen(bounds, Link().InfoTop, Link().InfoLeft, ScreenSize());
  ApplyBounds(bounds);

  // 5. The grid's headings and row numbers.
  StringGrid1->setHorizontalHeaderLabels({QString(), "Вых.ток, мА", "Нагрузка"});
  for (int p = 1; p <= MaxPoints; ++p) {
    auto *number = new QTableWidgetItem(QString::number(p));
    number->setFlags(Qt::ItemIsEnabled);
    number->setBackground(palette().button());
    StringGrid1->setItem(p - 1, 0, number);
    for (int column : {1, 2}) StringGrid1->setItem(p - 1, column, new QTableWidgetItem);
  }

  // 6 and 9. The run.
  Run = NewCalibRun();

  // 7. Nothing to do with a device before connecting.
  Link().DeviceConnected = false;
  Link().CurrentDevice = TDeviceInfo{};
  for (QAction *item : {MenuManagerInit, MenuManagerAddPoint, MenuManagerDelPoint, MenuManagerLimit,
                        MenuManagerReadCalibr})
    item->setEnabled(false);
  ShowLinkControls();

  // 8. The pressure limit in the general form of 15 digits with the locale's separator.
  Edit1->setText(FormatGeneral(Settings.LimitPress));
}

void TFMain::FormDestroy() {
  WriteCalibrationIni(CalibrationIniPath(), Settings, CurrentBounds());
  CloseLinkAtExit(*ComPort1);
  Link().FoundDevices.clear();
  traceLog_.reset(); // the writer puts what is queued into the log before it ends
}

// Width and Height are the window's outer size, its frame included, and so is its
// smallest size.
void TFMain::ApplyBounds(const TFormBounds &bounds) {
  ApplyOuterBounds(*this, bounds, {MainMinWidth, MainMinHeight});
}

TFormBounds TFMain::CurrentBounds() const { return OuterBounds(*this); }

void TFMain::resizeEvent(QResizeEvent *event) {
  QMainWindow::resizeEvent(event);
  StatusBar1->SetPanelWidth(0, width());
}

void TFMain::closeEvent(QCloseEvent *event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
  if (event->isAccepted()) emit FormClosed();
}

void TFMain::SetStatusText(const QString &text) {
  StatusBar1->SetPanelText(0, text);
  StatusBar1->repaint();
}

// ---- Windows of the menus ------------------------------------------------------

void TFMain::MenuFileExitClick() { close(); }

void TFMain::MenuManagerInfoClick() {
  if (!FInfo) return;
  if (FInfo->isMinimized()) FInfo->showNormal();
  else if (!FInfo->isVisible()) FInfo->show();
}

void TFMain::MenuManagerInitClick() {
  TFParam param(this, std::make_shared<TRecordIntervals>());
  ShowModal(&param);
}

void TFMain::MenuSetupCOMClick() {
  TFSetupCOM setup(this);
  ShowModal(&setup);
}

void TFMain::MenuHelpContentsClick() {
  // The help has no text of its own.
  TFHelp help(this, {}, THelpPlace::OnOwner);
  ShowModal(&help);
}

void TFMain::MenuHelpAboutClick() {
  TFAbout about(this);
  ShowModal(&about);
}

// ---- The pressure sensor's limit ----------------------------------------------

void TFMain::Edit1KeyPress(QChar &Key) {
  if (!NumberKeyPasses(Key, LocaleDecimalSeparator())) Key = QChar();
}

void TFMain::Edit1Change() { Settings.LimitPress = LimitPressFromText(Edit1->text(), LocaleDecimalSeparator()); }

// ---- The watchdog --------------------------------------------------------------

void TFMain::Timer1Timer() {
  if (!Link().DeviceConnected) return;
  Timer1->stop();
  // Only the values are blanked: this program never takes the link for idle.
  if (LiveWatchdog(Now(), LiveFrames.LastLiveFrameTime, Link().CurrentDevice.DeviceKind, false, Link().RequestBusy, false).BlankLiveValues)
    for (QLabel *value : {StaticText1, StaticText2, StaticText5, StaticText6}) value->clear();
  Timer1->start();
}

// ---- Keyboard ------------------------------------------------------------------

bool TFMain::eventFilter(QObject *watched, QEvent *event) {
  const QEvent::Type type = event->type();
  // Edit1KeyPress: a typed character the field does not take is dropped; keys that type
  // nothing (arrows, Delete, the clipboard's) go on.
  if (watched == Edit1 && type == QEvent::KeyPress) {
    const auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    if (text.size() == 1 && (text.at(0).isPrint() || text.at(0) == u'\b') &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      QChar typed = text.at(0);
      Edit1KeyPress(typed);
      if (typed.isNull()) return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TFMain::ApplicationEvents1ShortCut(int key, bool &Handled) {
  if (!shortcutFilter_ || !shortcutFilter_->Active()) return;
  const TShortcutRow *row = FindShortcut(key, GetShiftState(), FocusInTextField());
  if (!row) return;
  Handled = true;
  const auto run = [&](QAction *item, void (TFMain::*handler)()) {
    if (!row->OnlyWhenEnabled || item->isEnabled()) (this->*handler)();
  };
  switch (row->Command) {
  case TShortcutCommand::FileExit: run(MenuFileExit, &TFMain::MenuFileExitClick); break;
  case TShortcutCommand::ManagerConnect: run(MenuManagerConnect, &TFMain::MenuManagerConnectClick); break;
  case TShortcutCommand::ManagerInfo: run(MenuManagerInfo, &TFMain::MenuManagerInfoClick); break;
  case TShortcutCommand::ManagerInit: run(MenuManagerInit, &TFMain::MenuManagerInitClick); break;
  case TShortcutCommand::ManagerAddPoint: run(MenuManagerAddPoint, &TFMain::MenuManagerAddPointClick); break;
  case TShortcutCommand::ManagerDelPoint: run(MenuManagerDelPoint, &TFMain::MenuManagerDelPointClick); break;
  case TShortcutCommand::ManagerLimit: run(MenuManagerLimit, &TFMain::MenuManagerLimitClick); break;
  case TShortcutCommand::HelpAbout: run(MenuHelpAbout, &TFMain::MenuHelpAboutClick); break;
  }
}

} // namespace calibration
