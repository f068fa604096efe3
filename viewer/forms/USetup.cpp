/*
 * Edits the chart and table settings on a working copy, with a live sample of each. FormCreate
 * copies ProgramSettings into WorkSettings and loads the controls from it; the handlers write each
 * change back to WorkSettings, enable the apply button and, for most settings, redraw the sample.
 * ProgramSettings is written in ApplySettings alone, on OK or Apply, so cancelling drops whatever
 * was not applied. Graph settings are kept per chart type, and the type box decides which set the
 * graph page shows and edits. Loading a control blocks its signals, since a handler run then would
 * count as an edit by the user.
 */
#include "viewer/forms/USetup.h"

#include "platform/chart/ChartPack.h"
#include "platform/core/DateTime.h"
#include "platform/core/LocaleFormat.h"
#include "platform/core/MessageBox.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Color.h"
#include "platform/widgets/FormControls.h"
#include "platform/widgets/SpinEdit.h"
#include "platform/widgets/UpDown.h"
#include "viewer/chart/ChartAppearance.h"
#include "viewer/core/SetupValues.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <stdexcept>
#include <vector>

namespace viewer {

// Cleared when the dialog is made and set as soon as a graph setting is edited in the working
// copy, not when it is applied. Changes on the table page leave it alone.
bool GraphSettingsChanged = false;
// 1 opens the dialog on the table page, any other value on the graph page. It is read once, at the
// end of FormCreate.
int SetupStartPage = 0;

namespace {
constexpr int SetupWidth = 544, SetupHeight = 417;
constexpr int SetupButtonWidth = 80, SetupButtonHeight = 25;
constexpr int SwatchSize = 17;
constexpr int ColorButtonHeight = 22;
// Widths of the cells alone; the grid line after each cell is added where the sections are sized.
constexpr int GridColumnWidths[2] = {104, 86};
constexpr int GridRowHeight = 17;

// Name of the dynamic property that keeps a swatch's plain caption. PaintSwatch rebuilds the
// accessible name from it, so that repeated painting does not add one colour after another.
const char *const SwatchCaptionProperty = "swatchCaption";

// A swatch: a small sunken box whose background shows a colour. Its accessible name
// carries the colour, since it has no text of its own.
QLabel *NewSwatch(QWidget *parent, const char *name, const QString &caption, QPoint at) {
  auto *swatch = new QLabel(parent);
  swatch->setObjectName(name);
  swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  swatch->setAutoFillBackground(true);
  swatch->setGeometry(QRect(at, QSize(SwatchSize, SwatchSize)));
  swatch->setProperty(SwatchCaptionProperty, caption);
  swatch->setAccessibleName(caption);
  return swatch;
}

void PaintSwatch(QLabel *swatch, TColor color) {
  QPalette palette = swatch->palette();
  palette.setColor(QPalette::Window, TColorToQColor(color)); // in every state, enabled or not
  swatch->setPalette(palette);
  // For a red grid colour this gives "Цвет сетки #ff0000".
  swatch->setAccessibleName(swatch->property(SwatchCaptionProperty).toString() + " " +
                            TColorToQColor(color).name(QColor::HexRgb));
}

void ShowSwatch(QLabel *swatch, TColor color) {
  PaintSwatch(swatch, color);
  swatch->setVisible(true);
}

// The swatch is painted in the button face colour before it is hidden, so neither its background
// nor its accessible name keeps the former setting. Showing it again needs ShowSwatch with a
// colour.
void HideSwatch(QLabel *swatch) {
  PaintSwatch(swatch, clBtnFace);
  swatch->setVisible(false);
}

QPushButton *NewColorButton(QWidget *parent, const char *name, const QString &caption, QRect bounds) {
  QPushButton *button = NewButton(parent, name, caption, bounds.size());
  // NewButton is given a size alone, so the position is set separately.
  button->move(bounds.topLeft());
  return button;
}

QGroupBox *NewGroup(QWidget *parent, const char *name, const QString &caption, QRect bounds) {
  auto *group = new QGroupBox(caption, parent);
  group->setObjectName(name);
  group->setGeometry(bounds);
  return group;
}

// The sample table's cells are painted by the form, like the main table's.
class TSampleGridDelegate : public QStyledItemDelegate {
public:
  // The form is the parent as well as the painter of the cells, so the pointer cannot outlive it.
  TSampleGridDelegate(TFSetup *form) : QStyledItemDelegate(form), form_(form) {}

  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    // StringGrid1DrawCell changes the pen and the clip; without the restore they would carry over
    // to the next cell.
    painter->save();
    form_->StringGrid1DrawCell(*painter, index.column(), index.row(), option.rect,
                               option.state.testFlag(QStyle::State_Selected));
    painter->restore();
  }

private:
  TFSetup *form_;
};

// The controls whose handlers change the working copy. Loading them blocks their
// signals, so that showing a value changes nothing.
class TLoading {
public:
  // Holds one blocker for each control, and they all lift when the object leaves its scope. Each
  // restores the blocking state it found, so a load inside another block does not switch signals
  // on early. It has to be a named local; a temporary would end at once.
  explicit TLoading(std::initializer_list<QObject *> controls) {
    blockers_.reserve(controls.size());
    for (QObject *control : controls) blockers_.emplace_back(control);
  }

private:
  std::vector<QSignalBlocker> blockers_;
};
} // namespace

// The handlers are connected after the controls are built, so that setting ranges and first texts
// calls none of them, and before FormCreate, which for that reason loads values under signal
// blockers.
TFSetup::TFSetup(QWidget *parent) : TModalForm(parent), WorkSettings{}, samplePoints_(new TChartData) {
  setObjectName("FSetup");
  UseFormFont(this);
  setWindowTitle("Настройки");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(SetupWidth, SetupHeight);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  // The pages are 417 - 8 - 25 - 16 = 368 high and end at 376, which leaves 8 above the button row
  // at 384.
  PageControl1->setGeometry(8, 8, SetupWidth - 16, SetupHeight - 8 - SetupButtonHeight - 16);
  TabSheetGraph = new QWidget;
  TabSheetGraph->setObjectName("TabSheetGraph");
  TabSheetTable = new QWidget;
  TabSheetTable->setObjectName("TabSheetTable");
  PageControl1->addTab(TabSheetGraph, "Графики");
  PageControl1->addTab(TabSheetTable, "Таблица");

  CreateGraphPage();
  CreateTableSheet();
  CreateButtons();
  BindHandlers();
  FormCreate();
  CentreOnDesktop(this);
}

TFSetup::~TFSetup() = default;

// Lays the graph page out in two columns, 6 to 178 and 186 to 516, at fixed positions. Each swatch
// sits 2 below the top of its button, which centres 17 in 22. No settings are shown yet;
// ShowGraphSettings does that.
void TFSetup::CreateGraphPage() {
  QWidget *page = TabSheetGraph;
  LabelType = NewLabel(page, "LabelType", "Тип графика", {6, 6, 172, 16});
  ComboBoxType = new QComboBox(page);
  ComboBoxType->setObjectName("ComboBoxType");
  ComboBoxType->addItems({"Линейный график", "Гистограмма", "Области"});
  ComboBoxType->setGeometry(6, 22, 172, 22);
  ComboBoxType->setAccessibleName(LabelType->text());
  LabelType->setBuddy(ComboBoxType);

  GroupBoxSetka = NewGroup(page, "GroupBoxSetka", "Сетка", {6, 50, 172, 96});
  CheckBoxSetkaVisible = NewCheckBox(GroupBoxSetka, "CheckBoxSetkaVisible", "Показать сетку", {8, 18, 156, 18});
  StaticTextColorSetka = NewSwatch(GroupBoxSetka, "StaticTextColorSetka", "Цвет сетки", {8, 43});
  ButtonColorSetka = NewColorButton(GroupBoxSetka, "ButtonColorSetka", "Цвет сетки", {30, 41, 134, ColorButtonHeight});
  StaticTextColorScale = NewSwatch(GroupBoxSetka, "StaticTextColorScale", "Цвет шкалы", {8, 69});
  ButtonColorScale = NewColorButton(GroupBoxSetka, "ButtonColorScale", "Цвет шкалы", {30, 67, 134, ColorButtonHeight});

  GroupBoxFon = NewGroup(page, "GroupBoxFon", " Фон ", {6, 150, 172, 178});
  CheckBoxFon = NewCheckBox(GroupBoxFon, "CheckBoxFon", "Фон прозрачный", {8, 18, 156, 18});
  StaticTextColorFon = NewSwatch(GroupBoxFon, "StaticTextColorFon", "Цвет фона", {8, 43});
  ButtonColorFon = NewColorButton(GroupBoxFon, "ButtonColorFon", "Цвет фона", {30, 41, 134, ColorButtonHeight});
  CheckBoxGradientVisible = NewCheckBox(GroupBoxFon, "CheckBoxGradientVisible", "Градиент", {8, 70, 156, 18});
  ComboBoxSelectGradient = new QComboBox(GroupBoxFon);
  ComboBoxSelectGradient->setObjectName("ComboBoxSelectGradient");
  ComboBoxSelectGradient->setGeometry(8, 92, 156, 22);
  ComboBoxSelectGradient->setAccessibleName(CheckBoxGradientVisible->text());
  StaticTextGradientStartColor = NewSwatch(GroupBoxFon, "StaticTextGradientStartColor", "Начальный цвет", {8, 123});
  ButtonGradientStartColor =
      NewColorButton(GroupBoxFon, "ButtonGradientStartColor", "Начальный цвет", {30, 121, 134, ColorButtonHeight});
  StaticTextGradientEndColor = NewSwatch(GroupBoxFon, "StaticTextGradientEndColor", "Конечный цвет", {8, 149});
  ButtonGradientEndColor =
      NewColorButton(GroupBoxFon, "ButtonGradientEndColor", "Конечный цвет", {30, 147, 134, ColorButtonHeight});

  GroupBoxView = NewGroup(page, "GroupBoxView", "Вид графика", {186, 6, 330, 72});
  CheckBoxView3D = NewCheckBox(GroupBoxView, "CheckBoxView3D", "Объемный график", {8, 18, 150, 18});
  CheckBoxPoint = NewCheckBox(GroupBoxView, "CheckBoxPoint", "Точки графика", {8, 44, 150, 18});
  LabelLineWidth = NewLabel(GroupBoxView, "LabelLineWidth", "Толщина линии", {166, 20, 96, 16});
  CSpinEditLineWidth = new TSpinEdit(GroupBoxView);
  CSpinEditLineWidth->setObjectName("CSpinEditLineWidth");
  // A stored line width outside this range cannot be shown as it is, and editing the box stores a
  // value from 1 to 10.
  CSpinEditLineWidth->SetRange(1, 10);
  CSpinEditLineWidth->setGeometry(264, 16, 56, 22);
  CSpinEditLineWidth->setAccessibleName(LabelLineWidth->text());
  LabelLineWidth->setBuddy(CSpinEditLineWidth);
  StaticTextColorGraph = NewSwatch(GroupBoxView, "StaticTextColorGraph", "Цвет графика", {166, 45});
  ButtonColorGraph = NewColorButton(GroupBoxView, "ButtonColorGraph", "Цвет графика", {188, 43, 132, ColorButtonHeight});

  GroupBoxAxis = NewGroup(page, "GroupBoxAxis", "Границы шкалы Нагрузка", {186, 82, 330, 48});
  CheckBoxAxis = NewCheckBox(GroupBoxAxis, "CheckBoxAxis", "Авто", {8, 20, 56, 18});
  LabelAxis = NewLabel(GroupBoxAxis, "LabelAxis", "Мин = 0   Макс = макс.зн. +", {66, 22, 170, 16});
  EditAxisMax = new QLineEdit("0", GroupBoxAxis);
  EditAxisMax->setObjectName("EditAxisMax");
  EditAxisMax->setGeometry(238, 18, 52, 22);
  EditAxisMax->setAccessibleName("Макс = макс.зн. +");
  LabelAxis->setBuddy(EditAxisMax);
  // Not attached to the edit, because its position is a whole number of tenths while the edit
  // shows a decimal: position 15 stands for 1.5. EditAxisMaxChange and UpDownAxisMaxClick convert
  // between the two.
  UpDownAxisMax = new TUpDown(GroupBoxAxis);
  UpDownAxisMax->setObjectName("UpDownAxisMax");
  UpDownAxisMax->SetMin(AxisMaxPositionMin);
  UpDownAxisMax->SetMax(AxisMaxPositionMax);
  UpDownAxisMax->setGeometry(290, 18, 16, 22);
  UpDownAxisMax->setAccessibleName(EditAxisMax->accessibleName());
  LabelAxis1 = NewLabel(GroupBoxAxis, "LabelAxis1", "kH", {310, 22, 18, 16});

  GroupBoxBottomAxis = NewGroup(page, "GroupBoxBottomAxis", "Границы шкалы Время", {186, 134, 330, 48});
  CheckBoxBottomAxis = NewCheckBox(GroupBoxBottomAxis, "CheckBoxBottomAxis", "Авто", {8, 20, 56, 18});
  LabelBottomAxis = NewLabel(GroupBoxBottomAxis, "LabelBottomAxis", "Интервал", {66, 22, 64, 16});
  EditBottomAxis = new QLineEdit("1", GroupBoxBottomAxis);
  EditBottomAxis->setObjectName("EditBottomAxis");
  EditBottomAxis->setGeometry(132, 18, 52, 22);
  EditBottomAxis->setAccessibleName(LabelBottomAxis->text());
  LabelBottomAxis->setBuddy(EditBottomAxis);
  UpDownBottomAxis = new TUpDown(GroupBoxBottomAxis);
  UpDownBottomAxis->setObjectName("UpDownBottomAxis");
  UpDownBottomAxis->SetMin(TimeWindowMin);
  UpDownBottomAxis->SetMax(TimeWindowMax);
  UpDownBottomAxis->setGeometry(184, 18, 16, 22);
  // Position and text are the same whole number of minutes here, so the up-down can be attached to
  // the edit directly and needs no click handler in this form.
  UpDownBottomAxis->SetAssociate(EditBottomAxis);
  Label5 = NewLabel(GroupBoxBottomAxis, "Label5", "мин.", {204, 22, 40, 16});

  LabelChart = NewLabel(page, "LabelChart", "Просмотр", {186, 186, 100, 16});
  Chart1 = new TChart(page);
  Chart1->setObjectName("Chart1");
  Chart1->setAccessibleName(LabelChart->text());
  Chart1->setGeometry(186, 202, 330, 126);
  Chart1->Title()->setText(QString());
  Chart1->SetView3D(false);
  Chart1->SetBackColor(QColor(0xC0, 0xC0, 0xC0)); // silver
  Chart1->BottomAxis().SetDateTimeFormat("hh:mm:ss", false);
  Chart1->BottomAxis().SetIncrement(1); // a label a second
  Chart1->LeftAxis().SetValueFormat("#,##0.0");
  Chart1->LeftAxis().SetIncrement(0.1);
  Series1 = new TLineSeries(Chart1);
  Series1->setName("Series1");
  Series1->SetSeriesColor(Qt::red);
  Series1->SetPointer(false, 2, Qt::red);
  Series2 = new TBarSeries(Chart1);
  Series2->setName("Series2");
  Series2->SetSeriesColor(QColor(0, 0xFF, 0)); // lime
  Series3 = new TAreaSeries(Chart1);
  Series3->setName("Series3");
  Series3->SetSeriesColor(Qt::yellow);
  // All three series share one set of points. UpdateSampleChart fills it once and makes just the
  // series of the chosen type active.
  for (TChartSeries *series : {static_cast<TChartSeries *>(Series1), static_cast<TChartSeries *>(Series2),
                               static_cast<TChartSeries *>(Series3)})
    series->SetData(samplePoints_);

  // The colour dialog's custom colours, in its own order.
  const std::array<TColor, 16> custom = ColorDialogCustomColors();
  // The custom colours belong to the colour dialog class as a whole, so they also hold for colour
  // dialogs opened elsewhere in the program.
  for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, TColorToQColor(custom[std::size_t(i)]));
}

// Builds the table page: the colour rows on the left and a small sample table on the right,
// painted by StringGrid1DrawCell from the working copy.
void TFSetup::CreateTableSheet() {
  QWidget *page = TabSheetTable;
  CheckBoxTableColor = NewCheckBox(page, "CheckBoxTableColor", "Цветная таблица", {8, 8, 200, 18});
  // Makes one swatch and button pair and stores both through the references into the form's
  // members. Row 0 starts at 38 and each next one 30 lower, so row 5 starts at 188.
  const auto row = [&](int i, const char *swatchName, const char *buttonName, const QString &caption,
                       QLabel *&swatch, QPushButton *&button) {
    const int top = 38 + i * 30;
    swatch = NewSwatch(page, swatchName, caption, {8, top + 2});
    button = NewColorButton(page, buttonName, caption, {30, top, 180, ColorButtonHeight});
  };
  row(0, "StaticTextColorTable1", "ButtonColorTable1", "Цвет строки 1", StaticTextColorTable1, ButtonColorTable1);
  row(1, "StaticTextColorTable2", "ButtonColorTable2", "Цвет строки 2", StaticTextColorTable2, ButtonColorTable2);
  row(2, "StaticTextColorSelectTable", "ButtonColorSelectTable", "Цвет выделенной строки", StaticTextColorSelectTable,
      ButtonColorSelectTable);
  row(3, "StaticTextColorFont1", "ButtonColorFont1", "Цвет шрифта строки 1", StaticTextColorFont1, ButtonColorFont1);
  row(4, "StaticTextColorFont2", "ButtonColorFont2", "Цвет шрифта строки 2", StaticTextColorFont2, ButtonColorFont2);
  row(5, "StaticTextColorSelectFont", "ButtonColorSelectFont", "Цвет шрифта выд. строки", StaticTextColorSelectFont,
      ButtonColorSelectFont);

  LabelGrid = NewLabel(page, "LabelGrid", "Просмотр", {240, 8, 100, 16});
  StringGrid1 = new QTableWidget(SampleGridRows, SampleGridColumns, page);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->setAccessibleName(LabelGrid->text());
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  // The minimum must come down before the rows are sized, or a larger minimum of the style would
  // hold them higher than 18.
  StringGrid1->verticalHeader()->setMinimumSectionSize(GridRowHeight);
  // Each section holds its cell and the grid line after it.
  for (int column = 0; column < SampleGridColumns; ++column)
    StringGrid1->setColumnWidth(column, GridColumnWidths[column] + 1);
  for (int r = 0; r < SampleGridRows; ++r) StringGrid1->setRowHeight(r, GridRowHeight + 1);
  StringGrid1->setShowGrid(true);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setFocusPolicy(Qt::ClickFocus); // not a tab stop
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setItemDelegate(new TSampleGridDelegate(this));
  for (int r = 0; r < SampleGridRows; ++r)
    for (int column = 0; column < SampleGridColumns; ++column) {
      // The table takes ownership of the item. Every cell needs one, because FillSampleGrid uses
      // the items without a null check.
      auto *item = new QTableWidgetItem;
      // The header row is fixed: it takes no selection.
      item->setFlags(r == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      StringGrid1->setItem(r, column, item);
    }
  const int frame = 2 * StringGrid1->frameWidth();
  // Sized to hold all cells exactly: 104 + 86 and 2 for the grid lines make 192, plus the frame.
  // The scroll bars are off, so a cell beyond this size could not be reached.
  StringGrid1->setGeometry(240, 26, GridColumnWidths[0] + GridColumnWidths[1] + 2 + frame,
                           SampleGridRows * (GridRowHeight + 1) + frame);
  // The first row under the header is selected so that the sample shows the selection colours too.
  StringGrid1->selectRow(1);
}

void TFSetup::CreateButtons() {
  const int top = SetupHeight - 8 - SetupButtonHeight;
  ButtonOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
  ButtonOK->setObjectName("ButtonOK");
  ButtonCancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Отмена", this);
  ButtonCancel->setObjectName("ButtonCancel");
  ButtonApply = new QPushButton("Применить", this);
  ButtonApply->setObjectName("ButtonApply");
  BitBtnHelp = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), "Справка", this);
  BitBtnHelp->setObjectName("BitBtnHelp");
  // The row of four ends 8 from the right edge: 544 - 8 - 320 - 18 = 198 for the first button,
  // then 284, 370 and 456.
  int left = SetupWidth - 8 - 4 * SetupButtonWidth - 3 * 6;
  for (QPushButton *button : {ButtonOK, ButtonCancel, ButtonApply, BitBtnHelp}) {
    button->setGeometry(left, top, SetupButtonWidth, SetupButtonHeight);
    // Otherwise a focused button would become the default and take the Enter key from OK.
    button->setAutoDefault(false);
    left += SetupButtonWidth + 6;
  }
  ButtonOK->setDefault(true);
}

void TFSetup::BindHandlers() {
  // Combo boxes report only the user's choice; check boxes and edits every change of
  // their state, which the loading steps keep quiet.
  connect(ComboBoxType, &QComboBox::activated, this, &TFSetup::ComboBoxTypeChange);
  connect(CheckBoxSetkaVisible, &QCheckBox::toggled, this, &TFSetup::CheckBoxSetkaVisibleClick);
  connect(CheckBoxFon, &QCheckBox::toggled, this, &TFSetup::CheckBoxFonClick);
  connect(CheckBoxGradientVisible, &QCheckBox::toggled, this, &TFSetup::CheckBoxGradientVisibleClick);
  connect(CheckBoxPoint, &QCheckBox::toggled, this, &TFSetup::CheckBoxPointClick);
  connect(CheckBoxView3D, &QCheckBox::toggled, this, &TFSetup::CheckBoxView3DClick);
  connect(CSpinEditLineWidth, &TSpinEdit::Changed, this, &TFSetup::CSpinEditLineWidthChange);
  connect(ComboBoxSelectGradient, &QComboBox::activated, this, &TFSetup::ComboBoxSelectGradientChange);
  // One handler serves all the graph colours: the member pointer tells which field to edit and the
  // swatch where to show it. The inner lambda copies both, since these parameters are gone by the
  // time of the click.
  const auto graphColor = [this](QPushButton *button, TColor TGraphSettings::*field, QLabel *swatch) {
    connect(button, &QPushButton::clicked, this, [=, this] { GraphColorButtonClick(field, swatch); });
  };
  graphColor(ButtonColorSetka, &TGraphSettings::ColorSetka, StaticTextColorSetka);
  graphColor(ButtonColorScale, &TGraphSettings::ColorScale, StaticTextColorScale);
  graphColor(ButtonColorFon, &TGraphSettings::ColorFon, StaticTextColorFon);
  graphColor(ButtonGradientStartColor, &TGraphSettings::ColorStart, StaticTextGradientStartColor);
  graphColor(ButtonGradientEndColor, &TGraphSettings::ColorEnd, StaticTextGradientEndColor);
  graphColor(ButtonColorGraph, &TGraphSettings::ColorGraph, StaticTextColorGraph);

  connect(CheckBoxAxis, &QCheckBox::toggled, this, &TFSetup::CheckBoxAxisClick);
  connect(EditAxisMax, &QLineEdit::textChanged, this, &TFSetup::EditAxisMaxChange);
  connect(UpDownAxisMax, &TUpDown::Click, this, &TFSetup::UpDownAxisMaxClick);
  connect(CheckBoxBottomAxis, &QCheckBox::toggled, this, &TFSetup::CheckBoxBottomAxisClick);
  connect(EditBottomAxis, &QLineEdit::textChanged, this, &TFSetup::EditBottomAxisChange);
  // Typed keys for both edits pass eventFilter first, which drops the characters their fields do
  // not accept.
  EditAxisMax->installEventFilter(this);
  EditBottomAxis->installEventFilter(this);

  connect(CheckBoxTableColor, &QCheckBox::toggled, this, &TFSetup::CheckBoxTableColorClick);
  const auto tableColor = [this](QPushButton *button, TColor TProgramSettings::*field, QLabel *swatch) {
    connect(button, &QPushButton::clicked, this, [=, this] { TableColorButtonClick(field, swatch); });
  };
  tableColor(ButtonColorTable1, &TProgramSettings::Color1, StaticTextColorTable1);
  tableColor(ButtonColorTable2, &TProgramSettings::Color2, StaticTextColorTable2);
  tableColor(ButtonColorSelectTable, &TProgramSettings::SelectColor, StaticTextColorSelectTable);
  tableColor(ButtonColorFont1, &TProgramSettings::FontColor1, StaticTextColorFont1);
  tableColor(ButtonColorFont2, &TProgramSettings::FontColor2, StaticTextColorFont2);
  tableColor(ButtonColorSelectFont, &TProgramSettings::FontSelectColor, StaticTextColorSelectFont);

  connect(ButtonOK, &QPushButton::clicked, this, &TFSetup::ButtonOkClick);
  // Leaves ProgramSettings as the last Apply made it; the working copy goes with the form.
  connect(ButtonCancel, &QPushButton::clicked, this, &TFSetup::reject);
  connect(ButtonApply, &QPushButton::clicked, this, &TFSetup::ButtonApplyClick);
  connect(BitBtnHelp, &QPushButton::clicked, this, &TFSetup::BitBtnHelpClick);
  // F1 in this dialog presses its help button; the main window's keys do not act here.
  auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, BitBtnHelp, &QPushButton::click);
}

// Fills the form from ProgramSettings in a fixed order: the working copy first, since all the
// loading reads it, then the gradient list, whose entries must exist before one can be chosen,
// then the graph page and the table page.
void TFSetup::FormCreate() {
  GraphSettingsChanged = false;
  WorkSettings = ProgramSettings;
  ComboBoxSelectGradient->addItems({"снизу вверх", "справа налево", "в центр"});
  {
    const QSignalBlocker quiet(ComboBoxType);
    ComboBoxType->setCurrentIndex(0);
  }
  ShowGraphSettings(0);
  // Nothing has been edited yet. The steps after this one load with signals blocked and do not
  // enable the button again.
  ButtonApply->setEnabled(false);
  {
    const QSignalBlocker quiet(ComboBoxType);
    // The stored type may be no valid list position, so it goes through ValidTypeGraph.
    ComboBoxType->setCurrentIndex(ValidTypeGraph(WorkSettings.TypeGraph));
  }
  // Called by hand because the box reports just the user's own choice, and setCurrentIndex is not
  // one.
  ComboBoxTypeChange();
  {
    const QSignalBlocker quiet(CheckBoxTableColor);
    CheckBoxTableColor->setChecked(WorkSettings.ColorGrid != 0);
  }
  UpdateTableColorControls();
  FillSampleGrid();
  PageControl1->setCurrentIndex(SetupStartPage == 1 ? 1 : 0);
}

// Which chart type's settings the page edits, taken from the type box. With nothing chosen the
// index is -1, and ValidTypeGraph decides.
int TFSetup::EditedType() const { return ValidTypeGraph(ComboBoxType->currentIndex()); }

// Copies the whole working copy, both pages at once. WorkSettings stays in use, so editing can go
// on after Apply, and the next edit enables the button again.
void TFSetup::ApplySettings() {
  ProgramSettings = WorkSettings;
  ButtonApply->setEnabled(false);
}

// Loads the graph page from the working copy of type t. The plain values go in first with signals
// blocked; the steps after that read the check boxes to decide what is visible and enabled, so
// they have to follow.
void TFSetup::ShowGraphSettings(int t) {
  const TGraphSettings &g = EditedGraph(WorkSettings, t);
  {
    const TLoading loading{ComboBoxSelectGradient, CheckBoxSetkaVisible, CheckBoxFon, CheckBoxPoint,
                           CSpinEditLineWidth, CheckBoxGradientVisible, CheckBoxView3D};
    // A stored direction outside 0 to 2 leaves the box without a choice instead of selecting a
    // wrong entry.
    ComboBoxSelectGradient->setCurrentIndex(g.GradientDirect >= 0 && g.GradientDirect <= 2 ? g.GradientDirect : -1);
    CheckBoxSetkaVisible->setChecked(g.SetkaVisible != 0);
    // The box says transparent and the field says the opposite: Fon 0 ticks the box, and
    // CheckBoxFonClick inverts it again when storing.
    CheckBoxFon->setChecked(g.Fon == 0);
    CheckBoxPoint->setChecked(g.GraphPointVisible != 0);
    ShowSwatch(StaticTextColorGraph, g.ColorGraph);
    ShowSwatch(StaticTextColorScale, g.ColorScale);
    ButtonColorScale->setEnabled(true);
    CSpinEditLineWidth->SetValue(g.LineWidth); // the editor keeps to 1..10: 0 shows as 1
    CheckBoxSetkaVisible->setEnabled(true);
    CheckBoxPoint->setEnabled(true);
    // Needed when the type shown before had a transparent background, for which
    // ShowTransparentBackground disabled this box.
    CheckBoxGradientVisible->setEnabled(true);
    CheckBoxGradientVisible->setChecked(g.GradientVisible != 0);
    CheckBoxView3D->setChecked(g.View3D != 0);
  }
  ShowGridControls(t);
  UpdateGradientControls(t);
  // Has to come after UpdateGradientControls, which enables the gradient or the background button;
  // a transparent background disables both.
  if (CheckBoxFon->isChecked()) ShowTransparentBackground();
  LoadAxisLimits(t);
  UpdateSampleChart(t);
}

// Follows the check box, not the stored flag, so the box must be up to date before the call.
void TFSetup::ShowGridControls(int t) {
  const TGraphSettings &g = EditedGraph(WorkSettings, t);
  const bool grid = CheckBoxSetkaVisible->isChecked();
  ButtonColorSetka->setEnabled(grid);
  if (grid)
    ShowSwatch(StaticTextColorSetka, g.ColorSetka);
  else
    HideSwatch(StaticTextColorSetka);
}

// Gradient and plain background exclude each other: the swatches and buttons of the one in use are
// shown and enabled, those of the other hidden and disabled. It takes no account of a transparent
// background; callers handle that case after it or instead of it.
void TFSetup::UpdateGradientControls(int t) {
  const TGraphSettings &g = EditedGraph(WorkSettings, t);
  const bool gradient = CheckBoxGradientVisible->isChecked();
  if (gradient) {
    ShowSwatch(StaticTextGradientStartColor, g.ColorStart);
    ShowSwatch(StaticTextGradientEndColor, g.ColorEnd);
    HideSwatch(StaticTextColorFon);
  } else {
    HideSwatch(StaticTextGradientStartColor);
    HideSwatch(StaticTextGradientEndColor);
    ShowSwatch(StaticTextColorFon, g.ColorFon);
  }
  ButtonGradientStartColor->setEnabled(gradient);
  ButtonGradientEndColor->setEnabled(gradient);
  ComboBoxSelectGradient->setEnabled(gradient);
  ButtonColorFon->setEnabled(!gradient);
}

void TFSetup::ShowTransparentBackground() {
  // The background swatch keeps its visibility.
  StaticTextColorFon->setEnabled(false);
  // With a transparent background neither a colour nor a gradient has an effect, so all the
  // controls for them are disabled. Unticking the box brings them back through
  // UpdateGradientControls.
  ButtonColorFon->setEnabled(false);
  CheckBoxGradientVisible->setEnabled(false);
  ComboBoxSelectGradient->setEnabled(false);
  HideSwatch(StaticTextGradientStartColor);
  HideSwatch(StaticTextGradientEndColor);
  ButtonGradientStartColor->setEnabled(false);
  ButtonGradientEndColor->setEnabled(false);
}

// Shows the limits of both axes for type t. An automatic axis disables its limit controls, but
// their stored values are still loaded and shown.
void TFSetup::LoadAxisLimits(int t) {
  const TGraphSettings &g = EditedGraph(WorkSettings, t);
  const TLoading loading{CheckBoxAxis, EditAxisMax, UpDownAxisMax, CheckBoxBottomAxis, EditBottomAxis,
                         UpDownBottomAxis};
  CheckBoxAxis->setChecked(g.LeftAxisAuto != 0);
  for (QWidget *control : std::initializer_list<QWidget *>{LabelAxis, LabelAxis1, EditAxisMax, UpDownAxisMax})
    control->setEnabled(!g.LeftAxisAuto);
  // Position and text are set separately because this up-down is not attached to its edit.
  UpDownAxisMax->SetPosition(AxisMaxPosition(g.LeftAxisMax));
  EditAxisMax->setText(AxisMaxText(g.LeftAxisMax));
  CheckBoxBottomAxis->setChecked(g.BottomAxisAuto != 0);
  for (QWidget *control : std::initializer_list<QWidget *>{LabelBottomAxis, EditBottomAxis, UpDownBottomAxis, Label5})
    control->setEnabled(!g.BottomAxisAuto);
  // The edit's text is not set here, since the attached up-down carries the number.
  UpDownBottomAxis->SetPosition(g.BottomAxis);
}

// Redraws the sample from the working copy of type t: chart settings, the settings of that type's
// series, fresh points, then the axes and the repaint. An edit has to be stored in WorkSettings
// before this is called, or the old value is drawn.
void TFSetup::UpdateSampleChart(int t) {
  const TGraphSettings &g = EditedGraph(WorkSettings, t);
  samplePoints_->Clear();
  // The sample shows no time-axis title; its colour stays as it was.
  const QColor timeTitle = Chart1->BottomAxis().TitleColor();
  ApplyChartSettings(*Chart1, g);
  Chart1->BottomAxis().SetTitleColor(timeTitle);
  // Just the series that will be active is styled; the other two keep older settings, which do not
  // show while they are inactive.
  switch (ValidTypeGraph(t)) {
  case 1: ApplyBarSeriesSettings(*Series2, g); break;
  case 2: ApplyAreaSeriesSettings(*Series3, g); break;
  default: ApplyLineSeriesSettings(*Series1, g); break;
  }
  QVector<QCPGraphData> points;
  const TDateTime now = Now();
  // The points lie one second apart from the present moment, so point 3 is at now + 3000 ms. That
  // suits the time axis, which has a label a second.
  for (int i = 0; i < int(SampleChartLoads.size()); ++i)
    points.append(QCPGraphData(DateTimeToChartKey(IncMilliSeconds(now, i * 1000LL)), SampleChartLoads[std::size_t(i)]));
  samplePoints_->Assign(std::move(points));
  // Comparing the same validated type three times leaves at most one series active.
  Series1->SetActive(ValidTypeGraph(t) == 0);
  Series2->SetActive(ValidTypeGraph(t) == 1);
  Series3->SetActive(ValidTypeGraph(t) == 2);
  // Comes after the data and the active series are set, since the automatic limits depend on them.
  Chart1->RefreshAutomaticAxes();
  Chart1->Repaint();
}

// Ends the handlers for appearance settings. They store the value first, because the sample is
// drawn from WorkSettings. The axis handlers do not use it: they set the flag themselves and leave
// the sample as it is.
void TFSetup::GraphChanged() {
  UpdateSampleChart(EditedType());
  GraphSettingsChanged = true;
}

// Loads the newly chosen type's own settings. Edits made to the type shown before stay in the
// working copy and come back when it is chosen again.
void TFSetup::ComboBoxTypeChange() { ShowGraphSettings(EditedType()); }

// Stores the flag, then updates the colour controls that depend on it, then redraws the sample;
// the other check box handlers of this page work alike.
void TFSetup::CheckBoxSetkaVisibleClick() {
  ButtonApply->setEnabled(true);
  EditedGraph(WorkSettings, EditedType()).SetkaVisible = CheckBoxSetkaVisible->isChecked();
  ShowGridControls(EditedType());
  GraphChanged();
}

void TFSetup::CheckBoxFonClick() {
  ButtonApply->setEnabled(true);
  EditedGraph(WorkSettings, EditedType()).Fon = !CheckBoxFon->isChecked();
  if (CheckBoxFon->isChecked()) {
    ShowTransparentBackground();
  } else {
    // The transparent state had disabled this box. Once it is usable again, its tick decides
    // whether the gradient or the plain colour controls return.
    CheckBoxGradientVisible->setEnabled(true);
    UpdateGradientControls(EditedType());
  }
  GraphChanged();
}

void TFSetup::CheckBoxGradientVisibleClick() {
  ButtonApply->setEnabled(true);
  EditedGraph(WorkSettings, EditedType()).GradientVisible = CheckBoxGradientVisible->isChecked();
  UpdateGradientControls(EditedType());
  GraphChanged();
}

void TFSetup::CheckBoxPointClick() {
  EditedGraph(WorkSettings, EditedType()).GraphPointVisible = CheckBoxPoint->isChecked();
  ButtonApply->setEnabled(true);
  GraphChanged();
}

void TFSetup::CheckBoxView3DClick() {
  EditedGraph(WorkSettings, EditedType()).View3D = CheckBoxView3D->isChecked();
  ButtonApply->setEnabled(true);
  GraphChanged();
}

void TFSetup::CSpinEditLineWidthChange() {
  EditedGraph(WorkSettings, EditedType()).LineWidth = CSpinEditLineWidth->Value();
  ButtonApply->setEnabled(true);
  GraphChanged();
}

void TFSetup::ComboBoxSelectGradientChange() {
  // The box reports a choice made by the user, so the index is one of the listed entries, 0 to 2.
  EditedGraph(WorkSettings, EditedType()).GradientDirect = ComboBoxSelectGradient->currentIndex();
  ButtonApply->setEnabled(true);
  GraphChanged();
}

// Works on a copy of the colour, so cancelling the dialog leaves the setting, the swatch and the
// apply button untouched. The field is reached through the member pointer given in BindHandlers.
void TFSetup::GraphColorButtonClick(TColor TGraphSettings::*field, QLabel *swatch) {
  TGraphSettings &g = EditedGraph(WorkSettings, EditedType());
  TColor color = g.*field;
  if (!ExecuteColorDialog(color)) return;
  ButtonApply->setEnabled(true);
  g.*field = color;
  // Painted without changing its visibility, which depends on the check boxes.
  PaintSwatch(swatch, color);
  GraphChanged();
}

// Starts the dialog at the given colour and overwrites it just when the user accepts; on false the
// caller's value is unchanged.
bool TFSetup::ExecuteColorDialog(TColor &color) {
  QColorDialog dialog(TColorToQColor(color), this);
  dialog.setObjectName("ColorDialog1");
  // Uses Qt's own dialog rather than the desktop's.
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (ShowModal(&dialog) != QDialog::Accepted) return false;
  color = QColorToTColor(dialog.selectedColor());
  return true;
}

void TFSetup::CheckBoxAxisClick() {
  const bool automatic = CheckBoxAxis->isChecked();
  // Takes the whole working copy, unlike the appearance handlers, which write to the edited type's
  // settings alone.
  SetLeftAxisAuto(WorkSettings, automatic);
  for (QWidget *control : std::initializer_list<QWidget *>{LabelAxis, LabelAxis1, EditAxisMax, UpDownAxisMax})
    control->setEnabled(!automatic);
  ButtonApply->setEnabled(true);
  GraphSettingsChanged = true;
}

// Runs on each change of the text, whether typed, pasted or set by UpDownAxisMaxClick. A text that
// converts moves the up-down and is stored; one that does not leaves both the position and the
// stored maximum as they were.
void TFSetup::EditAxisMaxChange() {
  const std::optional<int> position = AxisMaxPositionOfText(EditAxisMax->text());
  if (!position) {
    // Text that is no number (pasted, for instance): shown as the program shows any
    // failed conversion, and the stored maximum stays.
    ShowException(std::make_exception_ptr(
        std::invalid_argument(QString("'%1' не является числом").arg(EditAxisMax->text()).toStdString())));
    return;
  }
  // The maximum is then computed from the position the up-down reports, not from the text, so the
  // stored value and the arrows agree.
  UpDownAxisMax->SetPosition(*position);
  SetLeftAxisMax(WorkSettings, AxisMaxOfPosition(UpDownAxisMax->Position()));
  ButtonApply->setEnabled(true);
  GraphSettingsChanged = true;
}

void TFSetup::EditAxisMaxKeyPress(QChar &key) {
  ButtonApply->setEnabled(true);
  // A null key tells eventFilter to drop the keystroke.
  if (!AxisMaxKeyAllowed(key)) key = QChar();
}

// Position 25 becomes 2.5 with one decimal. Setting the text runs EditAxisMaxChange, which stores
// the maximum, so nothing is stored here.
void TFSetup::UpDownAxisMaxClick(TUDBtnType) {
  // The new text is stored as a typed one: its change handler runs.
  EditAxisMax->setText(FormatFixed(UpDownAxisMax->Position() * 0.1, 1));
  ButtonApply->setEnabled(true);
}

void TFSetup::CheckBoxBottomAxisClick() {
  const bool automatic = CheckBoxBottomAxis->isChecked();
  // As for the load axis, the whole working copy is passed and the sample chart is not redrawn.
  SetBottomAxisAuto(WorkSettings, automatic);
  for (QWidget *control : std::initializer_list<QWidget *>{LabelBottomAxis, EditBottomAxis, UpDownBottomAxis, Label5})
    control->setEnabled(!automatic);
  ButtonApply->setEnabled(true);
  GraphSettingsChanged = true;
}

// Reads the up-down's position instead of converting the text, so it relies on the attached
// up-down having taken in the new text. A text it does not accept stores the position it still
// has.
void TFSetup::EditBottomAxisChange() {
  // The attached up-down takes the edit's number when it is one within 1..1440.
  SetBottomAxis(WorkSettings, UpDownBottomAxis->Position());
  ButtonApply->setEnabled(true);
  GraphSettingsChanged = true;
}

void TFSetup::EditBottomAxisKeyPress(QChar &key) {
  ButtonApply->setEnabled(true);
  if (!TimeWindowKeyAllowed(key)) key = QChar();
}

// Applies the key rules of the two number edits before the edits see the key. A typed 5 is offered
// to the field's filter; an arrow key has no text and passes on unasked. Pasting passes as well,
// which is why EditAxisMaxChange must cope with text that is no number.
bool TFSetup::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress && (watched == EditAxisMax || watched == EditBottomAxis)) {
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    // Typed characters and backspace pass the field's key filter; editing keys and
    // shortcuts (Ctrl+V among them) are the edit's own.
    QChar key;
    if (keyEvent->key() == Qt::Key_Backspace)
      key = u'\b';
    else if (!keyEvent->text().isEmpty() && keyEvent->text().at(0).isPrint() &&
             !(keyEvent->modifiers() & Qt::ControlModifier))
      key = keyEvent->text().at(0);
    if (!key.isNull()) {
      if (watched == EditAxisMax)
        EditAxisMaxKeyPress(key);
      else
        EditBottomAxisKeyPress(key);
      // Returning true consumes the event, so the edit does not receive the key. An accepted key
      // goes on to the edit as the original event.
      if (key.isNull()) return true; // dropped
    }
  }
  return TModalForm::eventFilter(watched, event);
}

// The colour buttons work just while the coloured table is on, but the swatches are shown either
// way, with the colours TableSwatchColors gives for the current settings.
void TFSetup::UpdateTableColorControls() {
  const bool colored = WorkSettings.ColorGrid != 0;
  for (QPushButton *button : {ButtonColorTable1, ButtonColorTable2, ButtonColorSelectTable, ButtonColorFont1,
                              ButtonColorFont2, ButtonColorSelectFont})
    button->setEnabled(colored);
  const std::array<TColor, 6> colors = TableSwatchColors(WorkSettings);
  // The order must match that of TableSwatchColors, because the two arrays are paired by index.
  const std::array<QLabel *, 6> swatches = {StaticTextColorTable1, StaticTextColorTable2, StaticTextColorSelectTable,
                                            StaticTextColorFont1,  StaticTextColorFont2,  StaticTextColorSelectFont};
  for (std::size_t i = 0; i < swatches.size(); ++i) ShowSwatch(swatches[i], colors[i]);
}

void TFSetup::FillSampleGrid() {
  for (int row = 0; row < SampleGridRows; ++row)
    for (int column = 0; column < SampleGridColumns; ++column)
      StringGrid1->item(row, column)->setText(SampleGridText(column, row));
  // The colours can change while the texts stay the same, so the repaint is asked for explicitly.
  StringGrid1->viewport()->update();
}

// Paints one sample cell with the colours of the working copy, so edits show before they are
// applied. The text comes from SampleGridText, not from the table item.
void TFSetup::StringGrid1DrawCell(QPainter &painter, int column, int row, const QRect &rect, bool selected) {
  const TCellColors colors = SampleGridCellColors(WorkSettings, row, selected);
  painter.fillRect(rect, TColorToQColor(colors.Brush));
  painter.setPen(TColorToQColor(colors.Font));
  painter.setClipRect(rect);
  const QString text = SampleGridText(column, row);
  const QFontMetrics metrics = painter.fontMetrics();
  // Centres the text: 60 wide in a cell of 104 starts 22 from the left edge.
  const int left = rect.left() + (rect.width() - metrics.horizontalAdvance(text)) / 2;
  const int top = rect.top() + (rect.height() - metrics.height()) / 2;
  // Drawing at a point takes the baseline, not the top of the text, so the ascent is added.
  painter.drawText(left, top + metrics.ascent(), text);
}

// The flag is stored first, since the swatches and the sample cells both take their colours from
// the working copy.
void TFSetup::CheckBoxTableColorClick() {
  WorkSettings.ColorGrid = CheckBoxTableColor->isChecked();
  UpdateTableColorControls();
  FillSampleGrid();
  ButtonApply->setEnabled(true);
}

// The table page's counterpart of GraphColorButtonClick. It does not set GraphSettingsChanged, and
// a repaint of the sample is enough, because the cells read their colours while painting.
void TFSetup::TableColorButtonClick(TColor TProgramSettings::*field, QLabel *swatch) {
  TColor color = WorkSettings.*field;
  if (!ExecuteColorDialog(color)) return;
  ButtonApply->setEnabled(true);
  WorkSettings.*field = color;
  PaintSwatch(swatch, color);
  StringGrid1->viewport()->update();
}

void TFSetup::ButtonOkClick() {
  ApplySettings();
  // The settings are already in ProgramSettings when the modal loop ends, so the caller can use
  // them as soon as it sees mrOk.
  done(mrOk);
}

void TFSetup::ButtonApplyClick() { ApplySettings(); }

void TFSetup::BitBtnHelpClick() {} // no help exists

} // namespace viewer
