// The main window's controls and menus.
#include "devtest/forms/UMain.h"

#include "devicelink/core/LinkSession.h"
#include "devicelink/forms/ClockPickers.h"
#include "devtest/forms/UMainLayout.h"
#include "platform/core/LocaleFormat.h"
#include "platform/widgets/FormControls.h"
#include "platform/widgets/SpinEdit.h"
#include "platform/widgets/StatusBar.h"
#include "serial/LinkPort.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

namespace devtest {

namespace {
constexpr int GroupInner = 12; // the group's controls from its left edge
// With a panel 265 wide and margins of 8, the group is 249 wide; less 12 on each side, its
// contents get 225.
constexpr int GroupWidth = Panel1Width - 2 * Margin;
constexpr int GroupContent = GroupWidth - 2 * GroupInner;

// Without a hint the button is left with no tooltip.
QPushButton *MakeButton(QWidget *parent, const char *name, const QString &caption, const QRect &bounds,
                        const QString &hint = {}) {
  QPushButton *button = NewButton(parent, name, caption, bounds);
  if (!hint.isEmpty()) button->setToolTip(hint);
  return button;
}

// A sunken black field with lime bold text: the device's number and clock.
TValueLabel *MakeDisplay(QWidget *parent, const char *name, QLabel *caption, const QRect &bounds) {
  TValueLabel *display = NewValueLabel(parent, name, caption, bounds);
  display->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  display->setAlignment(Qt::AlignCenter);
  // A label does not fill its own background by default; without this the black set below would
  // not be painted.
  display->setAutoFillBackground(true);
  QPalette colours = display->palette();
  // The colours are set for the disabled state as well, because SetDeviceControlsEnabled disables
  // these displays when no device is connected, and the style's own greyed colours would show
  // otherwise.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    colours.setColor(group, QPalette::Window, Qt::black);
    colours.setColor(group, QPalette::WindowText, QColor(0x00, 0xFF, 0x00)); // lime
  }
  display->setPalette(colours);
  QFont font = display->font();
  font.setPointSize(12);
  font.setBold(true);
  display->setFont(font);
  return display;
}

// An item made without a shortcut gets an empty key sequence, which binds no key. The others
// answer while the main window is active, wherever the focus is in it.
QAction *MakeItem(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut = {}) {
  QAction *item = menu->addAction(caption);
  item->setObjectName(name);
  item->setShortcut(shortcut);
  item->setShortcutContext(Qt::WindowShortcut);
  return item;
}
} // namespace

// Builds the window from the outside in: the client area, the menus, the two panels side by side,
// then the status bar below them. The widgets and the timer get a parent, which deletes them, so
// they need no delete of their own. ComPort1 is not made here and has to exist before the last
// line, which hands it to the link.
void TFMain::CreateControls() {
  auto *client = new QWidget(this);
  client->setObjectName("ClientArea");
  client->setFixedSize(Panel1Width + PanelTestWidth, ClientHeight);
  // Has to come before CreateConnectionPanel, which takes centralWidget() as the parent of its
  // panel.
  setCentralWidget(client);
  // The window takes the size of its client area and menu, and the user cannot resize it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  CreateMenus();
  CreateConnectionPanel();

  PanelTest = new QFrame(client);
  PanelTest->setObjectName("PanelTest");
  PanelTest->setFrameShape(QFrame::StyledPanel);
  // Starts where the left panel ends, at x = 265, and is 441 - 19 = 422 high, so that it stops at
  // the top of the status bar.
  PanelTest->setGeometry(Panel1Width, 0, PanelTestWidth, ClientHeight - StatusHeight);
  // Hidden until tests mode is switched on; TestsModeOnSteps shows it.
  PanelTest->hide();
  CreateTestPanel();

  // The bar is a child of the client area at a fixed place, not the main window's own status bar,
  // so its height is already counted in ClientHeight.
  StatusBar1 = new TStatusBar(client);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->AddPanel(TStatusBar::psText, Panel1Width + PanelTestWidth);
  StatusBar1->setGeometry(0, ClientHeight - StatusHeight, Panel1Width + PanelTestWidth, StatusHeight);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  // Only the interval is set here; the timer does not run until something starts it. Timer1Timer
  // stops and restarts it around its work, so readings come one second plus the length of that
  // work apart.
  Timer1->setInterval(1000);
  Timer1->setTimerType(Qt::PreciseTimer);

  Link().Port = ComPort1; // the device commands' port
}

void TFMain::CreateMenus() {
  QMenuBar *bar = menuBar();
  bar->setObjectName("MainMenu1");

  MenuFile = bar->addMenu("Файл");
  MenuFileCreate = MakeItem(MenuFile, "MenuFileCreate", "Создать протокол", QKeySequence("Ctrl+R"));
  MenuFilePreview = MakeItem(MenuFile, "MenuFilePreview", "Просмотр протокола", QKeySequence(Qt::Key_F3));
  MenuFilePrint = MakeItem(MenuFile, "MenuFilePrint", "Печать протокола", QKeySequence("Ctrl+P"));
  MenuFile->addSeparator();
  MenuFileExit = MakeItem(MenuFile, "MenuFileExit", "Выход из программы", QKeySequence("Alt+X"));

  MenuDevice = bar->addMenu("Прибор");
  // The caption is the one for a closed link; ShowConnected and ShowDisconnected change it later,
  // while the shortcut stays the same for both directions.
  MenuDeviceConnect =
      MakeItem(MenuDevice, "MenuDeviceConnect", "Установка связи с прибором", QKeySequence("Shift+F2"));
  // Its caption also changes: the tests mode steps turn it into the one for stopping the tests and
  // back.
  MenuDeviceTestStart = MakeItem(MenuDevice, "MenuDeviceTestStart", "Запуск тестов", QKeySequence(Qt::Key_F2));

  MenuSetup = bar->addMenu("Настройка");
  MenuSetupCOM = MakeItem(MenuSetup, "MenuSetupCOM", "Настройка СОМ-порта..."); // Cyrillic С, О, М

  MenuHelp = bar->addMenu("Справка");
  MenuHelpHelp = MakeItem(MenuHelp, "MenuHelpHelp", "Справка", QKeySequence(Qt::Key_F1));
  MenuHelp->addSeparator();
  MenuHelpAbout = MakeItem(MenuHelp, "MenuHelpAbout", "О программе...", QKeySequence("Shift+F1"));
}

void TFMain::CreateConnectionPanel() {
  Panel1 = new QFrame(centralWidget());
  Panel1->setObjectName("Panel1");
  Panel1->setFrameShape(QFrame::StyledPanel);
  Panel1->setGeometry(0, 0, Panel1Width, ClientHeight - StatusHeight);

  // Two buttons with a margin between them share the group's width: (249 - 8) / 2 = 120, with the
  // odd pixel dropped. The first spans 8 to 128 and the second 136 to 256, inside the panel's 265.
  const int halfWidth = (GroupWidth - Margin) / 2;
  ButtonConnect = MakeButton(Panel1, "ButtonConnect", "Подключиться", {Margin, Margin, halfWidth, ButtonHeight},
                             "Установка связи с прибором");
  ButtonDeconnect = MakeButton(Panel1, "ButtonDeconnect", "Отключиться",
                               {Margin + halfWidth + Margin, Margin, halfWidth, ButtonHeight},
                               "Разрыв связи с прибором");

  GroupBox1 = new QGroupBox(Panel1);
  GroupBox1->setObjectName("GroupBox1");
  GroupBox1->setGeometry(Margin, 44, GroupWidth, 300);

  LabelNumber = NewLabel(GroupBox1, "LabelNumber", "Номер прибора", {GroupInner, 24, GroupContent, 16});
  StaticTextNumber = MakeDisplay(GroupBox1, "StaticTextNumber", LabelNumber, {GroupInner, 42, GroupContent, 30});
  CSpinEditNumber = new TSpinEdit(GroupBox1);
  CSpinEditNumber->setObjectName("CSpinEditNumber");
  // Zero cannot be entered, and 65535 is the largest number that fits in 16 bits.
  CSpinEditNumber->SetRange(1, 65535);
  CSpinEditNumber->SetValue(1);
  CSpinEditNumber->setAccessibleName("Новый номер прибора");
  CSpinEditNumber->setGeometry(GroupInner, 82, 90, 23);
  // Takes what the spin box leaves of the row: it starts at 12 + 90 + 8 = 110 and is 225 - 90 - 8
  // = 127 wide, so it ends at 237, level with the displays.
  ButtonWriteNumber = MakeButton(GroupBox1, "ButtonWriteNumber", "Запись номера",
                                 {GroupInner + 90 + Margin, 81, GroupContent - 90 - Margin, ButtonHeight});

  LabelDate = NewLabel(GroupBox1, "LabelDate", "Дата и время прибора", {GroupInner, 126, GroupContent, 16});
  StaticTextDateTime =
      MakeDisplay(GroupBox1, "StaticTextDateTime", LabelDate, {GroupInner, 144, GroupContent, 30});
  CheckBoxCurDate = new QCheckBox("Текущие дата и время", GroupBox1);
  CheckBoxCurDate->setObjectName("CheckBoxCurDate");
  CheckBoxCurDate->setGeometry(GroupInner, 184, GroupContent, 20);
  // (225 - 8) / 2 = 108 for each picker, so the second starts at 128 and ends at 236. The date is
  // set in the first and the time in the second; ButtonWriteDateClick passes on both.
  const int pickerWidth = (GroupContent - Margin) / 2;
  DateTimePicker1 = MakeDatePicker(GroupBox1, "DateTimePicker1", {GroupInner, 210, pickerWidth, 23});
  DateTimePicker2 = MakeTimePicker(GroupBox1, "DateTimePicker2", {GroupInner + pickerWidth + Margin, 210, pickerWidth, 23});
  ButtonWriteDate = MakeButton(GroupBox1, "ButtonWriteDate", "Запись даты и времени",
                               {GroupInner, 248, GroupContent, ButtonHeight});

  // Placed from the panel's right edge, 265 - 8 - 120 = 137, and below the group, which ends at 44
  // + 300 = 344.
  BitBtnStartTestMode = MakeButton(Panel1, "BitBtnStartTestMode", "Тесты >>",
                                   {Panel1Width - Margin - halfWidth, 356, halfWidth, 30});
}

// Connects the controls to their handlers, so the controls and ComPort1 have to exist by now. It
// is meant for a single call: Qt would add a second connection for each signal, and one click
// would then run its handler twice.
void TFMain::BindHandlers() {
  // Qt runs the slots of one signal in the order they were connected, so for a box that both of
  // these calls connect, swapping them changes whether its tick is recorded before or after the
  // other handler runs.
  BindTestHandlers();
  BindVerdictTicks();
  // Both port events end in Session.Frames.TakeReceivedBytes, each with its own event kind; the
  // sender and the count are not used.
  ComPort1->OnRxDSignal = [this](TObject *) { ComPort1RxDSignal(); };
  ComPort1->OnDataReceived = [this](TObject *, DWORD) { ComPort1DataReceived(); };
  connect(ButtonConnect, &QPushButton::clicked, this, &TFMain::ButtonConnectClick);
  connect(ButtonDeconnect, &QPushButton::clicked, this, &TFMain::ButtonDeconnectClick);
  connect(ButtonWriteNumber, &QPushButton::clicked, this, &TFMain::ButtonWriteNumberClick);
  // toggled, not clicked: an assistive tool's Toggle flips the tick without a click.
  connect(CheckBoxCurDate, &QCheckBox::toggled, this, &TFMain::CheckBoxCurDateClick);
  connect(ButtonWriteDate, &QPushButton::clicked, this, &TFMain::ButtonWriteDateClick);
  connect(BitBtnStartTestMode, &QPushButton::clicked, this, &TFMain::BitBtnStartTestModeClick);
  connect(Timer1, &QTimer::timeout, this, &TFMain::Timer1Timer);

  connect(MenuFileCreate, &QAction::triggered, this, &TFMain::ButtonNewProtClick);
  connect(MenuFilePreview, &QAction::triggered, this, &TFMain::ButtonViewProtClick);
  connect(MenuFilePrint, &QAction::triggered, this, &TFMain::ButtonPrintProtClick);
  connect(MenuFileExit, &QAction::triggered, this, &TFMain::MenuFileExitClick);
  connect(MenuDeviceConnect, &QAction::triggered, this, &TFMain::MenuDeviceConnectClick);
  // This handler clicks BitBtnStartTestMode instead of doing the steps itself, and a click on a
  // disabled button does nothing, so the button's state also governs the menu item.
  connect(MenuDeviceTestStart, &QAction::triggered, this, &TFMain::MenuDeviceTestStartClick);
  connect(MenuSetupCOM, &QAction::triggered, this, &TFMain::MenuSetupCOMClick);
  connect(MenuHelpHelp, &QAction::triggered, this, &TFMain::MenuHelpHelpClick);
  connect(MenuHelpAbout, &QAction::triggered, this, &TFMain::MenuHelpAboutClick);
}

} // namespace devtest
