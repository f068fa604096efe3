/*
 * Shows one set of points through three series, of which the chosen chart type makes one active.
 * Points enter by LoadSeries or AddPoint into a data block the series share. SetAxisRanges then
 * derives the axes from settings and data, and UpdateScrollBars derives the bars from the axes, so
 * it has to run second. Moving a bar goes the other way and shifts its axis, with
 * ScrollBarsUpdating keeping the two directions apart. While the chart is zoomed, new points leave
 * the axes alone until the zoom is undone.
 */
#include "viewer/chart/ChartView.h"

#include "viewer/chart/ChartAppearance.h"
#include "viewer/chart/ChartRanges.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

namespace viewer {

namespace {

// Used both for the chart margins and for placing the bars, so the plot keeps clear of them.
constexpr int ScrollBarSize = 17;
constexpr double TimeIncrement = 5;   // seconds
constexpr double LoadIncrement = 0.1; // kN

// The 16 × 16 pictures before the type buttons.
QPixmap TypeIcon(int type) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  switch (type) {
  case 0:
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::red, 2));
    p.drawPolyline(QPolygon({{1, 12}, {5, 6}, {9, 9}, {14, 2}}));
    break;
  case 1:
    p.fillRect(1, 8, 3, 7, QColor(0, 160, 0));
    p.fillRect(6, 3, 3, 12, QColor(0, 160, 0));
    p.fillRect(11, 6, 3, 9, QColor(0, 160, 0));
    break;
  // Type 2, the area chart, is drawn here, as is any type other than 0 and 1.
  default:
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 120, 0), 1));
    p.setBrush(QColor(240, 210, 0));
    p.drawPolygon(QPolygon({{1, 15}, {1, 10}, {5, 5}, {9, 8}, {14, 2}, {14, 15}}));
    break;
  }
  // The grey base line is drawn last, so it lies over the foot of the bars and of the area.
  p.setPen(QColor(96, 96, 96));
  p.drawLine(0, 15, 15, 15);
  return pixmap;
}

QAction *MenuItem(QMenu *menu, const char *name, const QString &caption) {
  QAction *action = menu->addAction(caption);
  action->setObjectName(name);
  return action;
}

} // namespace

// The settings block must outlive the panel, which reads it on every change of axes or type and
// writes the chosen type back into it. Widgets created here are owned through their Qt parents.
TPanelGraph::TPanelGraph(TProgramSettings &settings, QWidget *parent)
    : QFrame(parent), settings_(&settings), data_(new TChartData) {
  setObjectName("PanelGraph");
  setFrameStyle(QFrame::Panel | QFrame::Sunken);

  DBChart1 = new TChart(this);
  DBChart1->setObjectName("DBChart1");
  DBChart1->setAccessibleName("Нагрузка, кH");
  DBChart1->setCursor(Qt::CrossCursor);
  DBChart1->setFocusPolicy(Qt::StrongFocus); // the keyboard reaches its context menu
  DBChart1->SetAllowZoom(true);
  DBChart1->SetAllowPanning(false);
  DBChart1->Title()->setText("Нагрузка, кH"); // Cyrillic к, Latin H
  DBChart1->SetTitleAlignment(Qt::AlignLeft);
  DBChart1->Foot()->setText("Время");
  DBChart1->Foot()->setTextFlags(Qt::AlignRight | Qt::AlignVCenter);
  DBChart1->SetFootVisible(false);
  // Margins bottom 0, left 0, right 10, top 5, beside the room of the scroll bars.
  DBChart1->SetChartMargins(QMargins(0, 5, 10 + ScrollBarSize, ScrollBarSize));
  DBChart1->BottomAxis().SetDateTimeFormat("dd.MM.yy hh:mm:ss", true);
  DBChart1->BottomAxis().SetIncrement(TimeIncrement);
  DBChart1->LeftAxis().SetValueFormat("###0.0");
  DBChart1->LeftAxis().SetIncrement(LoadIncrement);
  DBChart1->SetView3D(false);

  Series1 = new TLineSeries(DBChart1);
  Series1->setName("Series1");
  Series1->setObjectName("Series1");
  Series1->SetSeriesColor(Qt::red);
  Series1->SetPointer(false, 2, Qt::red);
  Series2 = new TBarSeries(DBChart1);
  Series2->setName("Series2");
  Series2->setObjectName("Series2");
  Series2->SetSeriesColor(Qt::green);
  Series3 = new TAreaSeries(DBChart1);
  Series3->setName("Series3");
  Series3->setObjectName("Series3");
  Series3->SetSeriesColor(Qt::yellow);
  Series3->SetPointer(false, 2, Qt::yellow);
  // The three series point to the same data block, so a single Assign or Add reaches them all and
  // a change of type copies no points. The casts give the list one element type.
  for (TChartSeries *s : {static_cast<TChartSeries *>(Series1), static_cast<TChartSeries *>(Series2),
                          static_cast<TChartSeries *>(Series3)})
    s->SetData(data_);
  // The line chart is active from the start, but no type button is checked until CheckTypeButton
  // or the user does so. Until then DBChart1MouseMove finds no series and shows no hint.
  Series1->SetActive(true);
  Series2->SetActive(false);
  Series3->SetActive(false);

  // The bars are children of the chart and lie on top of it outside any layout, so PlaceScrollBars
  // has to position them whenever the chart changes size.
  ScrollBar1 = new QScrollBar(Qt::Horizontal, DBChart1);
  ScrollBar1->setObjectName("ScrollBar1");
  ScrollBar1->setAccessibleName("Время");
  ScrollBar2 = new QScrollBar(Qt::Vertical, DBChart1);
  ScrollBar2->setObjectName("ScrollBar2");
  ScrollBar2->setAccessibleName("Нагрузка, кH");
  for (QScrollBar *bar : {ScrollBar1, ScrollBar2}) {
    // A bar's value is a percentage of the data range, so the same limits serve seconds and kN.
    bar->setRange(0, 100);
    bar->setPageStep(0);
    bar->setCursor(Qt::ArrowCursor);
  }
  connect(ScrollBar1, &QScrollBar::valueChanged, this, &TPanelGraph::ScrollBar1Change);
  connect(ScrollBar2, &QScrollBar::valueChanged, this, &TPanelGraph::ScrollBar2Change);
  DBChart1->installEventFilter(this);

  PanelGraphManager = new QWidget(this);
  PanelGraphManager->setObjectName("PanelGraphManager");
  PanelGraphManager->setFixedHeight(32);
  PanelGraphManager->setMinimumWidth(340);
  auto *buttons = new QHBoxLayout(PanelGraphManager);
  buttons->setContentsMargins(8, 0, 8, 0);
  const auto typeButton = [&](int type, const char *imageName, const char *name, const QString &caption,
                              QLabel *&image, QRadioButton *&button) {
    image = new QLabel(PanelGraphManager);
    image->setObjectName(imageName);
    image->setPixmap(TypeIcon(type));
    image->setFixedSize(16, 16);
    button = new QRadioButton(caption, PanelGraphManager);
    button->setObjectName(name);
    button->setAccessibleName(caption);
    buttons->addWidget(image);
    buttons->addWidget(button);
    buttons->addSpacing(12);
    // The buttons share a parent and so exclude each other: one click toggles two of them, one off
    // and one on. Only the one switched on applies its type. The type is captured by value because
    // the handler outlives this constructor.
    connect(button, &QRadioButton::toggled, this, [this, type](bool checked) {
      if (checked) TypeButtonClick(type);
    });
  };
  typeButton(0, "Image1", "RadioButton1", "Линейный график", Image1, RadioButton1);
  typeButton(1, "Image2", "RadioButton2", "Гистограмма", Image2, RadioButton2);
  typeButton(2, "Image3", "RadioButton3", "Области", Image3, RadioButton3);
  buttons->addStretch();

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
  layout->addWidget(DBChart1, 1);
  layout->addWidget(PanelGraphManager);

  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName("PopupMenu2");
  PopupMenuUndoZoom = MenuItem(PopupMenu2, "PopupMenuUndoZoom", "Вернуться к исходному размеру");
  PopupMenu2->addSeparator()->setObjectName("N5");
  PopupMenuZoomIn = MenuItem(PopupMenu2, "PopupMenuZoomIn", "Увеличить график");
  PopupMenuZoomOut = MenuItem(PopupMenu2, "PopupMenuZoomOut", "Уменьшить график");
  PopupMenu2->addSeparator()->setObjectName("N8");
  PopupMenuSetupGraph = MenuItem(PopupMenu2, "PopupMenuSetupGraph", "Настройка графика...");
  PopupMenuHelp = MenuItem(PopupMenu2, "PopupMenuHelp", "Справка");
  PopupMenuHelp->setShortcut(QKeySequence(Qt::Key_F1));
  PopupMenuHelp->setShortcutContext(Qt::WidgetShortcut);
  connect(PopupMenuUndoZoom, &QAction::triggered, this, &TPanelGraph::PopupMenuUndoZoomClick);
  connect(PopupMenuZoomIn, &QAction::triggered, this, &TPanelGraph::PopupMenuZoomInClick);
  connect(PopupMenuZoomOut, &QAction::triggered, this, &TPanelGraph::PopupMenuZoomOutClick);
  connect(PopupMenuSetupGraph, &QAction::triggered, this, &TPanelGraph::SetupGraphRequested);
  DBChart1->setContextMenuPolicy(Qt::CustomContextMenu);
  // The signal gives the position in the chart's own coordinates, while a popup menu needs it in
  // screen coordinates.
  connect(DBChart1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { PopupMenu2->popup(DBChart1->mapToGlobal(pos)); });

  // Mouse and menu zooms meet in these handlers, since the menu commands only call the chart and
  // leave the bars and the undo item to its signals.
  connect(DBChart1, &TChart::zoomed, this, &TPanelGraph::DBChart1Zoom);
  connect(DBChart1, &TChart::undoZoomed, this, &TPanelGraph::DBChart1UndoZoom);
  connect(DBChart1, &TChart::scrolled, this, &TPanelGraph::DBChart1Scroll);
  connect(DBChart1, &QCustomPlot::mouseMove, this,
          [this](QMouseEvent *event) { DBChart1MouseMove(event->pos()); });
}

// Never returns null: a type outside 0..2 gives the line series.
TChartSeries *TPanelGraph::SeriesOfType(int type) const {
  switch (ChartTypeIndex(type)) {
  case 1: return Series2;
  case 2: return Series3;
  default: return Series1;
  }
}

const TGraphSettings &TPanelGraph::CurrentGraph() const {
  return settings_->Graph[ChartTypeIndex(settings_->TypeGraph)];
}

// Filters in one pass: the block is sized for all rows, accepted ones are written at the moving
// pointer, and the unused tail is cut off. Five rows with one error row leave four points in their
// original order. A count of 0 empties the chart. Set axis limits and scroll bars are not
// recalculated here; SetAxisRanges and UpdateScrollBars do that.
void TPanelGraph::LoadSeries(const TDateTime *dates, const double *loads, std::size_t count) {
  QVector<QCPGraphData> points(static_cast<qsizetype>(count));
  QCPGraphData *out = points.data();
  for (std::size_t i = 0; i < count; ++i) {
    // Hardware-error rows carry flags, not loads; a row that holds no number is no reading either.
    if (IsHardwareErrorDate(dates[i]) || !std::isfinite(dates[i]) || !std::isfinite(loads[i])) continue;
    *out++ = QCPGraphData(DateTimeToChartKey(dates[i]), loads[i]);
  }
  points.resize(out - points.data());
  data_->Assign(std::move(points));
  DBChart1->RefreshAutomaticAxes();
  DBChart1->Repaint();
}

// When the two spans differ in length, the surplus of the longer one is ignored, so no row is read
// past the end of either.
void TPanelGraph::LoadSeries(std::span<const TDateTime> dates, std::span<const double> loads) {
  LoadSeries(dates.data(), loads.data(), std::min(dates.size(), loads.size()));
}

void TPanelGraph::AddPoint(TDateTime date, double press) {
  if (!std::isfinite(date) || !std::isfinite(press)) return;
  data_->Add(DateTimeToChartKey(date), press);
  // Moving the window during a zoom would throw away the section the user picked. The point is
  // stored all the same, and DBChart1UndoZoom catches up with the axes later.
  if (!DBChart1->BottomAxis().Automatic() && !IsZoomed()) {
    SetAxisRanges();
    UpdateScrollBars();
  }
  DBChart1->Repaint();
}

// Joins the ranges of the active series, on the time axis or the load axis. Without an active
// series both ends stay 0.
TDataExtent TPanelGraph::ActiveExtent(bool times) const {
  TDataExtent e;
  bool found = false;
  for (const TChartSeries *s : DBChart1->Series()) {
    if (!s->Active()) continue;
    const double lo = times ? s->Data().MinX() : s->Data().MinY();
    const double hi = times ? s->Data().MaxX() : s->Data().MaxY();
    // The first active series replaces the initial zeros instead of being compared with them;
    // otherwise times 1000..5000 would come out as 0..5000.
    e.Smallest = found ? std::min(e.Smallest, lo) : lo;
    e.Largest = found ? std::max(e.Largest, hi) : hi;
    found = true;
  }
  return e;
}

// Puts the axes back to what the settings ask for, replacing any scrolled or zoomed range. Limits
// are calculated only for an axis that is not automatic. The scroll bars are left as they were, so
// callers follow up with UpdateScrollBars.
void TPanelGraph::SetAxisRanges() {
  const TGraphSettings &g = CurrentGraph();
  TChartAxis &bottom = DBChart1->BottomAxis();
  TChartAxis &left = DBChart1->LeftAxis();
  bottom.SetAutomatic(g.BottomAxisAuto != 0);
  left.SetAutomatic(g.LeftAxisAuto != 0);
  if (!g.BottomAxisAuto) {
    const double window = TimeWindowSeconds(g.BottomAxis);
    TDataExtent times = ActiveExtent(true);
    const bool currentData = CurrentDataShown();
    // For current data the extent comes from the series of the stored type, whether or not it is
    // active at this moment.
    if (currentData) {
      const TChartData &typeData = SeriesOfType(settings_->TypeGraph)->Data();
      times = {typeData.MinX(), typeData.MaxX()};
    }
    const TAxisRange r = TimeAxisRange(currentData, times, window);
    bottom.SetMinMax(r.Minimum, r.Maximum);
  }
  if (!g.LeftAxisAuto) {
    const TAxisRange r = LoadAxisRange(g.LeftAxisMin, g.LeftAxisMax, ActiveExtent(false).Largest);
    left.SetMinMax(r.Minimum, r.Maximum);
  }
  DBChart1->Repaint();
}

void TPanelGraph::UpdateScrollBars() {
  // setValue emits valueChanged at once, which would run the change handlers below. As positions
  // are whole percents, they would shift the axis: with data 0..1000, a minimum of 257 gives
  // position 25, and that would pull the axis back to 250.
  ScrollBarsUpdating = true;
  const auto update = [](QScrollBar *bar, const TChartAxis &axis, const TDataExtent &data) {
    const TScrollBarState state = ScrollBarState(axis.Automatic(), {axis.Minimum(), axis.Maximum()}, data);
    bar->setEnabled(state.Enabled);
    // Without a position the bar keeps its old value; only its enabled state changes.
    if (state.Position) bar->setValue(*state.Position);
  };
  update(ScrollBar1, DBChart1->BottomAxis(), ActiveExtent(true));
  TChartAxis &left = DBChart1->LeftAxis();
  update(ScrollBar2, left, ActiveExtent(false));
  // The label format depends on the span, so it is chosen again here after each change that
  // updates the bars.
  if (!left.Automatic()) left.SetValueFormat(LoadLabelFormat(left.Maximum() - left.Minimum()));
  ScrollBarsUpdating = false;
}

// Reached with the flag down when the bar itself is moved. The axis keeps its span and only its
// start changes: data 0..1000, an axis 300 wide and position 25 give 250..550.
void TPanelGraph::ScrollBar1Change(int position) {
  if (ScrollBarsUpdating) return;
  TChartAxis &axis = DBChart1->BottomAxis();
  const TAxisRange r = ScrolledRange(position, ActiveExtent(true), axis.Maximum() - axis.Minimum());
  axis.SetMinMax(r.Minimum, r.Maximum);
  DBChart1->Repaint();
}

void TPanelGraph::ScrollBar2Change(int position) {
  if (ScrollBarsUpdating) return;
  TChartAxis &axis = DBChart1->LeftAxis();
  const TAxisRange r = ScrolledRange(position, ActiveExtent(false), axis.Maximum() - axis.Minimum());
  axis.SetMinMax(r.Minimum, r.Maximum);
  DBChart1->Repaint();
}

void TPanelGraph::CheckTypeButton(std::int32_t typeGraph) {
  QRadioButton *button = ChartTypeIndex(typeGraph) == 1   ? RadioButton2
                         : ChartTypeIndex(typeGraph) == 2 ? RadioButton3
                                                          : RadioButton1;
  // Checking a button that is already checked emits no toggled signal, so the type is applied
  // directly in that case. Otherwise the signal leads to TypeButtonClick.
  if (button->isChecked()) TypeButtonClick(ChartTypeIndex(typeGraph));
  else button->setChecked(true);
}

// Only the series of the stored type is styled. The other two get their settings when their type
// is chosen, as TypeButtonClick calls this each time.
void TPanelGraph::ApplyGraphSettings() {
  const int type = ChartTypeIndex(settings_->TypeGraph);
  const TGraphSettings &g = settings_->Graph[type];
  ApplyChartSettings(*DBChart1, g);
  switch (type) {
  case 1: ApplyBarSeriesSettings(*Series2, g); break;
  case 2: ApplyAreaSeriesSettings(*Series3, g); break;
  default: ApplyLineSeriesSettings(*Series1, g); break;
  }
}

void TPanelGraph::TypeButtonClick(int type) {
  // Stored first, because ApplyGraphSettings reads the type from the settings and not from an
  // argument.
  settings_->TypeGraph = type;
  ApplyGraphSettings();
  for (int k = 0; k < 3; ++k) SeriesOfType(k)->SetActive(k == type);
  DBChart1->Repaint();
}

void TPanelGraph::DBChart1Scroll() { UpdateScrollBars(); }

void TPanelGraph::DBChart1Zoom() {
  UpdateScrollBars();
  PopupMenuUndoZoom->setEnabled(true);
}

void TPanelGraph::DBChart1UndoZoom() {
  // The ranges are worked out afresh rather than restored, because points may have arrived during
  // the zoom.
  SetAxisRanges();
  UpdateScrollBars();
  PopupMenuUndoZoom->setEnabled(false);
}

void TPanelGraph::PopupMenuUndoZoomClick() { DBChart1->UndoZoom(); }

void TPanelGraph::PopupMenuZoomInClick() { DBChart1->ZoomPercent(105); }

void TPanelGraph::PopupMenuZoomOutClick() { DBChart1->ZoomPercent(95); }

// The checked button decides which series is searched, and an inactive series gives no hint.
void TPanelGraph::DBChart1MouseMove(const QPoint &pos) {
  TChartSeries *series = RadioButton1->isChecked()   ? SeriesOfType(0)
                         : RadioButton2->isChecked() ? SeriesOfType(1)
                         : RadioButton3->isChecked() ? SeriesOfType(2)
                                                     : nullptr;
  if (!series || !series->Active()) return;
  const int n = series->Count();
  // After a drop from 120 to 80 points the first move skips the search and clears the hint. The
  // count is then stored, so the next move compares 80 with 80 and searches again.
  const int index = HintAllowed(n, LastPointCount) ? series->Clicked(pos) : -1;
  LastPointCount = n;
  if (index < 0) {
    SetHint(QString(), pos);
    return;
  }
  const QCPGraphData &point = series->Data().At(index);
  SetHint(PointHintText(point.value, ChartKeyToDateTime(point.key)), pos);
}

void TPanelGraph::SetHint(const QString &text, const QPoint &pos) {
  hint_ = text;
  DBChart1->setToolTip(text);
  // Shown at once rather than after the usual tool-tip delay.
  if (text.isEmpty()) QToolTip::hideText();
  else QToolTip::showText(DBChart1->mapToGlobal(pos), text, DBChart1);
}

// In a chart of 800 × 600 the time bar lies at (0, 583) and is 783 wide, and the load bar lies at
// (783, 0) and is 583 high. The 17 × 17 corner between them stays free.
void TPanelGraph::PlaceScrollBars() {
  const QRect r = DBChart1->rect();
  ScrollBar1->setGeometry(0, r.height() - ScrollBarSize, r.width() - ScrollBarSize, ScrollBarSize);
  ScrollBar2->setGeometry(r.width() - ScrollBarSize, 0, ScrollBarSize, r.height() - ScrollBarSize);
}

// Only listens: the event goes on to the base class, whose answer is returned, so the chart still
// handles its own resize.
bool TPanelGraph::eventFilter(QObject *watched, QEvent *event) {
  if (watched == DBChart1 && event->type() == QEvent::Resize) PlaceScrollBars();
  return QFrame::eventFilter(watched, event);
}

} // namespace viewer
