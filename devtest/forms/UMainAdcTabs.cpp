// The converter and thermometer tabs of a ВСК-4М: each start makes the device send its
// frames on its own, at the converter tab's interval, until a stop, a silence or the
// reset; the session takes the frames into its records, drawn here.
#include "devtest/forms/UMain.h"

#include "devicelink/core/LinkSession.h"
#include "devtest/forms/UMainLayout.h"
#include "platform/widgets/FormControls.h"
#include "platform/widgets/SpinEdit.h"
#include "platform/widgets/ValueLabel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace devtest {

namespace {
TValueLabel *MakeResult(QWidget *parent, const char *name, QLabel *caption, const QRect &bounds, double scale = 1) {
  TValueLabel *label = NewValueLabel(parent, name, caption, bounds);
  QFont font = label->font();
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * scale);
  label->setFont(font);
  return label;
}
} // namespace

void TFMain::CreateConverterTab() {
  ButtonADCStart = NewButton(TabSheet6, "ButtonADCStart", "Пуск", {Margin, Margin, 75, ButtonHeight});
  CheckBoxADCOK = NewCheckBox(TabSheet6, "CheckBoxADCOK", "Значение в допустимых пределах", {100, Margin + 2, 270, 20});
  StaticText5 = NewLabel(TabSheet6, "StaticText5", "Отсчёты АЦП:", {Margin, 44, SheetWidth, 18});
  StaticTextADC = NewValueLabel(TabSheet6, "StaticTextADC", StaticText5, {Margin, 62, SheetWidth, 54});
  StaticTextADC->setWordWrap(true); // sixteen samples take about three lines
  StaticTextADC->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  StaticTextADCRes = MakeResult(TabSheet6, "StaticTextADCRes", nullptr, {Margin, 120, SheetWidth, 22}, 1.2);
  LabelADC = NewLabel(TabSheet6, "LabelADC", "Интервал изм., сек", {Margin, 160, 130, 23});
  CSpinEditIntervalADC = new TSpinEdit(TabSheet6);
  CSpinEditIntervalADC->setObjectName("CSpinEditIntervalADC");
  CSpinEditIntervalADC->SetRange(1, 20);
  CSpinEditIntervalADC->SetValue(1);
  CSpinEditIntervalADC->setAccessibleName(LabelADC->text());
  CSpinEditIntervalADC->setGeometry(Margin + 134, 160, 56, 23);
  LabelADC->setBuddy(CSpinEditIntervalADC);
  ButtonIntervalADC = NewButton(TabSheet6, "ButtonIntervalADC", "Изменить", {Margin + 200, 159, 90, ButtonHeight});
  ButtonStopADC = NewButton(TabSheet6, "ButtonStopADC", "Остановить", {Margin, 196, 100, ButtonHeight});
  for (QWidget *w : std::initializer_list<QWidget *>{CheckBoxADCOK, StaticText5, StaticTextADC, StaticTextADCRes, LabelADC,
                                                     CSpinEditIntervalADC, ButtonIntervalADC, ButtonStopADC})
    w->hide();
}

void TFMain::CreateThermometerTab() {
  ButtonTermoStart = NewButton(TabSheet7, "ButtonTermoStart", "Пуск", {Margin, Margin, 75, ButtonHeight});
  StaticTextTermo = MakeResult(TabSheet7, "StaticTextTermo", nullptr, {Margin, 48, SheetWidth, 28}, 1.5);
  ButtonTermoStop = NewButton(TabSheet7, "ButtonTermoStop", "Остановить", {Margin, 88, 100, ButtonHeight});
  CheckBoxTermoRes = NewCheckBox(TabSheet7, "CheckBoxTermoRes", "Термометр исправен", {Margin, 126, 250, 20});
  for (QWidget *w : std::initializer_list<QWidget *>{StaticTextTermo, ButtonTermoStop, CheckBoxTermoRes}) w->hide();
}

void TFMain::BindAdcTestHandlers() {
  connect(ButtonADCStart, &QPushButton::clicked, this, &TFMain::ButtonADCStartClick);
  connect(ButtonIntervalADC, &QPushButton::clicked, this, &TFMain::ButtonIntervalADCClick);
  connect(ButtonStopADC, &QPushButton::clicked, this, &TFMain::ButtonStopADCClick);
  // Every change of a verdict box's tick stops its test; toggled, not clicked, so that an
  // assistive tool's Toggle, which does not click, stops it too.
  connect(CheckBoxADCOK, &QCheckBox::toggled, this, &TFMain::CheckBoxADCOKClick);
  connect(ButtonTermoStart, &QPushButton::clicked, this, &TFMain::ButtonTermoStartClick);
  connect(ButtonTermoStop, &QPushButton::clicked, this, &TFMain::ButtonTermoStopClick);
  connect(CheckBoxTermoRes, &QCheckBox::toggled, this, &TFMain::CheckBoxTermoResClick);
}

// ---- Converter ---------------------------------------------------------------------

void TFMain::ButtonADCStartClick() {
  if (Session.Deferred.Defer([this] { ButtonADCStartClick(); })) return;
  if (RunTestCommand([this] { return Session.StartConverter(Link().CurrentDevice, CSpinEditIntervalADC->Value()); }) != 0)
    return;
  for (QWidget *w : std::initializer_list<QWidget *>{CheckBoxADCOK, StaticTextADC, StaticTextADCRes, StaticText5, LabelADC,
                                                     CSpinEditIntervalADC, ButtonIntervalADC, ButtonStopADC})
    w->show();
  DrawRecords();
}

// Also starts frames that a stop ended.
void TFMain::ButtonIntervalADCClick() {
  if (Session.Deferred.Defer([this] { ButtonIntervalADCClick(); })) return;
  RunTestCommand([this] { return Session.ChangeConverterInterval(Link().CurrentDevice, CSpinEditIntervalADC->Value()); });
}

// A stop that fails leaves the test running: the timer still watches its frames.
void TFMain::ButtonStopADCClick() {
  if (Session.Deferred.Defer([this] { ButtonStopADCClick(); })) return;
  RunTestCommand([this] { return Session.StopConverter(Link().CurrentDevice); });
}

// The operator's verdict, either way, ends the frames.
void TFMain::CheckBoxADCOKClick() { ButtonStopADC->click(); }

// ---- Thermometer chip --------------------------------------------------------------

void TFMain::ButtonTermoStartClick() {
  if (Session.Deferred.Defer([this] { ButtonTermoStartClick(); })) return;
  if (RunTestCommand([this] { return Session.StartThermometer(Link().CurrentDevice, CSpinEditIntervalADC->Value()); }) != 0)
    return;
  StaticTextTermo->show();
  ButtonTermoStop->show();
  CheckBoxTermoRes->show();
  DrawRecords();
}

void TFMain::ButtonTermoStopClick() {
  if (Session.Deferred.Defer([this] { ButtonTermoStopClick(); })) return;
  RunTestCommand([this] { return Session.StopThermometer(Link().CurrentDevice); });
}

void TFMain::CheckBoxTermoResClick() { ButtonTermoStop->click(); }

} // namespace devtest
