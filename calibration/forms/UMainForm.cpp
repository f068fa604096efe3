// The main window's controls: menu band, tool bar, chart, data panel, grid and status
// line, and the binding of their events to the handlers.
#include "calibration/forms/UMain.h"

#include "devicelink/core/LinkSession.h"
#include "platform/chart/ChartPack.h"
#include "platform/widgets/MainWindowParts.h"
#include "platform/widgets/StatusBar.h"
#include "platform/widgets/ValueLabel.h"
#include "serial/LinkPort.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace calibration {

namespace {
// Holds the value texts, which end at 138 + 42 = 180, and the grid's columns of 24 + 74 + 87 = 185
// pixels.
constexpr int DataPanelWidth = 185;
constexpr int ValuesPanelHeight = 161;
constexpr int GridRowHeight = 17;
// Must not be less than MaxPoints: FormCreate puts items into rows 0 .. MaxPoints - 1.
constexpr int GridPoints = 10;
constexpr int ValueLeft = 138; // the value texts, right of their labels
const QSize ValueSize(42, 17);

// Hands back the separator's action, so that the caller can hide it later, as CreateMenus does
// with N18.
QAction *Separator(QMenu *menu, const char *name) {
  QAction *item = menu->addSeparator();
  item->setObjectName(name);
  return item;
}

QLabel *Caption(QWidget *parent, const char *name, const QString &text, int top, int height) {
  auto *label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Reaches from 4 to 4 + 130 = 134, which leaves 4 pixels before the value text at 138.
  label->setGeometry(4, top, ValueLeft - 8, height);
  return label;
}

// A sunken value text right of its caption, in bold and the given colour.
TValueLabel *Value(QWidget *parent, const char *name, QLabel *caption, const QColor &colour) {
  auto *value = new TValueLabel(parent);
  value->setObjectName(name);
  value->setFrameShape(QFrame::Panel);
  value->setFrameShadow(QFrame::Sunken);
  value->setAlignment(Qt::AlignCenter);
  value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont bold = value->font();
  bold.setBold(true);
  value->setFont(bold);
  QPalette palette = value->palette();
  palette.setColor(QPalette::WindowText, colour);
  value->setPalette(palette);
  // The value is centred on its caption, so the caption needs its geometry first. For a caption at
  // top 27 with height 28 the centre is (27 + 54) / 2 = 40, and the value's top is 40 - 17 / 2 =
  // 32 in whole numbers.
  const QRect around = caption->geometry();
  value->setGeometry(QRect(QPoint(ValueLeft, around.center().y() - ValueSize.height() / 2), ValueSize));
  value->SetCaption(caption);
  return value;
}
} // namespace

// The order matters: the menus take their icons from the two picture lists, and the tool bar takes
// the menu bar and the finished actions. The timer is only made here; the constructor starts it
// once FormCreate is done.
void TFMain::CreateControls() {
  ImageList1 = ToolImages();
  ImageList2 = DisabledToolImages(ImageList1);

  CreateMenus();
  CreateToolBar();
  CreatePanels();

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(1000);
  // A coarse timer, Qt's default, may be off by up to 5 % of the interval.
  Timer1->setTimerType(Qt::PreciseTimer);

  // The destructor sets this back to null if it is still this window's port.
  Link().Port = ComPort1; // the device commands' port
}

void TFMain::CreateMenus() {
  // Made without a parent; CreateToolBar passes it to NewCoolBar for the menu band.
  MainMenu1 = new QMenuBar;
  MainMenu1->setObjectName("MainMenu1");
  // Keeps the menus inside the window on platforms that have a global menu bar.
  MainMenu1->setNativeMenuBar(false);

  MenuFile = NewTopMenu(MainMenu1, "MenuFile", "Файл");
  MenuFileExit = NewMenuItem(MenuFile, "MenuFileExit", "Выход из программы", "Alt+F4");

  MenuManager = NewTopMenu(MainMenu1, "MenuManager", "Прибор");
  // ShowLinkControls sets this text anew for each state of the link, from its own constants, so a
  // change of wording or shortcut is needed there too.
  MenuManagerConnect = NewMenuItem(MenuManager, "MenuManagerConnect", "Установка связи с прибором", "Shift+F2");
  MenuManagerInfo = NewMenuItem(MenuManager, "MenuManagerInfo", "Информация", "Shift+F3");
  N3 = Separator(MenuManager, "N3");
  MenuManagerInit = NewMenuItem(MenuManager, "MenuManagerInit", "Параметры прибора...", "Shift+F6");
  N1 = Separator(MenuManager, "N1");
  MenuManagerReadCalibr = NewMenuItem(MenuManager, "MenuManagerReadCalibr", "Просмотр текущей калибровки");
  MenuManagerAddPoint = NewMenuItem(MenuManager, "MenuManagerAddPoint", "Добавить контрольную точку", "Ins");
  MenuManagerDelPoint = NewMenuItem(MenuManager, "MenuManagerDelPoint", "Удалить контрольную точку", "Del");
  MenuManagerLimit =
      NewMenuItem(MenuManager, "MenuManagerLimit", "Установить уровень срабатывания реле блокировки", "End");

  MenuSetup = NewTopMenu(MainMenu1, "MenuSetup", "Настройка");
  MenuSetupCOM = NewMenuItem(MenuSetup, "MenuSetupCOM", "Настройка СОМ-порта..."); // Cyrillic "СОМ"

  MenuHelp = NewTopMenu(MainMenu1, "MenuHelp", "Справка");
  MenuHelpContents = NewMenuItem(MenuHelp, "MenuHelpContents", "Справка", "F1");
  N18 = Separator(MenuHelp, "N18");
  // The item and its separator are hidden together, or a stray line would stand above the last
  // item. The action still exists and is bound in BindHandlers.
  MenuHelpContents->setVisible(false);
  N18->setVisible(false);
  MenuHelpAbout = NewMenuItem(MenuHelp, "MenuHelpAbout", "О программе...", "Shift+F1");

  // MenuManagerConnect is left out here: its picture depends on the link and is set by
  // ShowLinkControls.
  MenuManagerInfo->setIcon(Picture(InfoPicture));
  MenuManagerInit->setIcon(Picture(ParamPicture));
  MenuManagerAddPoint->setIcon(Picture(AddPointPicture));
  MenuManagerDelPoint->setIcon(Picture(DelPointPicture));
  MenuManagerLimit->setIcon(Picture(LimitPicture));
  MenuHelpAbout->setIcon(Picture(AboutPicture));
}

// Needs both lists filled and an index of 0 .. 7, the same in both: DisconnectPicture takes entry
// 2 of each. With a pixmap of its own for the disabled state, the icon does not fall back on the
// style's greying.
QIcon TFMain::Picture(int index) const {
  QIcon icon(ImageList1[index]);
  icon.addPixmap(ImageList2[index], QIcon::Disabled);
  return icon;
}

void TFMain::CreateToolBar() {
  const TCoolBar bar = NewCoolBar(MainMenu1);
  CoolBar1 = bar.CoolBar;
  ToolBarMenu = bar.MenuBand;
  ToolBar = bar.ToolBand;

  // A button carries out its menu item, is enabled with it and shows its picture; its
  // hint is its own.
  const auto button = [&](const char *name, QAction *item, const QString &hint) {
    QToolButton *b = NewToolButton(ToolBar, name);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setIcon(item->icon());
    // The click goes through the action, so button and menu item end in the one handler that
    // BindHandlers connects to triggered.
    connect(b, &QToolButton::clicked, item, &QAction::trigger);
    // The action signals a change of its enabled state or icon, so code that switches a command
    // touches the action alone. The enabled state is not copied at creation; the buttons pick it
    // up when FormCreate disables the items. With b as context, the connection ends with the
    // button.
    connect(item, &QAction::changed, b, [b, item] {
      b->setEnabled(item->isEnabled());
      b->setIcon(item->icon());
    });
    return b;
  };
  // The hint does not follow the action, so ShowLinkControls sets the tool tip and accessible name
  // of this button itself.
  ToolButtonConnect = button("ToolButtonConnect", MenuManagerConnect, "Установка связи с прибором");
  ToolButtonInfo = button("ToolButtonInfo", MenuManagerInfo, "Информация");
  ToolButtonParam = button("ToolButtonParam", MenuManagerInit, "Параметры прибора");
  ToolBar->addSeparator();
  ToolButtonAddPoint = button("ToolButtonAddPoint", MenuManagerAddPoint, "Добавить точку");
  ToolButtonDelPoint = button("ToolButtonDelPoint", MenuManagerDelPoint, "Удалить точку");
  ToolButtonLimit = button("ToolButtonLimit", MenuManagerLimit, "Установить предельное значение нагрузки");
  ToolBar->addSeparator();
  ToolButtonHelp = button("ToolButtonHelp", MenuHelpAbout, "О программе");

  // The cool bar takes the place of the window's menu bar. Calling menuBar() on this window would
  // put a new, empty one there instead.
  setMenuWidget(CoolBar1);
}

void TFMain::CreatePanels() {
  auto *client = new QWidget(this);
  client->setObjectName("ClientArea");
  QVBoxLayout *rows = TightLayout<QVBoxLayout>(client);
  auto *body = new QWidget(client);
  QHBoxLayout *columns = TightLayout<QHBoxLayout>(body);
  // The stretch gives the body the spare height, while the status line keeps its own.
  rows->addWidget(body, 1);

  PanelGraph = new QFrame(body);
  PanelGraph->setObjectName("PanelGraph");
  columns->addWidget(PanelGraph, 1);
  CreateChart();

  PanelData = new QFrame(body);
  PanelData->setObjectName("PanelData");
  // With this width fixed, widening the window widens only the chart.
  PanelData->setFixedWidth(DataPanelWidth);
  columns->addWidget(PanelData);
  CreateDataPanel();

  StatusBar1 = new TStatusBar(client);
  StatusBar1->setObjectName("StatusBar1");
  // A starting width only: resizeEvent sets panel 0 to the window's width at each change of size.
  StatusBar1->AddPanel(TStatusBar::psText, width());
  rows->addWidget(StatusBar1);

  setCentralWidget(client);
}

void TFMain::CreateChart() {
  Chart1 = new TChart(PanelGraph, TKeyAxisKind::Value);
  Chart1->setObjectName("Chart1");
  Chart1->setAccessibleName("Нагрузка");
  TightLayout<QVBoxLayout>(PanelGraph)->addWidget(Chart1);
  Chart1->SetBackColor(Qt::white);
  Chart1->SetAllowZoom(false);
  Chart1->SetAllowPanning(false);
  Chart1->Title()->setText("Нагрузка");
  Chart1->SetTitleAlignment(Qt::AlignLeft);
  Chart1->Foot()->setText("Вых. ток датчика, мА");
  Chart1->Foot()->setTextColor(Qt::blue);
  Chart1->Foot()->setFont(QFont("Arial", 8));
  Chart1->Foot()->setTextFlags(Qt::AlignRight | Qt::AlignVCenter);
  Chart1->SetFootVisible(true);
  for (TChartAxis *axis : {&Chart1->BottomAxis(), &Chart1->LeftAxis()}) {
    // One decimal goes with the increment of 0.1; with a finer step neighbouring labels such as
    // 4.02 and 4.04 would both read 4.0.
    axis->SetValueFormat("#,##0.0");
    axis->SetIncrement(0.1);
  }

  Series1 = new TLineSeries(Chart1);
  Series1->setObjectName("Series1");
  Series1->SetSeriesColor(Qt::blue);
  Series1->SetLineWidth(2);
  Series1->SetPointer(true, 7, Qt::blue);
  Series1->SetMarksVisible(true);

  Series2 = new TLineSeries(Chart1);
  Series2->setObjectName("Series2");
  Series2->SetSeriesColor(Qt::red);
  Series2->SetLineWidth(2);
  Series2->SetPointer(false, 0, Qt::red);
}

void TFMain::CreateDataPanel() {
  QVBoxLayout *data = TightLayout<QVBoxLayout>(PanelData);

  Panel1 = new QFrame(PanelData);
  Panel1->setObjectName("Panel1");
  // Leaves room below the last caption, which ends at 124 + 28 = 152.
  Panel1->setFixedHeight(ValuesPanelHeight);
  QFont small = Panel1->font();
  small.setPointSize(7);
  // Set before the captions and values are made, so that they start from the 7-point size; Value
  // then makes its copy bold.
  Panel1->setFont(small);
  data->addWidget(Panel1);

  Label1 = Caption(Panel1, "Label1", "Нагрузка", 6, 17);
  StaticText1 = Value(Panel1, "StaticText1", Label1, Qt::darkGreen);
  StaticText4 = Caption(Panel1, "StaticText4", "Уровень срабатывания реле блокировки", 27, 28);
  StaticText2 = Value(Panel1, "StaticText2", StaticText4, Qt::red);

  Bevel1 = new QFrame(Panel1);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(4, 60, DataPanelWidth - 8, 2);

  StaticText3 = Caption(Panel1, "StaticText3", "Верхний предел датчика давления, МПа", 66, 28);
  Edit1 = new QLineEdit(Panel1);
  Edit1->setObjectName("Edit1");
  Edit1->setAccessibleName(StaticText3->text());
  // Centred on its caption by hand: 70 + 20 / 2 and 66 + 28 / 2 both give 80.
  Edit1->setGeometry(QRect(QPoint(ValueLeft, 70), QSize(ValueSize.width(), 20)));
  StaticText3->setBuddy(Edit1);

  Label2 = Caption(Panel1, "Label2", "Давление, МПа", 100, 17);
  StaticText5 = Value(Panel1, "StaticText5", Label2, Qt::darkGreen);
  Label3 = Caption(Panel1, "Label3", "Вых. ток датчика, мА", 124, 28);
  StaticText6 = Value(Panel1, "StaticText6", Label3, Qt::darkGreen);

  // The table starts without items; FormCreate adds the row numbers and the empty cells.
  StringGrid1 = new QTableWidget(GridPoints, 3, PanelData);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->setAccessibleName("Контрольные точки");
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setWordWrap(false);
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  StringGrid1->verticalHeader()->hide();
  // A style's own minimum can be larger than 17 pixels, so it is lowered along with the default
  // height.
  StringGrid1->verticalHeader()->setMinimumSectionSize(GridRowHeight);
  StringGrid1->verticalHeader()->setDefaultSectionSize(GridRowHeight);
  StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  QHeaderView *headings = StringGrid1->horizontalHeader();
  // Lets the number column be 24 pixels wide even where the style's minimum is larger.
  headings->setMinimumSectionSize(0);
  headings->setSectionResizeMode(QHeaderView::Fixed);
  headings->setSectionsClickable(false);
  headings->setHighlightSections(false);
  headings->setFixedHeight(GridRowHeight + 2);
  StringGrid1->setColumnWidth(0, 24);
  StringGrid1->setColumnWidth(1, 74);
  // The load column takes what the scroll bar leaves of its 87 pixels, so that its
  // heading shows whole.
  headings->setSectionResizeMode(2, QHeaderView::Stretch);
  data->addWidget(StringGrid1, 1);
}

// Points count from 1 and table rows from 0, so point 10 is in row 9. The result is null before
// FormCreate has made the cells, and for a point outside the table.
QTableWidgetItem *TFMain::PointCell(int p, int column) const { return StringGrid1->item(p - 1, column); }

// Runs after CreateControls, whose objects it connects, and before FormCreate, so the changes made
// there already reach the handlers.
void TFMain::BindHandlers() {
  const auto bind = [this](QAction *item, void (TFMain::*handler)()) {
    // The lambda drops the checked flag that triggered carries, as the handlers take no argument.
    // It copies handler, because the parameter is gone by the time the action fires.
    connect(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  };
  bind(MenuFileExit, &TFMain::MenuFileExitClick);
  bind(MenuManagerConnect, &TFMain::MenuManagerConnectClick);
  bind(MenuManagerInfo, &TFMain::MenuManagerInfoClick);
  bind(MenuManagerInit, &TFMain::MenuManagerInitClick);
  bind(MenuManagerReadCalibr, &TFMain::MenuManagerReadCalibrClick);
  bind(MenuManagerAddPoint, &TFMain::MenuManagerAddPointClick);
  bind(MenuManagerDelPoint, &TFMain::MenuManagerDelPointClick);
  bind(MenuManagerLimit, &TFMain::MenuManagerLimitClick);
  bind(MenuSetupCOM, &TFMain::MenuSetupCOMClick);
  bind(MenuHelpContents, &TFMain::MenuHelpContentsClick);
  bind(MenuHelpAbout, &TFMain::MenuHelpAboutClick);

  // Fires for text set by the program too: when FormCreate fills Edit1, Settings.LimitPress is
  // read back from the text shown.
  connect(Edit1, &QLineEdit::textChanged, this, &TFMain::Edit1Change);
  connect(Timer1, &QTimer::timeout, this, &TFMain::Timer1Timer);
  // These are plain callbacks, not Qt connections, so they do not end with the window. The port
  // outlives it, and the destructor therefore has to clear both.
  ComPort1->OnRxDSignal = [this](TObject *) { ComPort1RxDSignal(); };
  ComPort1->OnDataReceived = [this](TObject *, DWORD) { ComPort1DataReceived(); };
  // The collector is a member of this window and goes with it, so this callback needs no clearing.
  LiveFrames.FrameComplete = [this](const TReceivedFrame &frame) { CalibrationFrame(frame); };
}

} // namespace calibration
