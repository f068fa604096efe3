// Connect and disconnect, the device clock display, and the clock and number writes.
#include "devtest/forms/UMain.h"

#include "devicelink/core/Commands.h"
#include "devicelink/core/DeviceText.h"
#include "devicelink/core/Link.h"
#include "devicelink/core/LinkSession.h"
#include "devicelink/forms/USelConnect.h"
#include "devicelink/forms/USetupCOM.h"
#include "devtest/core/DevtestCommands.h"
#include "devtest/core/DevtestConnection.h"
#include "platform/core/MessageBox.h"
#include "platform/core/WaitCursor.h"
#include "platform/widgets/ValueLabel.h"
#include "serial/LinkPort.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include "platform/widgets/SpinEdit.h"
#include <QTimer>

namespace devtest {

namespace {
// ShowConnected and ShowDisconnected swap these two captions on one menu item. CreateMenus first
// gives that item the same text as ConnectCaption, so a change here has to be made there too.
const QString ConnectCaption = QStringLiteral("Установка связи с прибором");
const QString DisconnectCaption = QStringLiteral("Разрыв связи с прибором");

// Marks a connect or disconnect under way for the length of a scope: their waits serve
// the windows, and a second click meanwhile is not taken.
class TLinkCommand {
public:
  // The flag is read into taken_ before the body sets it. If it was false, this object takes the
  // command and clears the flag at the end of its scope. If it was true, Taken() is false and the
  // destructor leaves the flag alone, so the command already under way stays marked.
  explicit TLinkCommand(bool &running) : running_(running), taken_(!running) { running_ = true; }
  ~TLinkCommand() {
    if (taken_) running_ = false;
  }
  TLinkCommand(const TLinkCommand &) = delete;
  TLinkCommand &operator=(const TLinkCommand &) = delete;
  bool Taken() const { return taken_; }

private:
  bool &running_;
  bool taken_;
};
} // namespace

// ---- Connect and disconnect ----------------------------------------------------

void TFMain::MenuDeviceConnectClick() {
  // One menu item serves both directions; the link state at the moment of the click picks which.
  if (Link().DeviceConnected) ButtonDeconnectClick();
  else ButtonConnectClick();
}

void TFMain::ButtonConnectClick() {
  if (Link().DeviceConnected) return;
  TLinkCommand command(linkCommandRunning_);
  if (!command.Taken()) return;
  TWaitCursor hourglass;
  // Start from a blank record, so that nothing of a device connected earlier is carried into this
  // attempt.
  Link().CurrentDevice = TDeviceInfo{};
  TConnectHooks hooks;
  hooks.Status = [this](const QString &text) { SetStatusText(text); };
  hooks.ChooseFoundDevice = [this] { return OfferFoundDevices(this, TSelConnectVariant::Fixed); };
  if (devtest::ConnectDevice(*ComPort1, hooks)) ShowConnected();
  ClearStatusText();
}

void TFMain::ButtonDeconnectClick() {
  // TestsModeOffSteps refuses during a memory test too, but it returns nothing to its caller.
  // Without this check the link would be dropped with tests mode still on.
  if (Session.RefuseDuringMemoryTest()) return;
  TLinkCommand command(linkCommandRunning_);
  if (!command.Taken()) return;
  TWaitCursor hourglass;
  if (Link().DeviceConnected) {
    SetStatusText(QStringLiteral("Разрыв связи с прибором..."));
    // Tests mode goes off while the link is still up, because its reset sends the device a last
    // indication or LED command. If that command had to be deferred, the Clear below drops it.
    if (Session.ModeOn) BitBtnStartTestModeClick();
    devtest::DisconnectDevice(*ComPort1);
    Session.Deferred.Clear(); // nothing left to send it to
    ShowDisconnected();
  }
  ClearStatusText();
}

void TFMain::ShowConnected() {
  ButtonConnect->setEnabled(false);
  ButtonDeconnect->setEnabled(true);
  BitBtnStartTestMode->setEnabled(true);
  MenuDeviceTestStart->setEnabled(true);
  MenuDeviceConnect->setText(DisconnectCaption);

  const int kind = Link().CurrentDevice.DeviceKind;
  // For a device of another kind only the buttons and menu items above change; the group keeps no
  // title and its controls stay as they were.
  if (kind != 1 && kind != 2) return;
  GroupBox1->setTitle(DeviceGroupCaption(Link().CurrentDevice));
  LabelNumber->setText(NumberCaption(kind));
  StaticTextNumber->setText(DeviceNumberText(Link().CurrentDevice));
  if (kind == 1) {
    SetDeviceControlsEnabled(true);
  } else {
    // Kind 2 gets its number shown but not the controls that write it, nor those of the clock.
    LabelNumber->setEnabled(true);
    StaticTextNumber->setEnabled(true);
  }
}

void TFMain::ShowDisconnected() {
  MenuDeviceConnect->setText(ConnectCaption);
  ButtonConnect->setEnabled(true);
  ButtonDeconnect->setEnabled(false);
  GroupBox1->setTitle(QString());
  SetDeviceControlsEnabled(false);
  BitBtnStartTestMode->setEnabled(false);
  MenuDeviceTestStart->setEnabled(false);
  PanelTest->hide();
  ApplyWidthRule();
  StaticTextNumber->clear();
}

// The number and clock controls of a connected ВСК-4М; the pickers only while the PC's
// time is not the one to write.
void TFMain::SetDeviceControlsEnabled(bool enabled) {
  for (QWidget *control : std::initializer_list<QWidget *>{LabelNumber, StaticTextNumber, CSpinEditNumber,
                                                           ButtonWriteNumber, LabelDate, StaticTextDateTime,
                                                           CheckBoxCurDate, ButtonWriteDate})
    control->setEnabled(enabled);
  // With the controls enabled and the tick set this is false, and with the controls disabled it is
  // false whatever the tick.
  const bool pickers = enabled && !CheckBoxCurDate->isChecked();
  DateTimePicker1->setEnabled(pickers);
  DateTimePicker2->setEnabled(pickers);
}

void TFMain::MenuSetupCOMClick() {
  TFSetupCOM setup(this);
  ShowModal(&setup);
}

// ---- The device clock ----------------------------------------------------------

void TFMain::Timer1Timer() {
  // In tests mode the timer keeps running and its ticks do nothing, so the clock display resumes
  // by itself when the mode ends.
  if (Session.ModeOn) return;
  // Stopped for the length of the work, so that a tick cannot enter this method again during a
  // wait; the restart at the end counts a full new interval.
  Timer1->stop();
  if (CheckBoxCurDate->isChecked()) {
    const QDateTime now = QDateTime::currentDateTime();
    // The local date and time are relabelled as UTC, not converted: 14:30 on the PC's clock stays
    // 14:30 in the pickers, whatever the time zone.
    const QDateTime shown(now.date(), now.time(), Qt::UTC);
    DateTimePicker1->setDateTime(shown);
    DateTimePicker2->setDateTime(shown);
  }
  // Without a value the display keeps its last text.
  if (const std::optional<QString> clock = DeviceClockDisplay()) StaticTextDateTime->setText(*clock);
  Timer1->start();
}

void TFMain::CheckBoxCurDateClick() {
  const bool pickers = !CheckBoxCurDate->isChecked();
  DateTimePicker1->setEnabled(pickers);
  DateTimePicker2->setEnabled(pickers);
}

void TFMain::ButtonWriteDateClick() {
  if (!Link().DeviceConnected) return;
  const TDateTime value = ClockToWrite(CheckBoxCurDate->isChecked(), FromQDateTime(DateTimePicker1->dateTime()),
                                       FromQDateTime(DateTimePicker2->dateTime()));
  TWaitCursor hourglass;
  // Keeps the periodic clock reading from starting in the middle of the write.
  Timer1->stop();
  const int result = WriteDeviceClock(Link().CurrentDevice, value);
  if (result > 0) ShowLinkError(QStringLiteral("Запись даты и времени"), result);
  Timer1->start();
}

// ---- The device number ---------------------------------------------------------

void TFMain::ButtonWriteNumberClick() {
  TWaitCursor hourglass;
  Timer1->stop();
  SetStatusText(QStringLiteral("Запись номера..."));
  const int result = WriteDeviceNumber(CSpinEditNumber->Value(), Link().CurrentDevice);
  if (result == lrNoAnswer || result == lrBadChecksum) ShowLinkError(QStringLiteral("Ошибка"), result);
  // The number is taken from the device record and not from the spin box, so after a failed write
  // the display follows what the record holds.
  StaticTextNumber->setText(QString::number(Link().CurrentDevice.DeviceNumber));
  Timer1->start();
  ClearStatusText();
}

} // namespace devtest
