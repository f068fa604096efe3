/*
 * Lets the user choose between an automatic search and one serial port, kept as a single number in
 * Link().SerialComNumber, where 0 means the search. FormCreate loads that number into the controls
 * and SelectedPort; the combo box then changes only SelectedPort. Nothing reaches Link() until OK,
 * so Cancel leaves the setting as it was.
 */
#include "devicelink/forms/USetupCOM.h"

#include "devicelink/core/DeviceText.h"
#include "devicelink/core/LinkSession.h"
#include "platform/core/SerialPortList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {
constexpr int SetupWidth = 272, SetupHeight = 130;
constexpr int SetupButtonWidth = 80, SetupButtonHeight = 25; // room for the glyph beside the caption
} // namespace

TFSetupCOM::TFSetupCOM(QWidget *parent) : TModalForm(parent) {
  setObjectName("FSetupCOM");
  UseFormFont(this);
  setWindowTitle("Настройка СОМ-порта"); // Cyrillic С, О, М
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(SetupWidth, SetupHeight);

  CheckBox1 = new QCheckBox("Автопоиск всех  подключенных приборов", this);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->setGeometry(4, 10, 268, 20); // the caption is long for the form

  Label1 = new QLabel("Порт связи", this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(8, 38, 256, 16);

  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName("ComboBox1");
  ComboBox1->setEditable(false);
  ComboBox1->setAccessibleName(Label1->text());
  ComboBox1->setGeometry(8, 56, 256, 24);
  Label1->setBuddy(ComboBox1);

  ButtonOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
  ButtonOK->setObjectName("ButtonOK");
  // Left is 272 - 8 - 80 - 6 - 80 = 98, which leaves 6 pixels before the Cancel button at 184.
  ButtonOK->setGeometry(SetupWidth - 8 - SetupButtonWidth - 6 - SetupButtonWidth, SetupHeight - 8 - SetupButtonHeight, SetupButtonWidth,
                        SetupButtonHeight);
  ButtonOK->setDefault(true);

  ButtonCancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Отмена", this);
  ButtonCancel->setObjectName("ButtonCancel");
  ButtonCancel->setGeometry(SetupWidth - 8 - SetupButtonWidth, SetupHeight - 8 - SetupButtonHeight, SetupButtonWidth, SetupButtonHeight);

  // toggled also fires when the code sets the tick, as the click handler did.
  connect(CheckBox1, &QCheckBox::toggled, this, &TFSetupCOM::CheckBox1Click);
  // activated comes from the user only: the code's own selection changes nothing.
  connect(ComboBox1, &QComboBox::activated, this, &TFSetupCOM::ComboBox1Change);
  connect(ButtonOK, &QPushButton::clicked, this, &TFSetupCOM::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &TFSetupCOM::ButtonCancelClick);

  FormCreate();
  CentreOnDesktop(this);
}

void TFSetupCOM::FormCreate() {
  CheckBox1->setChecked(Link().SerialComNumber == 0);
  // Set here as well as in CheckBox1Click: a new box is unticked, so setChecked(false) changes
  // nothing and toggled does not fire.
  ComboBox1->setEnabled(!CheckBox1->isChecked());
  Label1->setEnabled(!CheckBox1->isChecked());
  // Must precede FillPortList, which looks for this number among the ports.
  SelectedPort = Link().SerialComNumber;
  FillPortList();
}

void TFSetupCOM::FillPortList() {
  ComboBox1->clear();
  const std::vector<SerialPortEntry> ports = SystemSerialPorts();
  int index = 0;
  if (ports.empty()) {
    // With no ports reported, the list still offers one entry, and SelectedPort is moved to match
    // it.
    ComboBox1->addItem("COM1");
    SelectedPort = 1;
  } else {
    for (const SerialPortEntry &port : ports) {
      // Taken before addItem, so count() is the index this port is about to get: a match on the
      // second entry gives 1.
      if (PortNumberOf(port.name) == SelectedPort) index = ComboBox1->count();
      ComboBox1->addItem(port.name);
    }
  }
  if (SelectedPort == 0) index = 0;
  ComboBox1->setCurrentIndex(index);
}

// Only the enabled state changes; SelectedPort is kept, so unticking the box brings back the
// earlier choice.
void TFSetupCOM::CheckBox1Click() {
  ComboBox1->setEnabled(!CheckBox1->isChecked());
  Label1->setEnabled(!CheckBox1->isChecked());
}

void TFSetupCOM::ComboBox1Change() { SelectedPort = PortNumberOf(ComboBox1->currentText()); }

void TFSetupCOM::ButtonOKClick() {
  // The tick wins over the list: with port 3 selected and the box ticked, 0 is stored.
  Link().SerialComNumber = CheckBox1->isChecked() ? 0 : SelectedPort;
  done(mrOk);
}

void TFSetupCOM::ButtonCancelClick() { done(mrCancel); }
