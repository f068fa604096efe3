// Connecting to a ВСК-4М and putting it into calibration mode, leaving calibration mode
// with or without storing the new table, and disconnecting.
#include "UMain.h"

#include "Application.h"
#include "CalibCommands.h"
#include "CalibLink.h"
#include "CommPort.h"
#include "DeviceText.h"
#include "Link.h"
#include "LinkState.h"
#include "MessageBox.h"
#include "ModalForm.h"
#include "Search.h"
#include "StatusBar.h"
#include "Threads.h"
#include "TraceRing.h"
#include "USelConnect.h"
#include "WaitCursor.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <cstring>

namespace calibration {

namespace {
constexpr int PortSettleMs = 500;      // after opening the port for a connection
constexpr int DisconnectPauseMs = 1000;
constexpr int ExitTracePauseMs = 500;  // the log writer takes the last line meanwhile

const QString ConnectCaption = QStringLiteral("Установка связи с прибором");
const QString DisconnectCaption = QStringLiteral("Разрыв связи с прибором");
const QString ConnectItemShortcut = QStringLiteral("Shift+F2");
const QString StoreQuestion = QStringLiteral("Запомнить параметры калибровки?");

// Waits while the windows go on being served.
void WaitResponsive(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    ProcessMessages();
    Sleep(1);
  }
}

QString PortNameOfPort(const TCommPort &port) { return QStringLiteral("COM%1").arg(port.ComNumber()); }

// "Close COM" and the port number (Latin letters) into the trace.
void TracePortClosed(const TCommPort &port) {
  TracePrint(("Close COM" + std::to_string(port.ComNumber())).c_str());
}
} // namespace

void TFMain::MenuManagerConnectClick() {
  // The waits below serve the windows: a second click meanwhile is not taken.
  if (linkCommandRunning_) return;
  linkCommandRunning_ = true;
  Timer1->stop();
  {
    TWaitCursor hourglass;
    if (DeviceConnected) Disconnect();
    else Connect();
    ShowLinkControls();
    SetStatusText({});
  }
  Timer1->start();
  linkCommandRunning_ = false;
}

// Takes the fixed port or the device chosen from a search, opens its port, identifies
// the device and puts it into calibration mode. DeviceConnected tells the outcome.
void TFMain::Connect() {
  DeviceConnected = false;
  if (SerialComNumber != 0) {
    // A new record at every connect through the fixed port, used whatever answers there.
    auto record = std::make_unique<TDeviceInfo>();
    std::memset(record.get(), 0, sizeof(TDeviceInfo));
    std::snprintf(record->PortName, sizeof record->PortName, "COM%d", SerialComNumber);
    record->PortBaud = 115200;
    CurrentDevice = *record;
    FoundDevices.push_back(std::move(record));
  } else {
    SetStatusText(QStringLiteral("Поиск оборудования..."));
    if (SearchDevices(115200, FoundDevices) < 0) return;
    TFSelConnect select(this);
    const int chosen = ShowModal(&select);
    repaint();
    if (chosen == mrCancel) return;
  }

  SetStatusText(QStringLiteral("Установка связи с прибором..."));
  if (!PortPresent(PortNameOf(CurrentDevice))) return;

  const int number = PortNumberOf(PortNameOf(CurrentDevice));
  ComPort1->SetComNumber(number);
  ComPort1->SetBaud(CurrentDevice.PortBaud);
  ComPort1->SetStopBits(sb2_0);
  ComPort1->SetDataBits(8);
  ComPort1->SetOpen(true);
  WaitResponsive(PortSettleMs);
  if (!ComPort1->Open()) {
    ApplicationMessageBox(QStringLiteral("Нет доступа к порту COM%1. Возможно порт занят другим приложением "
                                         "или отсутствует.")
                              .arg(number),
                          QStringLiteral("Ошибка"), MB_ICONERROR);
    return;
  }

  std::uint8_t signature[5] = {};
  if (IdentifyDevice(signature, CurrentDevice) != lrOk) return; // the port stays open
  if (HasDeviceSignature(signature)) {
    CurrentDevice.LinkState = 1;
    ReadSubDevices(CurrentDevice);
  }

  DeviceConnected = true;
  StartCalibration(CurrentDevice); // its result is not examined
}

bool TFMain::LeaveCalibration(bool canCancel, bool &cancelled) {
  cancelled = false;
  if (!Run.CalibrationChanged) {
    FinishCalibration(CurrentDevice, false); // a failure is not reported
    return true;
  }
  const int answer = ApplicationMessageBox(StoreQuestion, QString(),
                                           (canCancel ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONINFORMATION);
  if (answer == IDCANCEL) {
    cancelled = true;
    return false;
  }
  if (answer != IDYES) {
    FinishCalibration(CurrentDevice, false);
    return true;
  }
  // The table is stored, or the user is told it is not and the run stays as it is.
  const int result = FinishCalibration(CurrentDevice, true);
  if (result != lrOk) {
    ShowStoreFailed(result);
    return false;
  }
  Run.CalibrationChanged = false;
  ApplicationMessageBox(NewCalibCodeText(CurrentDevice.CalibCode), ApplicationTitle(), MB_OK);
  return true;
}

void TFMain::Disconnect() {
  bool cancelled = false;
  if (!LeaveCalibration(false, cancelled)) return; // still connected
  SetStatusText(QStringLiteral("Разрыв связи с прибором..."));
  if (PortPresent(PortNameOfPort(*ComPort1)) && ComPort1->Open()) ComPort1->SetOpen(false);
  if (DebugMode) TracePortClosed(*ComPort1);
  WaitResponsive(DisconnectPauseMs);
  DeviceConnected = false;
}

// Only while connected: leaving calibration mode asks first whether to store; Cancel,
// or a store that failed, keeps the window open.
bool TFMain::FormCloseQuery() {
  if (!DeviceConnected) return true;
  bool cancelled = false;
  return LeaveCalibration(true, cancelled);
}

// The commands, pictures and values of the connected or the not-connected state.
void TFMain::ShowLinkControls() {
  const bool connected = DeviceConnected;
  const QString caption = connected ? DisconnectCaption : ConnectCaption;
  MenuManagerConnect->setText(caption + u'\t' + ConnectItemShortcut);
  MenuManagerConnect->setIconText(caption);
  MenuManagerConnect->setIcon(Picture(connected ? DisconnectPicture : ConnectPicture));
  ToolButtonConnect->setToolTip(caption);
  ToolButtonConnect->setAccessibleName(caption);
  for (QAction *item : {MenuManagerInit, MenuManagerAddPoint, MenuManagerDelPoint, MenuManagerReadCalibr})
    item->setEnabled(connected);
  // The relay level waits for two points once connected (the run enables it).
  if (!connected) {
    MenuManagerLimit->setEnabled(false);
    for (QLabel *value : {StaticText1, StaticText2, StaticText5, StaticText6}) SetValueText(value, {});
  }
}

// A port still open at exit is closed while it is listed.
void TFMain::CloseLinkAtExit() {
  if (!DeviceConnected) return;
  if (PortPresent(PortNameOfPort(*ComPort1)) && ComPort1->Open()) ComPort1->SetOpen(false);
  if (DebugMode) {
    TracePortClosed(*ComPort1);
    WaitResponsive(ExitTracePauseMs);
  }
}

} // namespace calibration
