// The test panel: a page control for each device kind with its test tabs, and the
// reset and protocol buttons below them.
#include "devtest/forms/UMain.h"

#include "devtest/core/MemoryTestRun.h"
#include "devtest/core/TestRules.h"
#include "devtest/forms/TestShape.h"
#include "devtest/forms/UMainLayout.h"
#include "platform/widgets/FormControls.h"
#include "platform/widgets/PageControl.h"

#include <QCheckBox>
#include <QFrame>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace devtest {

namespace {
// The button strip's height. CreateTestPanel uses it twice, to shorten the page controls and to
// place the strip, so the two meet without overlapping.
constexpr int Panel3Height = 41;

// A read-only memo; borderless on the window's colour for the instructions.
QPlainTextEdit *MakeMemo(QWidget *parent, const char *name, const QString &accessibleName, const QRect &bounds,
                         bool borderless) {
  auto *memo = new QPlainTextEdit(parent);
  memo->setObjectName(name);
  memo->setGeometry(bounds);
  memo->setReadOnly(true);
  memo->setAccessibleName(accessibleName);
  if (borderless) {
    memo->setFrameShape(QFrame::NoFrame);
    memo->setFocusPolicy(Qt::NoFocus);
    // The viewport fills its own background apart from the frame, so removing the frame alone
    // would leave a box of the base colour around the text.
    memo->viewport()->setAutoFillBackground(false);
    memo->setStyleSheet("QPlainTextEdit { background: transparent; }");
  }
  return memo;
}

// A test's instructions: unwrapped, so that their line breaks stay as written, in a
// slightly smaller font so that the longest line fits.
QPlainTextEdit *MakeInstructions(QWidget *parent, const char *name, const QString &accessibleName, const QRect &bounds,
                                 const QString &text) {
  QPlainTextEdit *memo = MakeMemo(parent, name, accessibleName, bounds, true);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont small = memo->font();
  // The size is kept fractional: 9 points become 7.65. The font has to be sized in points, since
  // Qt returns -1 here for one sized in pixels.
  small.setPointSizeF(small.pointSizeF() * 0.85);
  memo->setFont(small);
  memo->setPlainText(text);
  return memo;
}

TValueLabel *MakeResult(QWidget *parent, const char *name, const QRect &bounds) {
  TValueLabel *label = NewValueLabel(parent, name, nullptr, bounds);
  // font() gives a read-only font, so a copy is made bold and set back.
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

QWidget *AddSheet(TPageControl *pages, const char *name, const QString &caption) {
  auto *sheet = new QWidget;
  sheet->setObjectName(name);
  // -1 marks a test as not started. It has to be set on each new sheet: a missing property would
  // read as 0, and Started would report true for a test nobody has run.
  sheet->setProperty("ImageIndex", -1);
  pages->addTab(sheet, caption);
  return sheet;
}

// The started mark beside a tab's caption: a green tick.
QIcon TickIcon() {
  QPixmap tick(16, 16);
  // A new pixmap has undefined contents; without this fill the tick could stand on stray pixels.
  tick.fill(Qt::transparent);
  QPainter painter(&tick);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0, 128, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
  return QIcon(tick);
}

// Indexed by segment number minus one: segment 1 is "a", segment 7 is "g". The decimal point,
// number 8, has no letter here.
const QString SegmentNames = QStringLiteral("abcdefg");
} // namespace

// Stores the state on the sheet first, then climbs the parents until a page control knows the
// sheet as one of its tabs; the page control need not be the direct parent. A sheet that is in no
// page control still keeps its state but gets no tick.
void TFMain::SetStarted(QWidget *sheet, bool started) {
  sheet->setProperty("ImageIndex", started ? 0 : -1);
  for (QWidget *parent = sheet->parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
    auto *pages = qobject_cast<TPageControl *>(parent);
    if (pages == nullptr) continue;
    const int index = pages->indexOf(sheet);
    if (index < 0) continue;
    // Drawn once, on the first call. A constant at namespace scope would be built before the
    // application object exists, which is too early for a QPixmap.
    static const QIcon tick = TickIcon();
    pages->setTabMark(index, started ? tick : QIcon(), QStringLiteral("тест выполнялся"));
    return;
  }
}

// The property on the sheet is the state itself; the tick on the tab only displays it.
bool TFMain::Started(const QWidget *sheet) { return sheet->property("ImageIndex").toInt() != -1; }

// Builds the widgets without connecting them; BindTestHandlers does that later. PanelTest has to
// exist, and the sheets have to be made before the Create...Tab methods, which use them as
// parents.
void TFMain::CreateTestPanel() {
  // The pages start one margin down and end where Panel3 begins, hence two margins. Both page
  // controls get the same place and start hidden, so whichever is shown fills the same area.
  const int pagesHeight = PanelTestHeight - Panel3Height - 2 * Margin;
  // The tabs wrap into rows, so that every test and its tick are in view at once.
  for (TPageControl **pages : {&PageControl2, &PageControl1}) {
    *pages = new TPageControl(PanelTest);
    (*pages)->setGeometry(Margin, Margin, PanelTestWidth - 2 * Margin, pagesHeight);
    (*pages)->hide();
  }
  PageControl2->setObjectName("PageControl2");
  PageControl1->setObjectName("PageControl1");

  // The tabs follow the order of these calls, not the numbers in the sheet names: TabSheet8 comes
  // third, and TabSheet1 and TabSheet9 belong to the other page control.
  TabSheet2 = AddSheet(PageControl2, "TabSheet2", "Тест индикаторов");
  TabSheet3 = AddSheet(PageControl2, "TabSheet3", "Тест часов RTC");
  TabSheet8 = AddSheet(PageControl2, "TabSheet8", "Тест ОЗУ RTC");
  TabSheet4 = AddSheet(PageControl2, "TabSheet4", "Тест реле");
  TabSheet5 = AddSheet(PageControl2, "TabSheet5", "Тест памяти");
  TabSheet6 = AddSheet(PageControl2, "TabSheet6", "Тест АЦП");
  TabSheet7 = AddSheet(PageControl2, "TabSheet7", "Тест микросхемы термометра");
  TabSheet1 = AddSheet(PageControl1, "TabSheet1", "Тест памяти");
  TabSheet9 = AddSheet(PageControl1, "TabSheet9", "Тест светодиодов");

  // All sheets are added before any is filled, because CreateMemoryTabs measures the page, and its
  // height depends on how many rows the tabs take.
  CreateIndicatorTab();
  CreateClockTab();
  CreateRtcRamTab();
  CreateRelayTab();
  CreateMemoryTabs();
  CreateLedTab();
  CreateConverterTab();
  CreateThermometerTab();

  Panel3 = new QFrame(PanelTest);
  Panel3->setObjectName("Panel3");
  Panel3->setGeometry(0, PanelTestHeight - Panel3Height - Margin, PanelTestWidth, Panel3Height);
  // "Создать протокол" needs the widest button.
  ButtonClear = NewButton(Panel3, "ButtonClear", "Сброс", {Margin, 8, 72, ButtonHeight});
  ButtonNewProt = NewButton(Panel3, "ButtonNewProt", "Создать протокол", {Margin + 78, 8, 128, ButtonHeight});
  ButtonViewProt = NewButton(Panel3, "ButtonViewProt", "Просмотр", {Margin + 212, 8, 84, ButtonHeight});
  ButtonPrintProt = NewButton(Panel3, "ButtonPrintProt", "Печать", {Margin + 302, 8, 81, ButtonHeight});

  Timer2 = new QTimer(this);
  Timer2->setObjectName("Timer2");
  // Qt's default coarse timer may be off by 5 percent, so a tick could come after 950 ms. The
  // timer is only set up here, not started.
  Timer2->setInterval(1000);
  // Two clock polls inside one device second would judge a running clock as standing.
  Timer2->setTimerType(Qt::PreciseTimer);
}

// Registers every shape in IndicatorShapes under its tag. That map is what BindTestHandlers walks,
// so a shape left out of it would not react to the mouse.
void TFMain::CreateIndicatorTab() {
  ButtonStartInd = NewButton(TabSheet2, "ButtonStartInd", "Пуск", {Margin, Margin, 75, ButtonHeight});
  CheckBoxIndOk = NewCheckBox(TabSheet2, "CheckBoxIndOk", "Индикация исправна", {100, Margin + 2, 250, 20});
  Memo1 = MakeInstructions(TabSheet2, "Memo1", "Указания к тесту индикаторов", {Margin, 40, SheetWidth, 84},
                           QStringLiteral("У индикаторов должны поджигаться сегменты, которые Вы кликните \n"
                                          "мышью. Если они загораютсят, то индикация исправна. Отметьте \n"
                                          "галочкой результат теста. \n"));

  Panel2 = new QFrame(TabSheet2);
  Panel2->setObjectName("Panel2");
  Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel2->setGeometry(Margin, 126, SheetWidth, 130);
  // Digit 4 at the left, 80 pixels apart; the lamps left of digit 4.
  constexpr int top = 10, lampsLeft = 6, digitsLeft = 28;
  // Digits are numbered from the right: digit 4 is at x = 28, digit 1 at 28 + 3 * 80 = 268.
  for (int digit = 1; digit <= 4; ++digit) {
    const int x = digitsLeft + (4 - digit) * 80;
    // Offsets and sizes within one digit. Segments 1 to 6 run clockwise from the top bar, 7 is the
    // middle bar and 8 the point. The point reaches furthest right, to 69 + 9 = 78, which stays
    // inside the 80 pixel pitch.
    const struct {
      int segment, dx, dy, w, h;
    } parts[] = {{1, 9, 0, 49, 9},  {2, 58, 9, 9, 41},   {3, 58, 59, 9, 41}, {4, 9, 100, 49, 9},
                 {5, 0, 59, 9, 41}, {6, 0, 9, 9, 41},    {7, 9, 50, 49, 9},  {8, 69, 100, 9, 9}};
    for (const auto &p : parts) {
      // Digit and segment in one number: segment 7 of digit 3 is 37. The tags run from 11 to 48
      // and stay unique because a segment number is below 10.
      const int tag = 10 * digit + p.segment;
      // The point is singled out before SegmentNames is indexed; as segment 8 it would read past
      // the seven letters.
      const QString name = p.segment == 8 ? QStringLiteral("Цифра %1, точка").arg(digit)
                                          : QStringLiteral("Цифра %1, сегмент %2").arg(digit).arg(SegmentNames[p.segment - 1]);
      auto *shape = new TTestShape(Panel2, p.segment == 8 ? TTestShape::Kind::Circle : TTestShape::Kind::RoundRect, tag, name);
      shape->setObjectName(QStringLiteral("Shape%1").arg(tag));
      shape->setGeometry(x + p.dx, top + p.dy, p.w, p.h);
      IndicatorShapes[tag] = shape;
    }
  }
  // The lamps share the map with the digits, so their tags must not equal any segment tag, or the
  // later shape would replace the earlier entry. Their object names Shape1 and Shape2 cannot clash
  // with the digits', which begin at Shape11.
  const struct {
    int tag, y;
    const char *name, *caption;
  } lamps[] = {{UpperLampTag, top + 20, "Shape1", "Верхняя лампа"}, {LowerLampTag, top + 50, "Shape2", "Нижняя лампа"}};
  for (const auto &lamp : lamps) {
    auto *shape = new TTestShape(Panel2, TTestShape::Kind::Circle, lamp.tag, lamp.caption);
    shape->setObjectName(lamp.name);
    shape->setGeometry(lampsLeft, lamp.y, 14, 14);
    IndicatorShapes[lamp.tag] = shape;
  }
  // Only the start button is left visible. Hiding Panel2 hides all the shapes, which are its
  // children.
  CheckBoxIndOk->hide();
  Memo1->hide();
  Panel2->hide();
}

void TFMain::CreateClockTab() {
  ButtonTimeStart = NewButton(TabSheet3, "ButtonTimeStart", "Пуск", {Margin, Margin, 75, ButtonHeight});
  StaticTextTestTime = MakeResult(TabSheet3, "StaticTextTestTime", {Margin, 48, SheetWidth, 20});
  ButtonTimeOn = NewButton(TabSheet3, "ButtonTimeOn", "Запуск часов", {Margin, 80, 130, ButtonHeight});
  ButtonTimeOff = NewButton(TabSheet3, "ButtonTimeOff", "Останов часов", {Margin + 140, 80, 130, ButtonHeight});
  StaticTextTestTimeRes = MakeResult(TabSheet3, "StaticTextTestTimeRes", {Margin, 120, SheetWidth, 20});
  // The list type is spelled out because the pointers are of different classes and the compiler
  // could not deduce a common one.
  for (QWidget *w : std::initializer_list<QWidget *>{StaticTextTestTime, ButtonTimeOn, ButtonTimeOff, StaticTextTestTimeRes})
    w->hide();
}

void TFMain::CreateRtcRamTab() {
  ButtonRAMStart = NewButton(TabSheet8, "ButtonRAMStart", "Пуск", {Margin, Margin, 75, ButtonHeight});
  // Framed and able to take the focus, unlike the instruction memos, and lines wrap as by default.
  MemoRAMResult = MakeMemo(TabSheet8, "MemoRAMResult", "Результат теста ОЗУ RTC", {Margin, 42, SheetWidth, 90}, false);
  StaticTextRAMResult = MakeResult(TabSheet8, "StaticTextRAMResult", {Margin, 140, SheetWidth, 20});
  MemoRAMResult->hide();
}

void TFMain::CreateRelayTab() {
  ButtonReleStart = NewButton(TabSheet4, "ButtonReleStart", "Пуск", {Margin, Margin, 75, ButtonHeight});
  Memo2 = MakeInstructions(TabSheet4, "Memo2", "Указания к тесту реле", {Margin, 40, SheetWidth, 84},
                           QStringLiteral("Подключите индикатор к реле. \n"
                                          "Нажмите кнопку 'Включить реле'. Индикатор должен зажечься. \n"
                                          "Нажмите кнопку  'Отключить реле'. Индикатор должен погаснуть.\n"
                                          "Отметьте галочкой результат теста. "));
  // Each button shares a row with the check box for its outcome, which sits 2 pixels lower to line
  // up with the caption.
  ButtonReleOn = NewButton(TabSheet4, "ButtonReleOn", "Вкл. реле", {Margin, 132, 110, ButtonHeight});
  ButtonReleOff = NewButton(TabSheet4, "ButtonReleOff", "Выкл. реле", {Margin, 166, 110, ButtonHeight});
  CheckBoxReleOn = NewCheckBox(TabSheet4, "CheckBoxReleOn", "Реле включается", {Margin + 124, 134, 200, 20});
  CheckBoxReleOff = NewCheckBox(TabSheet4, "CheckBoxReleOff", "Реле выключается", {Margin + 124, 168, 200, 20});
  for (QWidget *w : std::initializer_list<QWidget *>{Memo2, ButtonReleOn, ButtonReleOff, CheckBoxReleOn, CheckBoxReleOff})
    w->hide();
}

void TFMain::CreateMemoryTabs() {
  // One row for each memory tab, so both are built by the same code. The pointer members are
  // references to the window's own fields: assigning tab.start in the first row sets
  // ButtonMemoryStart. The row order of the fields must match the struct.
  const struct {
    TPageControl *pages;
    QWidget *sheet;
    int kind;
    QPushButton *&start;
    QPlainTextEdit *&memo;
    TValueLabel *&result;
    QProgressBar *&progress;
    const char *startName, *memoName, *resultName, *progressName;
  } tabs[] = {
      {PageControl2, TabSheet5, 1, ButtonMemoryStart, MemoMemory, StaticTextMemoryRes, ProgressBar1,
       "ButtonMemoryStart", "MemoMemory", "StaticTextMemoryRes", "ProgressBar1"},
      {PageControl1, TabSheet1, 2, ButtonMemoryStart1, MemoMemory1, StaticTextMemoryRes1, ProgressBar2,
       "ButtonMemoryStart1", "MemoMemory1", "StaticTextMemoryRes1", "ProgressBar2"},
  };
  for (const auto &tab : tabs) {
    tab.start = NewButton(tab.sheet, tab.startName, "Пуск", {Margin, Margin, 75, ButtonHeight});
    tab.progress = new QProgressBar(tab.sheet);
    tab.progress->setObjectName(tab.progressName);
    tab.progress->setGeometry(Margin + 86, Margin + 2, SheetWidth - 86, 21);
    // The range ends at the last page's number, not at the page count, so a page number can be
    // used as the value and the last page fills the bar.
    tab.progress->setRange(0, MemoryTestLastPage(tab.kind));
    tab.progress->setAccessibleName("Ход теста памяти");
    // The lines fill the page down to the verdict, whatever room the tab rows leave.
    const int verdictTop = tab.pages->pageSize().height() - Margin - 20;
    // Starts at 42 and stops 8 pixels above the verdict: with verdictTop at 250 the memo is 200
    // high and ends at 242.
    tab.memo = MakeMemo(tab.sheet, tab.memoName, "Страницы теста памяти", {Margin, 42, SheetWidth, verdictTop - 8 - 42},
                        false);
    // A scroll bar that is always there keeps the text area's width the same as lines are added.
    tab.memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tab.memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    tab.result = MakeResult(tab.sheet, tab.resultName, {Margin, verdictTop, SheetWidth, 20});
    for (QWidget *w : std::initializer_list<QWidget *>{tab.progress, tab.memo, tab.result}) w->hide();
  }
}

void TFMain::CreateLedTab() {
  ButtonLampPusk = NewButton(TabSheet9, "ButtonLampPusk", "Пуск", {Margin, Margin, 75, ButtonHeight});
  // The two LEDs are kept in their own fields and not in IndicatorShapes, because they get a
  // different mouse handler.
  ShapeLampRed = new TTestShape(TabSheet9, TTestShape::Kind::Circle, RedLedTag, "Красный светодиод");
  ShapeLampRed->setObjectName("ShapeLampRed");
  ShapeLampRed->setGeometry(Margin + 4, 52, 14, 14);
  ShapeLampGreen = new TTestShape(TabSheet9, TTestShape::Kind::Circle, GreenLedTag, "Зелёный светодиод");
  ShapeLampGreen->setObjectName("ShapeLampGreen");
  ShapeLampGreen->setGeometry(Margin + 34, 52, 14, 14);
  CheckBoxLampResult = NewCheckBox(TabSheet9, "CheckBoxLampResult", "Светодиоды исправны", {Margin, 84, 250, 20});
  for (QWidget *w : std::initializer_list<QWidget *>{ShapeLampRed, ShapeLampGreen, CheckBoxLampResult}) w->hide();
}

// Call after CreateTestPanel, since it uses the widgets made there. Connecting only now also means
// that a currentChanged sent while tabs are being added reaches no handler.
void TFMain::BindTestHandlers() {
  connect(ButtonClear, &QPushButton::clicked, this, &TFMain::ButtonClearClick);
  connect(ButtonNewProt, &QPushButton::clicked, this, &TFMain::ButtonNewProtClick);
  connect(ButtonViewProt, &QPushButton::clicked, this, &TFMain::ButtonViewProtClick);
  connect(ButtonPrintProt, &QPushButton::clicked, this, &TFMain::ButtonPrintProtClick);
  // The lambdas pass no tab index on, so the handlers have to ask the page control which page is
  // current.
  connect(PageControl2, &TPageControl::currentChanged, this, [this] { PageControl2Change(); });
  connect(PageControl1, &TPageControl::currentChanged, this, [this] { PageControl1Change(); });
  connect(Timer2, &QTimer::timeout, this, &TFMain::Timer2Timer);
  connect(ButtonStartInd, &QPushButton::clicked, this, &TFMain::ButtonStartIndClick);
  // One handler serves every indicator shape and tells them apart by the number it is given.
  // OnMouseDown is assigned, not connected, so a second assignment would replace the first.
  for (auto &[tag, shape] : IndicatorShapes) shape->OnMouseDown = [this](int t) { Shape11MouseDown(t); };
  connect(ButtonTimeStart, &QPushButton::clicked, this, &TFMain::ButtonTimeStartClick);
  connect(ButtonTimeOn, &QPushButton::clicked, this, &TFMain::ButtonTimeOnClick);
  connect(ButtonTimeOff, &QPushButton::clicked, this, &TFMain::ButtonTimeOffClick);
  connect(ButtonRAMStart, &QPushButton::clicked, this, &TFMain::ButtonRAMStartClick);
  connect(ButtonReleStart, &QPushButton::clicked, this, &TFMain::ButtonReleStartClick);
  connect(ButtonReleOn, &QPushButton::clicked, this, &TFMain::ButtonReleOnClick);
  connect(ButtonReleOff, &QPushButton::clicked, this, &TFMain::ButtonReleOffClick);
  connect(ButtonMemoryStart, &QPushButton::clicked, this, &TFMain::ButtonMemoryStartClick);
  connect(ButtonMemoryStart1, &QPushButton::clicked, this, &TFMain::ButtonMemoryStart1Click);
  connect(ButtonLampPusk, &QPushButton::clicked, this, &TFMain::ButtonLampPuskClick);
  // Both LEDs go to this handler, although its name mentions only the green one.
  for (TTestShape *shape : {ShapeLampRed, ShapeLampGreen})
    shape->OnMouseDown = [this](int t) { ShapeLampGreenMouseDown(t); };
  BindAdcTestHandlers();
}

} // namespace devtest
