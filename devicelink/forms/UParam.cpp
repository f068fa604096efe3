#include "devicelink/forms/UParam.h"

#include "devicelink/forms/ClockPickers.h"

#include "devicelink/core/Commands.h"
#include "devicelink/core/Link.h"
#include "devicelink/core/LinkSession.h"
#include "devicelink/core/ParamValues.h"
#include "platform/widgets/FormControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int ClientWidth = TParamPart::ClientWidth;
constexpr int Margin = TParamPart::Margin, InnerWidth = TParamPart::InnerWidth;
constexpr int ButtonWidth = 75, ButtonHeight = 25;

// The hourglass for the length of a device call that the user started.
class TWaitCursor {
public:
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { Restore(); }
  TWaitCursor(const TWaitCursor &) = delete;
  TWaitCursor &operator=(const TWaitCursor &) = delete;
  void Restore() {
    if (shown_) QApplication::restoreOverrideCursor();
    shown_ = false;
  }

private:
  bool shown_ = true;
};
} // namespace

int TParamPart::Write(TDeviceInfo &) { return lrOk; }

void TParamPart::ShowWritten(int) {}

TFParam::TFParam(QWidget *parent, std::shared_ptr<TParamPart> part) : TModalForm(parent), Part(std::move(part)) {
  const int ClientHeight = Part->ClientHeight();
  setObjectName("FParam");
  UseFormFont(this);
  setWindowTitle("Параметры прибора");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(ClientWidth, ClientHeight);
  // No position of its own: a dialog is placed in the middle of its parent when shown.

  StaticTextDateTime = new TValueLabel(this);
  StaticTextDateTime->setObjectName("StaticTextDateTime");
  StaticTextDateTime->setGeometry(Margin, 8, InnerWidth, 33);
  StaticTextDateTime->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  StaticTextDateTime->setAlignment(Qt::AlignCenter);
  StaticTextDateTime->setAutoFillBackground(true);
  QPalette clockColours = StaticTextDateTime->palette();
  clockColours.setColor(QPalette::Window, Qt::black);
  clockColours.setColor(QPalette::WindowText, QColor(0x00, 0xFF, 0x00)); // lime
  StaticTextDateTime->setPalette(clockColours);
  QFont clockFont = StaticTextDateTime->font();
  clockFont.setPointSize(12);
  clockFont.setBold(true);
  StaticTextDateTime->setFont(clockFont);
  StaticTextDateTime->setAccessibleDescription("Часы прибора");

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameShape(QFrame::Box);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(Margin, 49, InnerWidth, TParamPart::ClockGroupBottom - 49);

  CheckBoxCur = new QCheckBox("Текущие дата и время", this);
  CheckBoxCur->setObjectName("CheckBoxCur");
  CheckBoxCur->setGeometry(16, 57, 199, 17);

  DateTimePicker1 = MakeDatePicker(this, "DateTimePicker1", {16, 82, 102, 21});
  DateTimePicker2 = MakeTimePicker(this, "DateTimePicker2", {124, 82, 91, 21});

  ButtonWrite = NewButton(this, "ButtonWrite", "Запись даты и времени", {16, 114, 199, ButtonHeight});

  Part->CreateControls(this, [this] { PartWriteClick(); });

  const int buttonTop = ClientHeight - Margin - ButtonHeight;
  ButtonExit = NewButton(this, "ButtonExit", "Выход",
                          {ClientWidth - Margin - ButtonWidth, buttonTop, ButtonWidth, ButtonHeight});
  ButtonHelp = NewButton(this, "ButtonHelp", "Справка", {Margin, buttonTop, ButtonWidth, ButtonHeight});
  ButtonHelp->hide();

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(1000);

  // toggled also fires when the code sets the tick, as the click handler did.
  connect(CheckBoxCur, &QCheckBox::toggled, this, &TFParam::CheckBoxCurClick);
  connect(ButtonWrite, &QPushButton::clicked, this, &TFParam::ButtonWriteClick);
  connect(ButtonExit, &QPushButton::clicked, this, &TFParam::ButtonExitClick);
  connect(Timer1, &QTimer::timeout, this, &TFParam::Timer1Timer);

  FormCreate();
  // Started after the part's read, so that no tick falls into it.
  Timer1->start();
}

void TFParam::done(int result) {
  FormClose();
  TModalForm::done(result);
}

void TFParam::FormCreate() {
  CheckBoxCur->setChecked(true);
  SetPickersToNow();
  ShowPartRead(Part->Read(Link().CurrentDevice));
}

// Reads the part again and shows it. False when the window closed or went meanwhile:
// the caller then returns at once.
bool TFParam::ReadPart() {
  const std::shared_ptr<TParamPart> part = Part; // kept should the window go during the read
  int result = lrOk;
  if (!CallDevice([&] { result = part->Read(Link().CurrentDevice); })) return false;
  if (Closed) return false;
  ShowPartRead(result);
  return true;
}

void TFParam::ShowPartRead(int result) {
  // Refused while another request waits (the window was opened during it): the part
  // shows what a failed read leaves, and the next tick reads it again.
  PartReadPending = result == lrRequestRefused;
  Part->ShowRead(result);
}

void TFParam::CheckBoxCurClick() {
  DateTimePicker1->setEnabled(!CheckBoxCur->isChecked());
  DateTimePicker2->setEnabled(!CheckBoxCur->isChecked());
}

void TFParam::SetPickersToNow() {
  const QDateTime now = ToQDateTime(Now());
  DateTimePicker1->setDateTime(now);
  DateTimePicker2->setDateTime(now);
}

// Runs a device call, which serves the windows while it waits. False when the form
// was destroyed meanwhile: the caller must then return without touching it.
template <typename Call>
bool TFParam::CallDevice(Call call) {
  const QPointer<TFParam> alive(this);
  InDeviceCall = true;
  call();
  if (!alive) return false;
  InDeviceCall = false;
  return true;
}

// The end of a handler that called the device: the clock display goes on unless the
// window has closed, and a write asked for during the call runs now.
void TFParam::DeviceCallDone() {
  if (Closed) return;
  Timer1->start();
  if (WritePending) {
    WritePending = false;
    ButtonWriteClick();
  } else if (PartWritePending) {
    PartWritePending = false;
    PartWriteClick();
  }
}

void TFParam::Timer1Timer() {
  Timer1->stop();
  if (PartReadPending && Link().DeviceConnected && !ReadPart()) return;
  if (CheckBoxCur->isChecked()) SetPickersToNow();
  TDateTime clock = 0;
  int result = lrOk;
  if (Link().DeviceConnected && !CallDevice([&] { result = ReadDeviceClock(Link().CurrentDevice, clock, false); })) return;
  // Refused while another request waits: the display stays, the next tick asks again.
  if (result != lrRequestRefused) StaticTextDateTime->setText(DeviceClockText(clock));
  DeviceCallDone();
}

void TFParam::ButtonWriteClick() {
  if (!Link().DeviceConnected || Closed) return;
  if (InDeviceCall) {
    // One request at a time on the port: this one follows the call under way.
    WritePending = true;
    return;
  }
  const TDateTime value = CheckBoxCur->isChecked()
                              ? Now()
                              : PickedDateTime(FromQDateTime(DateTimePicker1->dateTime()),
                                               FromQDateTime(DateTimePicker2->dateTime()));
  TWaitCursor cursor;
  Timer1->stop();
  int result = lrOk;
  if (!CallDevice([&] { result = WriteDeviceClock(Link().CurrentDevice, value); })) return;
  cursor.Restore(); // not over the message box
  if (result == lrRequestRefused) {
    // Another request waits (the window was opened during it): write after the next tick.
    WritePending = true;
    if (!Closed) Timer1->start();
    return;
  }
  if (result > 0) ShowLinkError("Запись", result);
  DeviceCallDone();
}

// The part's write, under the same rules as the clock's.
void TFParam::PartWriteClick() {
  if (Closed || !Part->CanWrite()) return;
  if (InDeviceCall) {
    PartWritePending = true; // follows the call under way
    return;
  }
  const std::shared_ptr<TParamPart> part = Part; // kept should the window go during the write
  Timer1->stop();
  int result = lrOk;
  if (!CallDevice([&] { result = part->Write(Link().CurrentDevice); })) return;
  if (result == lrRequestRefused) {
    PartWritePending = true; // after the next tick, as the clock write
    if (!Closed) Timer1->start();
    return;
  }
  part->ShowWritten(result);
  DeviceCallDone();
}

void TFParam::ButtonExitClick() { close(); }

// Every way of closing ends here. The form itself belongs to whoever opened it.
void TFParam::FormClose() {
  Closed = true;
  WritePending = false;
  PartWritePending = false;
  Timer1->stop();
}
