// The device commands, the receive handler of the port, the one-second timer and the
// link icon of the status bar.
#include "viewer/forms/UMain.h"

#include "devicelink/core/Commands.h"
#include "devicelink/core/Connection.h"
#include "devicelink/core/Link.h"
#include "devicelink/core/LinkCounters.h"
#include "devicelink/core/LinkSession.h"
#include "devicelink/core/Watchdog.h"
#include "devicelink/forms/UInfo.h"
#include "devicelink/forms/USelConnect.h"
#include "devicelink/forms/USetupCOM.h"
#include "platform/core/DataSource.h"
#include "platform/core/MessageBox.h"
#include "platform/core/WaitCursor.h"
#include "platform/widgets/Color.h"
#include "platform/widgets/StatusBar.h"
#include "serial/LinkPort.h"
#include "viewer/chart/ChartView.h"
#include "viewer/core/DataFile.h"
#include "viewer/core/LiveReading.h"
#include "viewer/core/ProgramSettings.h"
#include "viewer/forms/ParamBlockValues.h"
#include "viewer/forms/UReadMemory.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <cstring>
#include <memory>

namespace viewer {

namespace {
constexpr int LinkIconPictures = 5;    // the animation runs 1 .. 5
constexpr int ConnectPicture = 8;      // ImageList1
constexpr int DisconnectPicture = 9;

const QString ConnectCaption = QStringLiteral("Установка связи с прибором");
const QString DisconnectCaption = QStringLiteral("Разрыв связи с прибором");
const QString ConnectItemShortcut = QStringLiteral("Shift+F2");

// The connect command's caption, picture and hint.
void ShowConnectCommand(QAction *item, const QString &caption, const QPixmap &picture) {
  item->setText(caption + u'\t' + ConnectItemShortcut);
  item->setIconText(caption);
  item->setToolTip(caption); // the hint of ToolButton5, which carries the item
  item->setIcon(picture);
}
} // namespace

// ---- The rule for link commands ------------------------------------------------

TFMain::TLinkCommand::TLinkCommand(TFMain &window) : window_(window), taken_(window.TakesLinkCommands()) {
  if (!taken_) return;
  window_.linkCommandRunning_ = true;
  window_.ShowLinkCommandsTaken(false);
}

TFMain::TLinkCommand::~TLinkCommand() {
  if (!taken_) return;
  window_.linkCommandRunning_ = false;
  window_.ShowLinkCommandsTaken(true);
  // A close that came meanwhile was put off until now.
  if (window_.closeAfterLinkCommand_) {
    window_.closeAfterLinkCommand_ = false;
    QMetaObject::invokeMethod(&window_, &QWidget::close, Qt::QueuedConnection);
  }
}

// The link commands' items: all disabled while one runs; afterwards as the link state says.
void TFMain::ShowLinkCommandsTaken(bool taken) {
  if (taken) {
    for (QAction *item : {MenuManagerConnect, PopupMenuCurrent, PopupMenuReadMemory}) item->setEnabled(true);
    ShowLinkControls();
    return;
  }
  for (QAction *item : {MenuManagerConnect, MenuManagerCurrent, MenuManagerReadMemory, MenuManagerInit,
                        PopupMenuCurrent, PopupMenuReadMemory, PopupMenuInit})
    item->setEnabled(false);
  ToolButton7->setEnabled(false);
}

// ---- Connect and disconnect ----------------------------------------------------

void TFMain::MenuManagerConnectClick() {
  const TLinkCommand command(*this);
  if (!command) return;
  Timer1->stop();
  {
    TWaitCursor hourglass;
    if (Link().DeviceConnected) Disconnect();
    else Connect();
    ShowLinkControls();
    StaticTextCurData->clear();
    SetStatusText({});
  }
  Timer1->start();
}

void TFMain::Disconnect() {
  SetStatusText(QStringLiteral("Разрыв связи с прибором..."));
  // Live data stays on in the device: the next connection finds it sending.
  DisconnectDevice(*ComPort1);
}

// Finds or takes the device, opens its port and identifies it; true when connected
// (DeviceConnected set).
bool TFMain::Connect() {
  TConnectHooks hooks;
  hooks.Status = [this](const QString &text) { SetStatusText(text); };
  hooks.ChooseFoundDevice = [this] { return OfferFoundDevices(this); };
  if (ConnectDevice(*ComPort1, hooks) != TConnectEnd::Identified) return false;

  Link().DeviceConnected = true;
  CreateEmptyDataFile(CurDataPath);
  if (CurrentDataShown) {
    ClientDataSetCurData.Close();
    ClientDataSetCurData.Open();
    DataSource1->RecordMoved();
    LoadSeries();
    SetAxisRanges();
  }
  if (Link().CurrentDevice.DeviceKind == 1 && ParamRead) StartCurrentData(Link().CurrentDevice);
  return true;
}

// The commands and pictures of the connected or the not-connected state.
void TFMain::ShowLinkControls() {
  const bool connected = Link().DeviceConnected;
  ShowConnectCommand(MenuManagerConnect, connected ? DisconnectCaption : ConnectCaption,
                     ImageList1[connected ? DisconnectPicture : ConnectPicture]);
  const bool parameters = connected && Link().CurrentDevice.DeviceKind == 1;
  MenuManagerInit->setEnabled(parameters);
  PopupMenuInit->setEnabled(parameters);
  MenuManagerCurrent->setEnabled(connected);
  MenuManagerReadMemory->setEnabled(connected);
  ToolButton7->setEnabled(connected);
  StaticTextCurData->setEnabled(connected);
}

// ---- The device menu -----------------------------------------------------------

void TFMain::MenuManagerCurrentClick() {
  const TLinkCommand command(*this);
  if (!command) return;
  if (ParamRead) {
    const int result = StopCurrentData(Link().CurrentDevice);
    if (result <= 0) ParamRead = false;
    else ShowLinkError(QStringLiteral("Ошибка связи"), result);
    StaticTextCurData->clear();
  } else {
    const int result = StartCurrentData(Link().CurrentDevice);
    if (result <= 0) ParamRead = true;
    else ShowLinkError(QStringLiteral("Ошибка связи"), result);
  }
  MenuManagerCurrent->setChecked(ParamRead);
  PopupMenuCurrent->setChecked(ParamRead);
}

void TFMain::MenuManagerInfoClick() {
  if (!FInfo) return;
  if (FInfo->isMinimized()) FInfo->showNormal();
  else if (!FInfo->isVisible()) FInfo->show();
}

void TFMain::MenuManagerReadMemoryClick() {
  const TLinkCommand command(*this);
  if (!command) return;
  ShowReadMemory({ComPort1, DataFolder, [this] { FillFileTree(); }, MemoryRead}, this);
}

void TFMain::MenuManagerInitClick() {
  const TLinkCommand command(*this);
  if (!command) return;
  // The receive handler leaves the port to the window's own requests meanwhile.
  ParamWindowOpen = true;
  TFParam param(this, std::make_shared<TParamBlockValues>());
  ShowModal(&param);
  ParamWindowOpen = false;
}

void TFMain::MenuSetupCOMClick() {
  TFSetupCOM setup(this);
  ShowModal(&setup);
}

// ---- Live readings -------------------------------------------------------------

void TFMain::ComPort1RxDSignal() {
  if (TakesCommands()) LiveFrames.TakeReceivedBytes(*ComPort1, TReceiveEvent::CharactersReported);
}

void TFMain::ComPort1DataReceived() {
  if (TakesCommands()) LiveFrames.TakeReceivedBytes(*ComPort1, TReceiveEvent::BytesStored);
}

void TFMain::LiveFrameComplete(const TReceivedFrame &frame) {
  switch (ClassifyLiveFrame(frame)) {
  case TLiveFrameKind::NoReading: return;
  case TLiveFrameKind::Damaged:
  case TLiveFrameKind::DeviceError: CountBadPacket(Link().CurrentDevice); return;
  case TLiveFrameKind::Reading: break;
  }

  const TLiveReading reading = DecodeLiveReading(frame.Payload);
  ShowLiveReading(reading);
  if (!reading.IsStored()) return;
  if (!StoreLiveReading(reading)) return; // "cur.dat" could not be opened
  if (!CurrentDataShown) return;

  PanelGraph->AddPoint(reading.DateTime(), reading.Load); // the time window follows it
  LabelData->setText(QStringLiteral("Текущие данные"));
  ShownDeviceNumber = Link().CurrentDevice.DeviceNumber;
  LabelData1->setText(u'№' + QString::number(ShownDeviceNumber));
}

void TFMain::ShowLiveReading(const TLiveReading &reading) {
  QPalette colours = StaticTextCurData->palette();
  const QColor text = TColorToQColor(reading.Alarm ? TColor(0x00FFFFFF) : clWindowText);
  const QColor back = TColorToQColor(reading.Alarm ? TColor(0x000000FF) : clBtnFace);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    colours.setColor(group, QPalette::WindowText, text);
    colours.setColor(group, QPalette::Window, back);
  }
  StaticTextCurData->setPalette(colours);
  StaticTextCurData->setText(LiveIndicatorText(reading));
}

// Appends the reading to "cur.dat" and brings the current data up to date, reading
// only the new record, so that a reading costs the same however long the file is.
// False when the file could not be opened.
bool TFMain::StoreLiveReading(const TLiveReading &reading) {
  const TAppendResult result = TryAppendDataRecord(CurDataPath, reading.Stamp(), reading.Load);
  const int record = ClientDataSetCurData.RecNo();
  ClientDataSetCurData.Reload(); // keeps the current record
  if (ClientDataSetCurData.RecNo() != record && ShownDataSet() == &ClientDataSetCurData) DataSource1->RecordMoved();
  return result != TAppendResult::CannotOpen;
}

// ---- The one-second timer and the link icon -----------------------------------

void TFMain::Timer1Timer() {
  Timer1->stop();
  if (!Link().DeviceConnected) LinkIconIndex = 0;
  else LinkIconIndex = LinkIconIndex >= LinkIconPictures ? 1 : LinkIconIndex + 1;

  const TWatchdogVerdict watchdog = LiveWatchdog(Now(), LiveFrames.LastLiveFrameTime, Link().CurrentDevice.DeviceKind,
                                                  ParamRead, Link().RequestBusy, MemoryRead->MemoryReading);
  if (watchdog.BlankLiveValues) StaticTextCurData->clear();
  if (watchdog.LinkIdle) {
    Link().CurrentDevice.LinkState = 0;
    LinkIconIndex = 0;
  }
  DrawLinkIcon();
  Timer1->start();
}

void TFMain::StatusBar1DrawPanel(int panel, QPainter &painter, const QRect &Rect) {
  if (panel != 1) return;
  LinkIconRect = Rect;
  PaintLinkIcon(painter);
}

void TFMain::DrawLinkIcon() { StatusBar1->Panel(1)->update(); }

// The picture at the horizontal centre and the top of the panel, on the bar's brush.
void TFMain::PaintLinkIcon(QPainter &painter) {
  if (LinkIconIndex < 0 || LinkIconIndex >= ImageList2.size()) return;
  const QPixmap &picture = ImageList2[LinkIconIndex];
  const int left = LinkIconRect.left() + LinkIconRect.width() / 2 - picture.width() / 2;
  const QRect area(QPoint(left, LinkIconRect.top()), picture.size());
  painter.fillRect(area, StatusBar1->palette().window());
  painter.drawPixmap(area.topLeft(), picture);
}

} // namespace viewer
