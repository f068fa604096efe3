// Connecting to a ВСК-4М and putting it into calibration mode, leaving calibration mode
// with or without storing the new table, and disconnecting.
#include "calibration/forms/UMain.h"

#include "calibration/core/CalibCommands.h"
#include "calibration/core/CalibLink.h"
#include "devicelink/core/Connection.h"
#include "devicelink/core/Link.h"
#include "devicelink/core/LinkSession.h"
#include "devicelink/forms/USelConnect.h"
#include "platform/core/MessageBox.h"
#include "platform/core/WaitCursor.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/ModalForm.h"
#include "platform/widgets/StatusBar.h"
#include "platform/widgets/ValueLabel.h"
#include "serial/LinkPort.h"

#include <QAction>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

namespace calibration {

namespace {
const QString ConnectCaption = QStringLiteral("Установка связи с прибором");
const QString DisconnectCaption = QStringLiteral("Разрыв связи с прибором");
const QString ConnectItemShortcut = QStringLiteral("Shift+F2");
const QString StoreQuestion = QStringLiteral("Запомнить параметры калибровки?");
constexpr int IndicatorKind = 1; // the search offers a ВСК-4М only
} // namespace

void TFMain::MenuManagerConnectClick() {
  // The waits below serve the windows: a second click meanwhile is not taken.
  if (linkCommandRunning_) return;
  linkCommandRunning_ = true;
  Timer1->stop();
  {
    TWaitCursor hourglass;
    if (Link().DeviceConnected) Disconnect();
    else Connect();
    ShowLinkControls();
    SetStatusText({});
  }
  Timer1->start();
  linkCommandRunning_ = false;
}

// Takes the fixed port or the ВСК-4М chosen from a search, opens its port, identifies
// the device and puts it into calibration mode. DeviceConnected tells the outcome. A
// fixed port takes whatever answers there.
void TFMain::Connect() {
  TConnectHooks hooks;
  hooks.Status = [this](const QString &text) { SetStatusText(text); };
  hooks.ChooseFoundDevice = [this] { return OfferFoundDevices(this); };
  hooks.Search.OnlyKind = IndicatorKind;
  if (ConnectDevice(*ComPort1, hooks) != TConnectEnd::Identified) return;
  Link().DeviceConnected = true;
  StartCalibration(Link().CurrentDevice); // its result is not examined
  StartNewRun();                   // as the device does
}

bool TFMain::LeaveCalibration(bool canCancel, bool &cancelled) {
  cancelled = false;
  if (!Run.CalibrationChanged) {
    FinishCalibration(Link().CurrentDevice, false); // a failure is not reported
    return true;
  }
  const int answer = ApplicationMessageBox(StoreQuestion, QString(),
                                           (canCancel ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONINFORMATION);
  if (answer == IDCANCEL) {
    cancelled = true;
    return false;
  }
  if (answer != IDYES) {
    FinishCalibration(Link().CurrentDevice, false);
    return true;
  }
  // The table is stored, or the user is told it is not and the run stays as it is.
  const int result = FinishCalibration(Link().CurrentDevice, true);
  if (result != lrOk) {
    ShowStoreFailed(result);
    return false;
  }
  Run.CalibrationChanged = false;
  ApplicationMessageBox(NewCalibCodeText(Link().CurrentDevice.CalibCode), ApplicationTitle(), MB_OK);
  return true;
}

void TFMain::Disconnect() {
  bool cancelled = false;
  if (!LeaveCalibration(false, cancelled)) return; // still connected
  SetStatusText(QStringLiteral("Разрыв связи с прибором..."));
  DisconnectDevice(*ComPort1);
}

// Only while connected: leaving calibration mode asks first whether to store; Cancel,
// or a store that failed, keeps the window open.
bool TFMain::FormCloseQuery() {
  if (!Link().DeviceConnected) return true;
  bool cancelled = false;
  return LeaveCalibration(true, cancelled);
}

// The commands, pictures and values of the connected or the not-connected state.
void TFMain::ShowLinkControls() {
  const bool connected = Link().DeviceConnected;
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
    for (QLabel *value : {StaticText1, StaticText2, StaticText5, StaticText6}) value->clear();
  }
}

} // namespace calibration
