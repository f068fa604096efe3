/*
 * Shows the fields of Link().CurrentDevice as rows of captions and values and keeps them current
 * by polling. The constructor builds the labels, FormCreate then places the window and fills them,
 * and the one-second timer starts last. Each tick compares the live record with InfoSnapshot and
 * calls ShowInfo only on a difference; showing the window refills it too. The window's position
 * outlives the object, because it is read from Link() at creation and written back there on
 * destruction.
 */
#include "devicelink/forms/UInfo.h"

#include "devicelink/core/DeviceText.h"
#include "devicelink/core/LinkSession.h"
#include "platform/core/LocaleFormat.h"
#include "platform/widgets/FormControls.h"
#include "platform/widgets/ModalForm.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <cstring>

namespace {
constexpr int InfoWidth = 280, InfoHeight = 283;
// Captions end at 14 + 124 = 138 and values run from 142 to 270, inside the frames, which span 6
// to 274.
constexpr int LabelLeft = 14, LabelWidth = 124, ValueLeft = 142, ValueWidth = 128, LineHeight = 17;

QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text, int left, int top, int width) {
  return NewLabel(parent, name, text, {left, top, width, LineHeight});
}

QLabel *MakeValue(QWidget *parent, const char *name, QLabel *caption, int left, int top, int width) {
  return NewValueLabel(parent, name, caption, {left, top, width, LineHeight});
}

QFrame *MakeBevel(QWidget *parent, const char *name, const QRect &bounds) {
  auto *bevel = new QFrame(parent);
  bevel->setObjectName(name);
  bevel->setFrameShape(QFrame::Box);
  bevel->setFrameShadow(QFrame::Sunken);
  bevel->setGeometry(bounds);
  // Puts the frame beneath its siblings, so that it cannot cover the labels that share its area.
  bevel->lower();
  return bevel;
}
} // namespace

TFInfo::TFInfo(QWidget *parent, TInfoKinds kinds) : QWidget(parent), Kinds(kinds) {
  setObjectName("FInfo");
  UseFormFont(this);
  setWindowTitle("Инфо");
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  setFixedSize(InfoWidth, InfoHeight);

  Bevel1 = MakeBevel(this, "Bevel1", {6, 6, 268, 82});
  Label1 = MakeLabel(this, "Label1", "Прибор", LabelLeft, 12, LabelWidth);
  StaticText1 = MakeValue(this, "StaticText1", Label1, LabelLeft, 29, 254);
  Label2 = MakeLabel(this, "Label2", "Номер прибора", LabelLeft, 48, LabelWidth);
  StaticText2 = MakeValue(this, "StaticText2", Label2, ValueLeft, 48, ValueWidth);
  Label3 = MakeLabel(this, "Label3", "Код тарировки", LabelLeft, 66, LabelWidth);
  StaticText3 = MakeValue(this, "StaticText3", Label3, ValueLeft, 66, ValueWidth);

  Bevel2 = MakeBevel(this, "Bevel2", {6, 94, 268, 66});
  Label4 = MakeLabel(this, "Label4", "Параметры связи", LabelLeft, 99, 254);
  Label5 = MakeLabel(this, "Label5", "Порт", LabelLeft, 118, LabelWidth);
  StaticText4 = MakeValue(this, "StaticText4", Label5, ValueLeft, 118, ValueWidth);
  Label6 = MakeLabel(this, "Label6", "Скорость обмена", LabelLeft, 137, LabelWidth);
  StaticText5 = MakeValue(this, "StaticText5", Label6, ValueLeft, 137, ValueWidth);

  Bevel3 = MakeBevel(this, "Bevel3", {6, 166, 268, 80});
  Label7 = MakeLabel(this, "Label7", "Состояние обмена", LabelLeft, 169, LabelWidth);
  StaticText6 = MakeValue(this, "StaticText6", Label7, ValueLeft, 169, ValueWidth);
  Label8 = MakeLabel(this, "Label8", "Отправлено", LabelLeft, 187, LabelWidth);
  StaticText7 = MakeValue(this, "StaticText7", Label8, ValueLeft, 187, ValueWidth);
  Label9 = MakeLabel(this, "Label9", "Получено", LabelLeft, 205, LabelWidth);
  StaticText8 = MakeValue(this, "StaticText8", Label9, ValueLeft, 205, ValueWidth);
  Label10 = MakeLabel(this, "Label10", "Ошибочных пакетов", LabelLeft, 223, LabelWidth);
  StaticText9 = MakeValue(this, "StaticText9", Label10, ValueLeft, 223, ValueWidth);

  QFont heading = Label4->font();
  heading.setBold(true);
  Label4->setFont(heading);

  ButtonCancel = new QPushButton("Выход", this);
  ButtonCancel->setObjectName("ButtonCancel");
  ButtonCancel->setGeometry(InfoWidth - 8 - 75, InfoHeight - 8 - 25, 75, 25);
  connect(ButtonCancel, &QPushButton::clicked, this, &TFInfo::ButtonCancelClick);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, &TFInfo::Timer1Timer);

  // ShowInfo, reached from here, clears and sets the value labels, so they must all exist by now.
  FormCreate();
  Timer1->start();
}

TFInfo::~TFInfo() { FormDestroy(); }

void TFInfo::FormCreate() {
  move(Link().InfoLeft, Link().InfoTop);
  // ShowInfo does not update the snapshot, so the first tick still finds a difference for a record
  // that is not blank and fills the labels once more.
  InfoSnapshot = TDeviceInfo{};
  ShowInfo();
}

// Runs from the destructor, while the QWidget base is still alive, so x() and y() can be asked.
// Like move(), they count the window frame, so FormCreate can use the pair unchanged.
void TFInfo::FormDestroy() {
  Link().InfoTop = y();
  Link().InfoLeft = x();
}

void TFInfo::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  ShowInfo(); // FormShow
}

// The values are cleared first, so a field the record does not supply stays blank instead of
// keeping the previous device's text.
void TFInfo::ShowInfo() {
  const TDeviceInfo &device = Link().CurrentDevice;
  for (QLabel *value : {StaticText1, StaticText2, StaticText3, StaticText4, StaticText5, StaticText6, StaticText7,
                        StaticText8, StaticText9})
    value->clear();

  // A record of kind 2 in an IndicatorOnly window matches neither branch: its name and number stay
  // blank and Label2 keeps its last caption, while the code, port and counters below are still
  // filled.
  if (device.DeviceKind == 1) {
    StaticText1->setText("ВСК-4М " + VersionTextOf(device));
    Label2->setText("Номер прибора");
    StaticText2->setText(QString::number(device.DeviceNumber));
  } else if (device.DeviceKind == 2 && Kinds == TInfoKinds::Both) {
    StaticText1->setText("ТРМД " + VersionTextOf(device));
    Label2->setText("Номера приборов");
    StaticText2->setText(SubNumbersText(device));
  }
  StaticText3->setText(CalibCodeText(device.CalibCode));
  StaticText4->setText(PortNameOf(device));
  // A rate of 0 stays blank, and so does a link state other than 0 or 1 below.
  if (device.PortBaud > 0) StaticText5->setText(QString::number(device.PortBaud) + " бит/сек");
  if (device.LinkState == 0)
    StaticText6->setText("Нет связи");
  else if (device.LinkState == 1)
    StaticText6->setText("Обмен данными");
  StaticText7->setText(FormatGeneral(device.BytesSent));
  StaticText8->setText(FormatGeneral(device.BytesReceived));
  StaticText9->setText(QString::number(device.BadPackets));
}

void TFInfo::Timer1Timer() {
  // Any changed byte counts, the traffic counters included.
  if (std::memcmp(&Link().CurrentDevice, &InfoSnapshot, sizeof(TDeviceInfo)) == 0) return;
  // Without this copy every later tick would find the same difference and refill the labels again.
  InfoSnapshot = Link().CurrentDevice;
  ShowInfo();
}

void TFInfo::ButtonCancelClick() { close(); }
