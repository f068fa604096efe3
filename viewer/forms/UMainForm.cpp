// The main window's controls: menu band, tool bar, panels, table, file panel and
// status bar, and the binding of their events to the handlers.
#include "viewer/forms/UMain.h"

#include "devicelink/core/LinkSession.h"
#include "platform/core/DataSource.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBNavigator.h"
#include "platform/widgets/MainWindowParts.h"
#include "platform/widgets/StatusBar.h"
#include "platform/widgets/ValueLabel.h"
#include "serial/LinkPort.h"
#include "viewer/chart/ChartView.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace viewer {

namespace {
// Keeps a tool button's hint from showing: only some buttons show theirs.
class THintHidden : public QObject {
public:
  using QObject::QObject;

protected:
  // Returning true from an event filter swallows the event, so the button never gets to show its
  // tooltip. Every other event type returns false and goes on to the button as usual.
  bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::ToolTip; }
};

// The parent owns the frame, so the callers can keep a plain pointer and never delete it. The
// panel has no layout yet: whoever fills it adds one.
QFrame *Panel(QWidget *parent, const char *name) {
  auto *panel = new QFrame(parent);
  panel->setObjectName(name);
  return panel;
}
} // namespace

// The order of the steps matters. The picture lists come first because the menus, the tool bar and
// the file panel index into them. The menus come before the tool bar, whose buttons take over the
// menu actions and whose band takes MainMenu1. ComPort1 is not made here, so it has to exist
// before the call. BindHandlers uses nearly all the controls made here and has to run afterwards.
void TFMain::CreateControls() {
  ImageList1 = MainToolImages();
  ImageList2 = LinkImages();
  ImageList3 = FileToolImages();
  ImageList4 = FileTreeImages();
  // Icons are appended, so an icon has the same index as its picture only if treeIcons_ was empty
  // before; a second run would add the whole set again.
  for (const QPixmap &picture : ImageList4) treeIcons_ << QIcon(picture);

  DataSource1 = new TDataSource(this);
  DataSource1->setObjectName("DataSource1");

  CreateMenus();
  CreateToolBar();
  CreatePanels();

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  // The timer is only prepared here. Once started it ticks every 1000 ms, that is once a second,
  // and each tick reaches Timer1Timer through the connection in BindHandlers.
  Timer1->setInterval(1000);

  Link().Port = ComPort1; // the device commands' port
}

// Each item is kept in a field because it is used again later: CreateToolBar puts some of the
// actions on buttons, and BindHandlers connects them to their handlers. A new item therefore needs
// its line in BindHandlers too, or choosing it does nothing.
void TFMain::CreateMenus() {
  MainMenu1 = new QMenuBar;
  MainMenu1->setObjectName("MainMenu1");
  // On a desktop with a global menu bar Qt would otherwise move the menus out of the window, and
  // the menu band of the cool bar would stay empty.
  MainMenu1->setNativeMenuBar(false);

  MenuFile = NewTopMenu(MainMenu1, "MenuFile", "Файл");
  MenuFileOpen = NewMenuItem(MenuFile, "MenuFileOpen", "Открыть...", "Ctrl+O");
  MenuFileSaveAs = NewMenuItem(MenuFile, "MenuFileSaveAs", "Сохранить как...", "Ctrl+S");
  MenuFileClose = NewMenuItem(MenuFile, "MenuFileClose", "Закрыть");
  MenuFile->addSeparator();
  MenuFileExport = MenuFile->addMenu("Экспорт");
  MenuFileExport->setObjectName("MenuFileExport");
  // A submenu appears in its parent menu through a separate QAction. Both objects get the same
  // name, so a search by name finds the menu or its action, depending on the type asked for.
  MenuFileExport->menuAction()->setObjectName("MenuFileExport");
  MenuFileExportTxt = NewMenuItem(MenuFileExport, "MenuFileExportTxt", "в текстовый файл");
  MenuFileExportXML = NewMenuItem(MenuFileExport, "MenuFileExportXML", "в XML-формат");
  // The item is hidden but still exists and is bound like the others, so making it visible is
  // enough to put it to work.
  MenuFileExportXML->setVisible(false);
  MenuFile->addSeparator();
  MenuFileSetupPage = NewMenuItem(MenuFile, "MenuFileSetupPage", "Параметры страницы...");
  MenuFilePreview = NewMenuItem(MenuFile, "MenuFilePreview", "Предварительный просмотр");
  MenuFilePrint = NewMenuItem(MenuFile, "MenuFilePrint", "Печать", "Ctrl+P");
  MenuFile->addSeparator();
  MenuFileExit = NewMenuItem(MenuFile, "MenuFileExit", "Выход из программы", "Alt+F4");

  MenuManager = NewTopMenu(MainMenu1, "MenuManager", "Прибор");
  MenuManagerConnect = NewMenuItem(MenuManager, "MenuManagerConnect", "Установка связи с прибором", "Shift+F2");
  MenuManagerInfo = NewMenuItem(MenuManager, "MenuManagerInfo", "Информация", "Shift+F3");
  MenuManager->addSeparator();
  MenuManagerCurrent = NewMenuItem(MenuManager, "MenuManagerCurrent", "Текущие значения", "Shift+F4");
  // Qt flips the check mark before it emits triggered, so the handler already sees the new state.
  // PopupMenuCurrent is a second action with a check mark of its own: the two do not follow each
  // other by themselves.
  MenuManagerCurrent->setCheckable(true);
  MenuManagerReadMemory = NewMenuItem(MenuManager, "MenuManagerReadMemory", "Считать накопленные значения...", "Shift+F5");
  MenuManagerInit = NewMenuItem(MenuManager, "MenuManagerInit", "Параметры прибора...", "Shift+F6");

  MenuSetup = NewTopMenu(MainMenu1, "MenuSetup", "Настройка");
  MenuSetupChange = NewMenuItem(MenuSetup, "MenuSetupChange", "Настройка программы...", "Shift+F7");
  MenuSetupCOM = NewMenuItem(MenuSetup, "MenuSetupCOM", "Настройка СОМ-порта..."); // Cyrillic "СОМ"

  MenuWindow = NewTopMenu(MainMenu1, "MenuWindow", "Окна");
  MenuWindowPanelFiles = NewMenuItem(MenuWindow, "MenuWindowPanelFiles", "Панель навигатора файлов", "Alt+1");
  MenuWindowIndication = NewMenuItem(MenuWindow, "MenuWindowIndication", "Окно индикации", "Alt+2");
  MenuWindowTable = NewMenuItem(MenuWindow, "MenuWindowTable", "Таблица", "Alt+3");
  for (QAction *item : {MenuWindowPanelFiles, MenuWindowIndication, MenuWindowTable}) item->setCheckable(true);

  MenuHelp = NewTopMenu(MainMenu1, "MenuHelp", "Справка");
  MenuHelpContents = NewMenuItem(MenuHelp, "MenuHelpContents", "Разделы справки", "F1");
  MenuHelpKey = NewMenuItem(MenuHelp, "MenuHelpKey", "Действующие клавиши", "Ctrl+F1");
  // The separator is kept in a field so that it can be hidden together with the two items above
  // it; left visible, it would have nothing to separate from the last item.
  MenuHelpSeparator = MenuHelp->addSeparator();
  for (QAction *item : {MenuHelpContents, MenuHelpKey, MenuHelpSeparator}) item->setVisible(false);
  MenuHelpAbout = NewMenuItem(MenuHelp, "MenuHelpAbout", "О программе...", "Shift+F1");

  // The icons belong to the actions, so a tool button that takes an action as its default shows
  // the same picture without further code. Picture 5 is not used here: it goes to ToolButton7,
  // which has no action.
  MenuFileOpen->setIcon(ImageList1[0]);
  MenuFileSaveAs->setIcon(ImageList1[1]);
  MenuFilePreview->setIcon(ImageList1[2]);
  MenuFilePrint->setIcon(ImageList1[3]);
  MenuManagerInfo->setIcon(ImageList1[4]);
  MenuSetupChange->setIcon(ImageList1[6]);
  MenuHelpAbout->setIcon(ImageList1[7]);
  MenuManagerConnect->setIcon(ImageList1[8]);

  // The drop-down menu of ToolButton7. Its items are actions of their own but share the handlers
  // of the MenuManager items. They carry no shortcuts, because the same key on two active actions
  // is ambiguous to Qt and would trigger neither.
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  PopupMenuCurrent = NewMenuItem(PopupMenu1, "PopupMenuCurrent", "Текущие измерения");
  PopupMenuCurrent->setCheckable(true);
  PopupMenuReadMemory = NewMenuItem(PopupMenu1, "PopupMenuReadMemory", "Считать накопленные данные...");
  PopupMenuInit = NewMenuItem(PopupMenu1, "PopupMenuInit", "Параметры прибора...");
}

void TFMain::CreateToolBar() {
  const TCoolBar bar = NewCoolBar(MainMenu1);
  CoolBar1 = bar.CoolBar;
  ToolBarMenu = bar.MenuBand;
  ToolBar = bar.ToolBand;

  // One filter object serves all the buttons without a hint, since it keeps no state. The window
  // owns it.
  auto *hintHidden = new THintHidden(this);
  // With an action, the button copies its icon, text, tooltip, enabled state and check mark, and a
  // click triggers the action, so BindHandlers needs no line for the button. The copied tooltip is
  // why some buttons need the filter. Without an action the caller has to supply text and icon.
  const auto button = [&](const char *name, QAction *item, bool hintShown) {
    QToolButton *b = NewToolButton(ToolBar, name);
    if (item) b->setDefaultAction(item);
    if (!hintShown) b->installEventFilter(hintHidden);
    return b;
  };
  ToolButton1 = button("ToolButton1", MenuFileOpen, false);
  ToolButton2 = button("ToolButton2", MenuFileSaveAs, false);
  ToolButton3 = button("ToolButton3", MenuFilePreview, false);
  ToolButton4 = button("ToolButton4", MenuFilePrint, false);
  ToolBar->addSeparator();
  ToolButton5 = button("ToolButton5", MenuManagerConnect, true);
  ToolButton6 = button("ToolButton6", MenuManagerInfo, false);
  ToolButton7 = button("ToolButton7", nullptr, false);
  ToolButton7->setText("Прибор");
  ToolButton7->setAccessibleName("Прибор");
  ToolButton7->setIcon(ImageList1[5]);
  ToolButton7->setMenu(PopupMenu1);
  // A press opens the menu at once, and the button has no click action of its own to bind.
  ToolButton7->setPopupMode(QToolButton::InstantPopup);
  ToolButton7->setFixedSize(42, 30); // room for the drop-down arrow
  ToolBar->addSeparator();
  ToolButton8 = button("ToolButton8", MenuSetupChange, true);
  ToolButton9 = button("ToolButton9", MenuHelpAbout, true);

  // The cool bar, with menu and tools together, takes the place where QMainWindow keeps its menu
  // bar, and the window becomes its owner.
  setMenuWidget(CoolBar1);
}

// Builds the layout from the outside in. The client area stacks the body over the status bar; the
// body sets PanelMain beside PanelFiles; PanelMain stacks PanelManager over PanelView; PanelView
// sets the chart beside the table. A stretch of 1 marks the part that takes the spare room, so
// when the window grows the chart grows, while the bands and side panels keep their fixed sizes.
void TFMain::CreatePanels() {
  auto *client = new QWidget(this);
  client->setObjectName("ClientArea");
  QVBoxLayout *rows = TightLayout<QVBoxLayout>(client);
  auto *body = new QWidget(client);
  QHBoxLayout *columns = TightLayout<QHBoxLayout>(body);
  rows->addWidget(body, 1);

  PanelMain = Panel(body, "PanelMain");
  columns->addWidget(PanelMain, 1);
  QVBoxLayout *mainRows = TightLayout<QVBoxLayout>(PanelMain);

  PanelManager = Panel(PanelMain, "PanelManager");
  PanelManager->setFixedHeight(36);
  QHBoxLayout *manager = TightLayout<QHBoxLayout>(PanelManager);
  manager->setContentsMargins(8, 1, 8, 1);
  auto *labels = new QVBoxLayout;
  labels->setSpacing(0);
  LabelData = new TValueLabel(PanelManager);
  LabelData->setText("Текущие данные");
  LabelData->setObjectName("LabelData");
  LabelData1 = new TValueLabel(PanelManager);
  LabelData1->setObjectName("LabelData1");
  // Starts from the label's own font, so that only the weight changes and family and size stay as
  // the desktop has them.
  QFont bold = LabelData->font();
  bold.setBold(true);
  LabelData->setFont(bold);
  labels->addWidget(LabelData);
  labels->addWidget(LabelData1);
  manager->addLayout(labels);
  manager->addStretch(1);
  StaticTextCurData = new TValueLabel(PanelManager);
  StaticTextCurData->setObjectName("StaticTextCurData");
  StaticTextCurData->setAccessibleDescription("Текущие значения");
  StaticTextCurData->setAlignment(Qt::AlignCenter);
  StaticTextCurData->setFrameShape(QFrame::Panel);
  StaticTextCurData->setFrameShadow(QFrame::Sunken);
  StaticTextCurData->setAutoFillBackground(true);
  QFont indicator = StaticTextCurData->font();
  indicator.setPixelSize(13);
  StaticTextCurData->setFont(indicator);
  // 193 pixels hold a reading in the classic 13-pixel font; a wider font gets a wider
  // indicator, so that the longest reading shows whole.
  const int readingWidth = QFontMetrics(indicator).horizontalAdvance("00.00.0000  00:00:00    -3276,8 kH") + 10;
  // For example, a sample 170 pixels wide gives 180 with the margin and the indicator stays at
  // 193; a sample of 200 gives 210, and the indicator grows to that.
  StaticTextCurData->setFixedSize(std::max(193, readingWidth), 20);
  // The indicator starts greyed and hidden. A hidden widget takes no room in the layout, so the
  // band shows just the two labels until it is shown.
  StaticTextCurData->setEnabled(false);
  StaticTextCurData->hide();
  manager->addWidget(StaticTextCurData);
  mainRows->addWidget(PanelManager);

  PanelView = Panel(PanelMain, "PanelView");
  QHBoxLayout *view = TightLayout<QHBoxLayout>(PanelView);
  mainRows->addWidget(PanelView, 1);

  // PanelGraph is added to the layout on the next line, so this call has to have set it by then.
  CreateChartPanel();
  view->addWidget(PanelGraph, 1);

  PanelTable = Panel(PanelView, "PanelTable");
  // A provisional width: CreateTable sets it again once the column widths are known, and never
  // below 209.
  PanelTable->setFixedWidth(209);
  view->addWidget(PanelTable);
  CreateTable();

  PanelFiles = Panel(body, "PanelFiles");
  PanelFiles->setFixedWidth(173);
  columns->addWidget(PanelFiles);
  CreateFilePanel();

  StatusBar1 = new TStatusBar(client);
  StatusBar1->setObjectName("StatusBar1");
  // The width is taken once, from the window's size at this moment. A window 800 pixels wide gives
  // 740 for the text, and with the 50 of the second panel 10 pixels remain. The second panel has
  // no text of its own: StatusBar1DrawPanel paints it through OnDrawPanel.
  StatusBar1->AddPanel(TStatusBar::psText, width() - 60);
  StatusBar1->AddPanel(TStatusBar::psOwnerDraw, 50);
  rows->addWidget(StatusBar1);

  setCentralWidget(client);
}

// Puts the navigator above the grid. Neither has data yet: BindHandlers gives both the same
// DataSource1. PanelTable has to exist already, and its final width is set here because it depends
// on the columns.
void TFMain::CreateTable() {
  QVBoxLayout *table = TightLayout<QVBoxLayout>(PanelTable);
  DBNavigator1 = new TDBNavigator(PanelTable);
  DBNavigator1->setObjectName("DBNavigator1");
  DBNavigator1->SetHint(TDBNavigator::nbFirst, "Первая запись");
  DBNavigator1->SetHint(TDBNavigator::nbPrior, "Предыдущая запись");
  DBNavigator1->SetHint(TDBNavigator::nbNext, "Следующая запись");
  DBNavigator1->SetHint(TDBNavigator::nbLast, "Последняя запись");
  DBNavigator1->setFixedHeight(25);
  table->addWidget(DBNavigator1);

  DBGrid1 = new TDBGrid(PanelTable);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid1->setAccessibleName("Таблица");
  DBGrid1->setFrameShape(QFrame::NoFrame);
  // The widths 110 and 90 suit the classic 8-point dialog font; a wider font gets
  // wider columns, so that a whole time stamp and the title show; the panel holds both
  // columns beside the vertical scroll bar.
  const QFontMetrics metrics(DBGrid1->font());
  // With a time stamp 95 pixels wide the sum is 107 and the column keeps 110; with one of 120 it
  // becomes 132. The 12 extra pixels keep the text off the cell's edges.
  const int dateWidth = std::max(110, metrics.horizontalAdvance("00.00.0000  00:00:00") + 12);
  const int pressWidth = std::max(90, metrics.horizontalAdvance("Нагрузка, kH") + 12);
  // DBGrid1CellText returns the date for column 0 and the load for any other, so the date has to
  // keep number 0. The second title is also the text measured above: change both together.
  DBGrid1->SetColumns({{0, "Дата", dateWidth, Qt::AlignCenter}, {1, "Нагрузка, kH", pressWidth, Qt::AlignCenter}});
  const int scrollBar = DBGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, DBGrid1);
  // With the least widths and a scroll bar of 17 pixels the sum is 110 + 90 + 17 + 2 = 219, so the
  // panel becomes wider than 209. The scroll bar's width is asked from the style because it
  // differs between styles.
  PanelTable->setFixedWidth(std::max(209, dateWidth + pressWidth + scrollBar + 2));
  table->addWidget(DBGrid1, 1);
}

// Fills PanelFiles with a small tool bar over the file tree. The tree stays empty here; the
// refresh button is bound to FillFileTree. ImageList3 has to be loaded before.
void TFMain::CreateFilePanel() {
  QVBoxLayout *files = TightLayout<QVBoxLayout>(PanelFiles);
  ToolBar1 = new QToolBar(PanelFiles);
  ToolBar1->setObjectName("ToolBar1");
  ToolBar1->setIconSize(QSize(16, 16));
  // These buttons show only a picture, so the hint doubles as the name that assistive tools read
  // out. They have no menu action behind them, which is why BindHandlers connects each by its
  // clicked signal.
  const auto button = [&](const char *name, int image, const QString &hint) {
    auto *b = new QToolButton(ToolBar1);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setIcon(ImageList3[image]);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    ToolBar1->addWidget(b);
    return b;
  };
  ToolButtonRefresh = button("ToolButtonRefresh", 0, "Обновить список файлов");
  ToolButtonView = button("ToolButtonView", 1, "Просмотр файла");
  ToolButtonDelete = button("ToolButtonDelete", 2, "Удалить файл");
  ToolButtonProperty = button("ToolButtonProperty", 3, "Свойства файла");
  files->addWidget(ToolBar1);

  TreeView1 = new QTreeWidget(PanelFiles);
  TreeView1->setObjectName("TreeView1");
  TreeView1->setAccessibleName("Файлы с данными");
  TreeView1->setHeaderHidden(true);
  TreeView1->setColumnCount(1);
  TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
  // Names cannot be edited in place, so a double click is left free for opening a file or
  // expanding a branch.
  TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeView1->setExpandsOnDoubleClick(true);
  TreeView1->setIconSize(QSize(16, 16));
  // Whole names, with a horizontal scroll bar when they are longer than the panel.
  TreeView1->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // The stretch is on by default for a tree's header and overrides the resize mode of the last
  // column. As the only column is also the last, it would be cut to the panel's width and the
  // scroll bar would never appear.
  TreeView1->header()->setStretchLastSection(false);
  files->addWidget(TreeView1, 1);
}

// Connects the finished controls to the window's methods, so CreateControls has to run first. It
// must run only once: a second run would connect every signal again, and one click would then call
// its handler twice.
void TFMain::BindHandlers() {
  // The handlers take no arguments, so the lambda drops the checked flag that triggered carries; a
  // handler that needs the state has to read it from the action. With the window as context, the
  // connection ends when the window is destroyed.
  const auto bind = [this](QAction *item, void (TFMain::*handler)()) {
    connect(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  };
  bind(MenuFileOpen, &TFMain::MenuFileOpenClick);
  bind(MenuFileSaveAs, &TFMain::MenuFileSaveAsClick);
  bind(MenuFileClose, &TFMain::MenuFileCloseClick);
  bind(MenuFileExportTxt, &TFMain::MenuFileExportTxtClick);
  bind(MenuFileExportXML, &TFMain::MenuFileExportXMLClick);
  bind(MenuFileSetupPage, &TFMain::MenuFileSetupPageClick);
  bind(MenuFilePreview, &TFMain::MenuFilePreviewClick);
  bind(MenuFilePrint, &TFMain::MenuFilePrintClick);
  bind(MenuFileExit, &TFMain::MenuFileExitClick);
  bind(MenuManagerConnect, &TFMain::MenuManagerConnectClick);
  bind(MenuManagerInfo, &TFMain::MenuManagerInfoClick);
  bind(MenuManagerCurrent, &TFMain::MenuManagerCurrentClick);
  bind(MenuManagerReadMemory, &TFMain::MenuManagerReadMemoryClick);
  bind(MenuManagerInit, &TFMain::MenuManagerInitClick);
  bind(MenuSetupChange, &TFMain::MenuSetupChangeClick);
  bind(MenuSetupCOM, &TFMain::MenuSetupCOMClick);
  bind(MenuWindowPanelFiles, &TFMain::MenuWindowPanelFilesClick);
  bind(MenuWindowIndication, &TFMain::MenuWindowIndicationClick);
  bind(MenuWindowTable, &TFMain::MenuWindowTableClick);
  bind(MenuHelpAbout, &TFMain::MenuHelpAboutClick);
  // The same handlers as for the MenuManager items, so the drop-down and the menu cannot drift
  // apart in what they do.
  bind(PopupMenuCurrent, &TFMain::MenuManagerCurrentClick);
  bind(PopupMenuReadMemory, &TFMain::MenuManagerReadMemoryClick);
  bind(PopupMenuInit, &TFMain::MenuManagerInitClick);

  connect(ToolButtonRefresh, &QToolButton::clicked, this, &TFMain::FillFileTree);
  connect(ToolButtonView, &QToolButton::clicked, this, &TFMain::TreeView1DblClick);
  connect(ToolButtonDelete, &QToolButton::clicked, this, &TFMain::ToolButtonDeleteClick);
  connect(ToolButtonProperty, &QToolButton::clicked, this, &TFMain::ToolButtonPropertyClick);
  // The button for viewing a file and a double click in the tree share one handler. The item and
  // column of the signal are dropped, so the handler has to find the chosen entry in the tree
  // itself.
  connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { TreeView1DblClick(); });

  // Navigator and grid share one source, so a step in the navigator moves the row in the grid.
  DBNavigator1->SetDataSource(DataSource1);
  DBGrid1->SetDataSource(DataSource1);
  // Unlike the connections above, these callbacks have no context object that would end them with
  // the window. They hold a bare pointer to it, so their owners must not call them once the window
  // is gone.
  DBGrid1->OnDrawColumnCell = [this](QPainter &painter, const QRect &rect, int column, int row, bool selected) {
    DBGrid1DrawColumnCell(painter, rect, column, row, selected);
  };
  DBGrid1->OnCellText = [this](int column, int row) { return DBGrid1CellText(column, row); };
  StatusBar1->OnDrawPanel = [this](int panel, QPainter &painter, const QRect &rect) {
    StatusBar1DrawPanel(panel, painter, rect);
  };
  connect(Timer1, &QTimer::timeout, this, &TFMain::Timer1Timer);
  // Both port handlers take no arguments: the sender and the count are dropped here.
  ComPort1->OnRxDSignal = [this](TObject *) { ComPort1RxDSignal(); };
  ComPort1->OnDataReceived = [this](TObject *, DWORD) { ComPort1DataReceived(); };
  // The parameter window's own requests have the port meanwhile.
  LiveFrames.Paused = [this] { return ParamWindowOpen; };
  LiveFrames.FrameComplete = [this](const TReceivedFrame &frame) { LiveFrameComplete(frame); };
}

} // namespace viewer
