/*
 * Builds a chart on QCustomPlot: a title, the plot and an optional foot, walls and a grid behind
 * the series, and mouse zooming and panning over two axis objects. Just before each replot,
 * BeforeReplot refits the automatic axes to the active series and chooses the tick counts. Zooming
 * and panning therefore clear the automatic flags first, or that refit would undo them. The scales
 * from before the first zoom are kept until UndoZoom restores them. RenderTo makes the same
 * preparations for another size and then queues a repaint for the screen.
 */
#include "platform/chart/ChartPack.h"

#include <QPicture>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Smallest drag, in pixels each way, that counts as a zoom rectangle.
constexpr int MinZoomPixels = 16;
} // namespace

// ---------------------------------------------------------------------------------
// Walls, grid and frame

class TChartWalls : public QCPLayerable {
public:
  // QCustomPlot paints the grid layer before its main layer, so the walls lie behind the series.
  explicit TChartWalls(TChart *chart) : QCPLayerable(chart, "grid"), chart_(chart) {}

protected:
  void applyDefaultAntialiasingHint(QCPPainter *painter) const override { painter->setAntialiasing(false); }
  // The back wall sticks out above and to the right of the axis rectangle, which as a clip would
  // cut it off.
  QRect clipRect() const override { return chart_->viewport(); }

  void draw(QCPPainter *painter) override {
    const QRect front = chart_->axisRect()->rect();
    const int d = chart_->Depth();
    // Pixel y grows downwards, so -d lifts the back wall: with a depth of 15, a front corner at
    // (50, 40) goes to (65, 25).
    const QRect back = front.translated(d, -d);
    if (d > 0) {
      // Floor and left wall, a shade darker than whatever lies behind them.
      painter->setPen(Qt::NoPen);
      painter->setBrush(QColor(0, 0, 0, 28));
      painter->drawPolygon(QPolygon({front.bottomLeft(), back.bottomLeft(), back.bottomRight(), front.bottomRight()}));
      painter->drawPolygon(QPolygon({front.bottomLeft(), front.topLeft(), back.topLeft(), back.bottomLeft()}));
    }
    DrawGrid(painter, chart_->BottomAxis(), front, back, true);
    DrawGrid(painter, chart_->LeftAxis(), front, back, false);
    if (chart_->FrameVisible()) {
      painter->setPen(QPen(chart_->FrameColor(), 0));
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(back.adjusted(0, 0, -1, -1));
      if (d > 0) {
        painter->drawLine(front.topLeft(), back.topLeft());
        painter->drawLine(front.bottomLeft(), back.bottomLeft());
        painter->drawLine(front.bottomRight(), back.bottomRight());
      }
    }
  }

private:
  void DrawGrid(QCPPainter *painter, const TChartAxis &axis, const QRect &front, const QRect &back,
                bool vertical) {
    if (!axis.GridVisible()) return;
    QPen pen(axis.GridColor(), 0, Qt::DotLine);
    painter->setPen(pen);
    const int d = back.left() - front.left();
    QVector<QLineF> lines;
    for (double tick : axis.Axis()->tickVector()) {
      const double p = axis.Axis()->coordToPixel(tick);
      if (vertical) {
        // Ticks outside the visible range are skipped, because the clip is the whole chart and
        // would not stop their lines.
        if (p < front.left() || p > front.right()) continue;
        lines.append(QLineF(p + d, back.top(), p + d, back.bottom()));
        if (d > 0) lines.append(QLineF(p, front.bottom(), p + d, back.bottom()));
      } else {
        if (p < front.top() || p > front.bottom()) continue;
        lines.append(QLineF(back.left(), p - d, back.right(), p - d));
        if (d > 0) lines.append(QLineF(front.left(), p, back.left(), p - d));
      }
    }
    painter->drawLines(lines);
  }

  TChart *chart_;
};

// ---------------------------------------------------------------------------------
// Chart

TChart::TChart(QWidget *parent, TKeyAxisKind keys) : QCustomPlot(parent) {
  setMouseTracking(true);
  setInteractions(QCP::Interactions());
  setSelectionRectMode(QCP::srmCustom);
  selectionRect()->setPen(QPen(Qt::black, 0, Qt::DashLine));
  connect(selectionRect(), &QCPSelectionRect::accepted, this, &TChart::RectAccepted);
  setNotAntialiasedElements(QCP::aePlottables | QCP::aeGrid | QCP::aeAxes | QCP::aeFills |
                            QCP::aeScatters | QCP::aeZeroLine | QCP::aeOther);

  bottomAxis_ = std::make_unique<TChartAxis>(this, xAxis, keys == TKeyAxisKind::DateTime);
  leftAxis_ = std::make_unique<TChartAxis>(this, yAxis, false);
  for (QCPAxis *axis : {xAxis, yAxis}) {
    // The built-in grid would lie on the front plane; TChartWalls draws its lines on the back
    // wall.
    axis->grid()->setVisible(false);
    axis->grid()->setSubGridVisible(false);
  }

  // The axis rectangle starts in row 0, so the title needs a row inserted above it. The foot stays
  // out of the layout until SetFootVisible adds it.
  plotLayout()->insertRow(0);
  title_ = new QCPTextElement(this, QString());
  title_->setMargins(QMargins(4, 2, 4, 2));
  plotLayout()->addElement(0, 0, title_);
  foot_ = new QCPTextElement(this, QString());
  foot_->setMargins(QMargins(4, 2, 4, 2));

  walls_ = new TChartWalls(this);
  ApplyBackground();
  ApplyMargins();
  connect(this, &QCustomPlot::beforeReplot, this, &TChart::BeforeReplot);
}

TChart::~TChart() {
  clearPlottables(); // the series leave series_ while it still exists
  delete walls_;
  // The layout deletes only the elements it holds, and a hidden foot is not among them.
  if (!footVisible_) delete foot_;
}

void TChart::SetTitleAlignment(Qt::Alignment alignment) { title_->setTextFlags(int(alignment | Qt::AlignVCenter)); }

void TChart::SetFootVisible(bool visible) {
  if (visible == footVisible_) return;
  footVisible_ = visible;
  if (visible) {
    plotLayout()->addElement(plotLayout()->rowCount(), 0, foot_);
  } else {
    // take() does not delete the element, so its text and font survive hiding. simplify() drops
    // the empty row, which would otherwise pile up with each hide and show.
    plotLayout()->take(foot_);
    plotLayout()->simplify();
  }
  Repaint();
}

void TChart::SetBackColor(const QColor &color) {
  backColor_ = color;
  ApplyBackground();
}

void TChart::SetGradient(const TChartGradient &gradient) {
  gradient_ = gradient;
  ApplyBackground();
}

void TChart::ApplyBackground() {
  if (!gradient_.Visible) {
    setBackground(QBrush(backColor_));
  } else {
    // Coordinates relative to the chart's rectangle, whatever its size.
    QGradient g;
    switch (gradient_.Direction) {
    case TGradientDirection::BottomTop: g = QLinearGradient(0, 1, 0, 0); break;
    case TGradientDirection::LeftRight: g = QLinearGradient(0, 0, 1, 0); break;
    // Half the diagonal of the unit square is about 0.707, so this radius brings the end colour to
    // the corners.
    case TGradientDirection::FromCenter: g = QRadialGradient(0.5, 0.5, 0.71); break;
    }
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, gradient_.StartColor);
    g.setColorAt(1, gradient_.EndColor);
    setBackground(QBrush(g));
  }
  Repaint();
}

void TChart::SetFrameVisible(bool visible) {
  frameVisible_ = visible;
  Repaint();
}

void TChart::SetFrameColor(const QColor &color) {
  frameColor_ = color;
  Repaint();
}

void TChart::SetView3D(bool view3D) {
  view3D_ = view3D;
  ApplyMargins();
}

void TChart::SetChartMargins(const QMargins &margins) {
  margins_ = margins;
  ApplyMargins();
}

void TChart::ApplyMargins() {
  plotLayout()->setMargins(margins_);
  // Room at the right for half of the last time label, which would otherwise be
  // left out or hidden under whatever lies along the chart's right edge.
  const int overhang = QFontMetrics(xAxis->tickLabelFont()).horizontalAdvance("00:00:00") / 2 + 2;
  // The top leaves room for the back wall. The right side takes the larger need: a 48-pixel label
  // gives 48 / 2 + 2 = 26, which already covers a depth of 15.
  axisRect()->setMinimumMargins(QMargins(0, Depth(), std::max(Depth(), overhang), 0));
  Repaint();
}

// Merges the extents of the active series that have points; 2 to 5 and 3 to 9 give 2 to 9. On
// false the outputs are untouched, and the caller leaves its axis as it is.
bool TChart::ActiveExtent(bool keys, double &smallest, double &largest) const {
  bool found = false;
  for (const TChartSeries *s : series_) {
    if (!s->Active() || s->Data().IsEmpty()) continue;
    const double lo = keys ? s->Data().MinX() : s->Data().MinY();
    const double hi = keys ? s->Data().MaxX() : s->Data().MaxY();
    smallest = found ? std::min(smallest, lo) : lo;
    largest = found ? std::max(largest, hi) : hi;
    found = true;
  }
  return found;
}

void TChart::RefreshAutomaticAxes() {
  double lo = 0, hi = 0;
  if (bottomAxis_->Automatic() && ActiveExtent(true, lo, hi)) bottomAxis_->SetMinMax(lo, hi);
  if (leftAxis_->Automatic() && ActiveExtent(false, lo, hi)) leftAxis_->SetMinMax(lo, hi);
}

void TChart::BeforeReplot() {
  RefreshAutomaticAxes();
  FitTickCounts();
}

// As many labels as fit without crowding.
void TChart::FitTickCounts() {
  const QRect plot = axisRect()->rect();
  // A plot 660 pixels wide asks for 6 labels along the bottom, one 300 pixels high for 7 at the
  // left.
  xAxis->ticker()->setTickCount(std::clamp(plot.width() / 110, 2, 12));
  yAxis->ticker()->setTickCount(std::clamp(plot.height() / 40, 2, 12));
}

void TChart::SaveScales() {
  // Only the first of several zooms is recorded, so one UndoZoom goes back to the view before all
  // of them.
  if (zoomed_) return;
  savedBottom_ = {bottomAxis_->Minimum(), bottomAxis_->Maximum(), bottomAxis_->Automatic()};
  savedLeft_ = {leftAxis_->Minimum(), leftAxis_->Maximum(), leftAxis_->Automatic()};
}

void TChart::ZoomRect(const QRect &pixels) {
  const QRect r = pixels.normalized();
  // All four coordinates are read before a range changes, since pixelToCoord depends on it. The
  // min and max below also cover a reversed axis.
  const double x1 = xAxis->pixelToCoord(r.left()), x2 = xAxis->pixelToCoord(r.right());
  const double y1 = yAxis->pixelToCoord(r.bottom()), y2 = yAxis->pixelToCoord(r.top());
  // Must run before the flags are cleared, or the undo would restore axes that no longer follow
  // their data.
  SaveScales();
  bottomAxis_->automatic_ = false;
  leftAxis_->automatic_ = false;
  bottomAxis_->SetMinMax(std::min(x1, x2), std::max(x1, x2));
  leftAxis_->SetMinMax(std::min(y1, y2), std::max(y1, y2));
  zoomed_ = true;
  Repaint();
  emit zoomed();
}

void TChart::ZoomPercent(double percent) {
  SaveScales();
  for (TChartAxis *axis : {bottomAxis_.get(), leftAxis_.get()}) {
    // The same amount comes off both ends: on a range of 0 to 200, 105 gives 10 to 190 and 95
    // gives -10 to 210. At 150 the range shrinks to nothing.
    const double delta = (axis->Maximum() - axis->Minimum()) * (percent - 100.0) * 0.01;
    axis->automatic_ = false;
    axis->SetMinMax(axis->Minimum() + delta, axis->Maximum() - delta);
  }
  zoomed_ = true;
  Repaint();
  emit zoomed();
}

void TChart::UndoZoom() {
  if (zoomed_) {
    bottomAxis_->automatic_ = savedBottom_.automatic;
    leftAxis_->automatic_ = savedLeft_.automatic;
    bottomAxis_->SetMinMax(savedBottom_.minimum, savedBottom_.maximum);
    leftAxis_->SetMinMax(savedLeft_.minimum, savedLeft_.maximum);
    zoomed_ = false;
    // The points may have changed during the zoom, so an automatic axis follows them rather than
    // its saved range.
    RefreshAutomaticAxes();
    Repaint();
  }
  emit undoZoomed();
}

void TChart::Pan(const QPoint &pixels) {
  if (pixels.isNull()) return;
  // The sign makes the drawing follow the mouse: 50 pixels to the right, on an axis of 0 to 100
  // across 500 pixels, gives dx -10 and the range -10 to 90. Nothing is saved here, so UndoZoom
  // does not take back a pan made without a zoom.
  const double dx = xAxis->pixelToCoord(0) - xAxis->pixelToCoord(pixels.x());
  const double dy = yAxis->pixelToCoord(0) - yAxis->pixelToCoord(pixels.y());
  bottomAxis_->automatic_ = false;
  leftAxis_->automatic_ = false;
  bottomAxis_->SetMinMax(bottomAxis_->Minimum() + dx, bottomAxis_->Maximum() + dx);
  leftAxis_->SetMinMax(leftAxis_->Minimum() + dy, leftAxis_->Maximum() + dy);
  Repaint();
  emit scrolled();
}

void TChart::RectAccepted(const QRect &rect, QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return;
  // The rectangle runs from where the drag began to where it ended.
  const QPoint from = rect.topLeft(), to = rect.bottomRight();
  // One direction is enough to undo: from (100, 100) to (60, 150) counts although it also goes
  // down. Zooming in needs both, so a drag to (200, 110) does nothing.
  if (to.x() < from.x() - MinZoomPixels || to.y() < from.y() - MinZoomPixels) {
    UndoZoom();
  } else if (to.x() - from.x() >= MinZoomPixels && to.y() - from.y() >= MinZoomPixels) {
    ZoomRect(QRect(from, to));
  }
}

void TChart::mousePressEvent(QMouseEvent *event) {
  if (allowPanning_ && event->button() == Qt::RightButton) panFrom_ = event->pos();
  // Set before the base class sees the press, because that is where it starts the rubber band
  // according to this mode.
  setSelectionRectMode(allowZoom_ && event->button() == Qt::LeftButton ? QCP::srmCustom : QCP::srmNone);
  QCustomPlot::mousePressEvent(event);
}

void TChart::mouseMoveEvent(QMouseEvent *event) {
  if (panFrom_) {
    Pan(event->pos() - *panFrom_);
    // Each move pans only by the step since the last one; measuring from the press would add the
    // earlier steps again.
    panFrom_ = event->pos();
  }
  QCustomPlot::mouseMoveEvent(event);
}

void TChart::mouseReleaseEvent(QMouseEvent *event) {
  panFrom_.reset();
  QCustomPlot::mouseReleaseEvent(event);
}

void TChart::RenderTo(QPainter &painter, const QRectF &target) {
  const QSize size(std::max(1, int(std::lround(target.width()))), std::max(1, int(std::lround(target.height()))));
  // The labels this size has room for, then the drawing at this size.
  const QRect screen = viewport();
  ApplyMargins();
  RefreshAutomaticAxes();
  // toPainter does not emit beforeReplot, so axes and tick counts are prepared here. The layout
  // must be computed at the target size before FitTickCounts reads the plot's size.
  setViewport(QRect(QPoint(0, 0), size));
  updateLayout();
  FitTickCounts();
  setViewport(screen);
  QPicture picture;
  {
    QCPPainter p(&picture);
    toPainter(&p, size.width(), size.height());
  }
  painter.drawPicture(target.topLeft(), picture);
  Repaint();
}

void TChart::Assign(const TChart &source) {
  for (QCPTextElement *to : {title_, foot_}) {
    const QCPTextElement *from = to == title_ ? source.title_ : source.foot_;
    to->setText(from->text());
    to->setFont(from->font());
    to->setTextColor(from->textColor());
    to->setTextFlags(from->textFlags());
    to->setMargins(from->margins());
  }
  SetFootVisible(source.footVisible_);
  backColor_ = source.backColor_;
  gradient_ = source.gradient_;
  ApplyBackground();
  frameVisible_ = source.frameVisible_;
  frameColor_ = source.frameColor_;
  view3D_ = source.view3D_;
  margins_ = source.margins_;
  allowZoom_ = source.allowZoom_;
  allowPanning_ = source.allowPanning_;
  // The axes come before the series, whose Assign refreshes the automatic ranges through SetActive
  // and needs the copied flags.
  bottomAxis_->Assign(*source.bottomAxis_);
  leftAxis_->Assign(*source.leftAxis_);
  // Series are paired by position; those beyond the shorter list stay as they are.
  for (int i = 0; i < std::min(series_.size(), source.series_.size()); ++i) series_[i]->Assign(*source.series_[i]);
  ApplyMargins();
}
