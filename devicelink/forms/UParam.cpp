#include "UParam.h"

#include "ClockPickers.h"

#include "Commands.h"
#include "FormControls.h"
#include "Link.h"
#include "LinkSession.h"
#include "LocaleFormat.h"
#include "ParamValues.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace {
constexpr int ClientWidth = 231;
constexpr int Margin = 8, InnerWidth = ClientWidth - 2 * Margin;
constexpr int ButtonWidth = 75, ButtonHeight = 25;
constexpr int EditWidth = 73, EditHeight = 21, LabelHeight = 16;

// A read-only value, named for the screen reader by the caption above it.
QLineEdit *MakeValueEdit(QWidget *parent, const char *name, QLabel *caption, int top) {
  auto *edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setReadOnly(true);
  edit->setAccessibleName(caption->text());
  edit->setGeometry(Margin, top, EditWidth, EditHeight);
  caption->setBuddy(edit);
  return edit;
}

// An interval in seconds, 0 .. 65535, named for the screen reader by its caption.
QSpinBox *MakeSpinEdit(QWidget *parent, const char *name, QLabel *caption, const QRect &bounds) {
  auto *spin = new QSpinBox(parent);
  spin->setObjectName(name);
  spin->setRange(0, 65535);
  spin->setAccessibleName(caption->text());
  spin->setGeometry(bounds);
  caption->setBuddy(spin);
  return spin;
}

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

TFParam::TFParam(QWidget *parent, TParamLayout layout, TParamHooks hooks)
    : TModalForm(parent), Layout(layout), Hooks(std::move(hooks)) {
  const int ClientHeight = layout.ClientHeight;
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
  Bevel1->setGeometry(Margin, 49, InnerWidth, 100);

  CheckBoxCur = new QCheckBox("Текущие дата и время", this);
  CheckBoxCur->setObjectName("CheckBoxCur");
  CheckBoxCur->setGeometry(16, 57, 199, 17);

  DateTimePicker1 = MakeDatePicker(this, "DateTimePicker1", {16, 82, 102, 21});
  DateTimePicker2 = MakeTimePicker(this, "DateTimePicker2", {124, 82, 91, 21});

  ButtonWrite = NewButton(this, "ButtonWrite", "Запись даты и времени", {16, 114, 199, ButtonHeight});

  if (layout.Values == TParamLayout::ReadOnlyValues) CreateValueEdits();
  else CreateIntervalEditors();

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
  if (ButtonWriteParam) connect(ButtonWriteParam, &QPushButton::clicked, this, &TFParam::ButtonWriteParamClick);
  connect(Timer1, &QTimer::timeout, this, &TFParam::Timer1Timer);

  FormCreate();
  // Started after the parameter read, so that no tick falls into it.
  Timer1->start();
}

// The three read-only values.
void TFParam::CreateValueEdits() {
  // The longest caption takes two lines in the wider fonts of today's desktops.
  Label1 = NewLabel(this, "Label1", "Интервал сохранения данных в памяти", {Margin, 158, InnerWidth, 2 * LabelHeight});
  Label1->setWordWrap(true);
  Edit2 = MakeValueEdit(this, "Edit2", Label1, 192);
  Label3 = NewLabel(this, "Label3", "сек.", {Margin + EditWidth + 6, 195, 40, LabelHeight});
  Label2 = NewLabel(this, "Label2", "Интервал выдачи данных  в порт", {Margin, 226, InnerWidth, LabelHeight});
  Edit3 = MakeValueEdit(this, "Edit3", Label2, 244);
  Label4 = NewLabel(this, "Label4", "сек.", {Margin + EditWidth + 6, 247, 40, LabelHeight});
  Label5 = NewLabel(this, "Label5", "Предельное значение нагрузки", {Margin, 278, InnerWidth, LabelHeight});
  Edit1 = MakeValueEdit(this, "Edit1", Label5, 296);
}

// The framed group of the two intervals to edit and their "Запись".
void TFParam::CreateIntervalEditors() {
  Bevel2 = new QFrame(this);
  Bevel2->setObjectName("Bevel2");
  Bevel2->setFrameShape(QFrame::Box);
  Bevel2->setFrameShadow(QFrame::Sunken);
  Bevel2->setGeometry(Margin, 157, InnerWidth, 150);
  const int inner = Margin + 8, innerWidth = InnerWidth - 16;
  Label1 = NewLabel(this, "Label1", "Интервал сохранения данных в памяти", {inner, 163, innerWidth, 2 * LabelHeight});
  Label1->setWordWrap(true);
  CSpinEdit1 = MakeSpinEdit(this, "CSpinEdit1", Label1, {inner, 197, EditWidth, EditHeight});
  Label3 = NewLabel(this, "Label3", "сек.", {inner + EditWidth + 6, 200, 40, LabelHeight});
  Label2 = NewLabel(this, "Label2", "Интервал выдачи данных  в порт", {inner, 224, innerWidth, LabelHeight});
  CSpinEdit2 = MakeSpinEdit(this, "CSpinEdit2", Label2, {inner, 242, EditWidth, EditHeight});
  Label4 = NewLabel(this, "Label4", "сек.", {inner + EditWidth + 6, 245, 40, LabelHeight});
  ButtonWriteParam = NewButton(this, "ButtonWriteParam", "Запись", {inner, 274, ButtonWidth, ButtonHeight});
}

void TFParam::done(int result) {
  FormClose();
  TModalForm::done(result);
}

void TFParam::FormCreate() {
  CheckBoxCur->setChecked(true);
  SetPickersToNow();
  ShowParamBlock(FetchParamBlock());
}

TFParam::TParamBlock TFParam::FetchParamBlock() {
  TParamBlock block;
  if (Layout.Values == TParamLayout::EditableIntervals)
    block.Result = Hooks.ReadRecordParams ? Hooks.ReadRecordParams(Link().CurrentDevice, block.Record) : lrOk;
  else
    block.Result = ReadDeviceParams(Link().CurrentDevice, block.SaveInterval, block.OutputInterval, block.Limit);
  return block;
}

void TFParam::ShowParamBlock(const TParamBlock &block) {
  // Refused while another request waits (the window was opened during it): zeros for
  // now, and the next tick reads the block again.
  ParamBlockPending = block.Result == lrRequestRefused;
  if (Layout.Values == TParamLayout::EditableIntervals) {
    // A failed read shows 0 in both and is told; "Запись" then stays disabled, so that
    // zeros never overwrite the device's four words.
    RecordParamsRead = block.Result == lrOk;
    RecordParams = RecordParamsRead ? block.Record : TRecordParams{};
    ButtonWriteParam->setEnabled(RecordParamsRead);
    if (!RecordParamsRead && !ParamBlockPending) ShowLinkError("Ошибка", block.Result);
    CSpinEdit1->setValue(RecordParams.SaveInterval);
    CSpinEdit2->setValue(RecordParams.OutputInterval);
    return;
  }
  // A failed read leaves 0 in all three, shown as they are.
  Edit2->setText(QString::number(block.SaveInterval));
  Edit3->setText(QString::number(block.OutputInterval));
  Edit1->setText(LoadLimitText(block.Limit));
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
  } else if (WriteParamPending) {
    WriteParamPending = false;
    ButtonWriteParamClick();
  }
}

void TFParam::Timer1Timer() {
  Timer1->stop();
  if (ParamBlockPending && Link().DeviceConnected) {
    TParamBlock block;
    if (!CallDevice([&] { block = FetchParamBlock(); })) return;
    if (Closed) return;
    ShowParamBlock(block);
  }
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

void TFParam::ButtonWriteParamClick() {
  if (Closed || !Hooks.WriteRecordParams || !RecordParamsRead) return;
  if (InDeviceCall) {
    WriteParamPending = true; // follows the call under way
    return;
  }
  RecordParams.SaveInterval = CSpinEdit1->value();
  RecordParams.OutputInterval = CSpinEdit2->value();
  Timer1->stop();
  int result = lrOk;
  if (!CallDevice([&] { result = Hooks.WriteRecordParams(Link().CurrentDevice, RecordParams); })) return;
  if (result == lrRequestRefused) {
    WriteParamPending = true; // after the next tick, as the clock write
    if (!Closed) Timer1->start();
    return;
  }
  if (result > 0) ShowLinkError("Ошибка", result);
  DeviceCallDone();
}

void TFParam::ButtonExitClick() { close(); }

// Every way of closing ends here. The form itself belongs to whoever opened it.
void TFParam::FormClose() {
  Closed = true;
  WritePending = false;
  WriteParamPending = false;
  Timer1->stop();
}
