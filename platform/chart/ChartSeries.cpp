/*
 * Holds the points of a chart and draws them as lines, filled areas or bars. Points stay in key
 * order in a container that several series can share; each series class passes it to its plottable
 * in DataReplaced. Drawing goes through DrawWithDepth, which paints a shaded copy on the back wall
 * when the chart has depth, then the front. The Clicked methods turn a mouse position into a point
 * index, or -1. A series enters the chart's list when constructed and leaves it when destroyed, so
 * the chart must outlive it.
 */
#include "platform/chart/ChartSeries.h"

#include "platform/chart/ChartPack.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {
QColor Shaded(const QColor &color) { return color.darker(140); }
} // namespace

// ---------------------------------------------------------------------------------
// Points

TChartData::TChartData() : container_(new QCPGraphDataContainer) {}

void TChartData::Assign(QVector<QCPGraphData> points) {
  const auto byKey = [](const QCPGraphData &a, const QCPGraphData &b) { return a.key < b.key; };
  // The binary searches in IndexesNear and VisibleBars rely on key order. The stable sort leaves
  // points with equal keys in the order they came.
  if (!std::is_sorted(points.begin(), points.end(), byKey))
    std::stable_sort(points.begin(), points.end(), byKey);
  minY_ = maxY_ = 0;
  // The extent is cached so that the automatic axes need not scan the values. An empty vector has
  // no elements to read, so its extent stays 0 to 0.
  if (!points.isEmpty()) {
    const auto [lo, hi] = std::minmax_element(
        points.constBegin(), points.constEnd(),
        [](const QCPGraphData &a, const QCPGraphData &b) { return a.value < b.value; });
    minY_ = lo->value;
    maxY_ = hi->value;
  }
  container_->set(points, true);
}

void TChartData::Clear() {
  container_->clear();
  minY_ = maxY_ = 0;
}

void TChartData::Add(double key, double value) {
  // The first point sets both limits; comparing it with the initial zeros would turn a single
  // value of 5 into an extent of 0 to 5.
  if (container_->isEmpty()) {
    minY_ = maxY_ = value;
  } else {
    minY_ = std::min(minY_, value);
    maxY_ = std::max(maxY_, value);
  }
  // The container inserts by key, so a point with an earlier key shifts the indexes of those after
  // it.
  container_->add(QCPGraphData(key, value));
}

// ---------------------------------------------------------------------------------
// Series

TChartSeries::TChartSeries(TChart *chart) : chart_(chart), data_(new TChartData) {
  // The list keeps the order of construction, by which TChart::Assign pairs series. DataReplaced
  // is left to the derived constructors, since a virtual call from here would not reach their
  // overrides.
  chart_->series_.append(this);
}

TChartSeries::~TChartSeries() { chart_->series_.removeOne(this); }

void TChartSeries::SetActive(bool active) {
  Plottable()->setVisible(active);
  chart_->RefreshAutomaticAxes();
}

void TChartSeries::Assign(const TChartSeries &source) {
  QCPAbstractPlottable *to = Plottable();
  const QCPAbstractPlottable *from = source.Plottable();
  color_ = source.color_;
  to->setPen(from->pen());
  to->setBrush(from->brush());
  to->setAntialiased(from->antialiased());
  to->setAntialiasedFill(from->antialiasedFill());
  to->setName(from->name());
  // Shares the points instead of copying them: one added through either series is in both. This
  // comes before SetActive, whose refresh of the automatic axes reads the new points.
  SetData(source.data_);
  SetActive(source.Active());
}

void TChartSeries::SetData(QSharedPointer<TChartData> data) {
  // A null argument becomes an empty set, so the other methods can use data_ without a null test.
  data_ = data ? data : QSharedPointer<TChartData>(new TChartData);
  DataReplaced();
}

namespace {
// In 3D a series first draws a shaded copy of itself on the back wall.
void DrawWithDepth(QCPPainter *painter, const QCPAbstractPlottable *series, int depth,
                   const std::function<void()> &drawCopy, const std::function<void()> &drawFront) {
  const QRect front = series->keyAxis()->axisRect()->rect();
  if (depth > 0) {
    painter->save();
    // The clip is set before the translation and so is given in unshifted pixels; the other way
    // round it would move by the depth twice.
    painter->setClipRect(front.translated(depth, -depth));
    painter->translate(depth, -depth);
    drawCopy();
    painter->restore();
    // In 3D the series' own clip spans both planes, so the front drawing has to be held to the
    // front rectangle.
    painter->setClipRect(front);
  }
  drawFront();
}

// QCustomPlot clips a plottable to its clipRect() before draw(), so that must take in the copy. A
// rectangle of 100 by 50 at (0, 20) with depth 15 becomes 115 by 65 at (0, 5).
QRect ClipWithDepth(QRect rect, int depth) {
  return depth > 0 ? rect.united(rect.translated(depth, -depth)) : rect;
}

// Distance in pixels from p to the segment a-b.
double SegmentDistance(const QPointF &p, const QPointF &a, const QPointF &b) {
  const QPointF ab = b - a;
  const double len2 = QPointF::dotProduct(ab, ab);
  // t is the place of the nearest point along a-b, 0 at a and 1 at b; a segment of no length uses
  // a. For a (0, 0), b (10, 0) and p (13, 4), t is limited from 1.3 to 1 and the distance is 5.
  double t = len2 > 0 ? QPointF::dotProduct(p - a, ab) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const QPointF d = p - (a + t * ab);
  return std::hypot(d.x(), d.y());
}

// The data indexes whose keys lie within a few pixels of x (one more either way).
std::pair<int, int> IndexesNear(const QCPGraphDataContainer &data, const QCPAxis *keyAxis, double x,
                                double pixels) {
  double k1 = keyAxis->pixelToCoord(x - pixels), k2 = keyAxis->pixelToCoord(x + pixels);
  if (k1 > k2) std::swap(k1, k2);
  // The extra point on each side matters when a long segment crosses the window with both ends
  // outside it. Keys 0, 10, 20, 30 and a window of 12 to 14 give begin 1 and end 3, the end being
  // exclusive.
  const int begin = int(data.findBegin(k1, true) - data.constBegin());
  const int end = int(data.findEnd(k2, true) - data.constBegin());
  return {begin, end};
}

constexpr double HitPixels = 3;

// A marker outline that draws nothing (a missing pen would fall back to the line's).
const QPen NoOutline(QColor(0, 0, 0, 0), 0);
} // namespace

TLineSeries::TLineSeries(TChart *chart) : QCPGraph(chart->xAxis, chart->yAxis), TChartSeries(chart) {
  setLineStyle(lsLine);
  setAdaptiveSampling(true);
  SetSeriesColor(Qt::red);
  SetLineWidth(1);
  DataReplaced();
}

// The graph keeps the shared pointer, so points added later need no new hand-over.
void TLineSeries::DataReplaced() { setData(data_->Container()); }

void TLineSeries::SetSeriesColor(const QColor &color) {
  color_ = color;
  QPen p = pen();
  p.setColor(color);
  setPen(p);
}

void TLineSeries::SetLineWidth(int width) {
  QPen p = pen();
  // In Qt a pen of width 0 still draws a line one pixel wide.
  p.setWidth(std::max(0, width));
  setPen(p);
}

void TLineSeries::SetPointer(bool visible, int size, const QColor &fill) {
  setScatterStyle(visible ? QCPScatterStyle(QCPScatterStyle::ssSquare, NoOutline, fill, size)
                          : QCPScatterStyle(QCPScatterStyle::ssNone));
}

QString FormatValuePattern(double value, const QString &format) {
  const qsizetype point = format.indexOf('.');
  const QString fraction = point < 0 ? QString() : format.mid(point + 1);
  // Zeros are decimals that stay, # marks decimals that may go: "0.0#" has least 1 and most 2, so
  // 2.5 is first written 2.50 and then cut to 2.5, while 2 ends as 2.0.
  const int least = int(fraction.count('0'));
  const int most = least + int(fraction.count('#'));
  QLocale locale;
  locale.setNumberOptions(format.left(point < 0 ? format.size() : point).contains(',')
                              ? QLocale::DefaultNumberOptions
                              : QLocale::OmitGroupSeparator);
  // With two decimals the limit is 0.005, so -0.004 is written as a plain zero.
  if (std::fabs(value) < 0.5 * std::pow(10.0, -most)) value = 0; // no "-0"
  QString text = locale.toString(value, 'f', most);
  // Optional decimals that are zero are left out, with the separator when none is left.
  const QString separator = locale.decimalPoint();
  const qsizetype sep = text.lastIndexOf(separator);
  // Without a separator the zeros belong to the whole number, as in 100, and must stay.
  if (sep >= 0) {
    qsizetype keep = text.size();
    while (keep > sep + separator.size() + least && text.at(keep - 1) == u'0') --keep;
    // With "0.##", 3.00 loses both zeros and then the separator, giving 3.
    if (keep == sep + separator.size()) keep = sep;
    text.truncate(keep);
  }
  return text;
}

void TLineSeries::SetMarksVisible(bool visible) {
  marksVisible_ = visible;
  chart_->Repaint();
}

void TLineSeries::SetMarksFormat(const QString &format) {
  marksFormat_ = format;
  chart_->Repaint();
}

QString TLineSeries::MarkText(int index) const {
  if (index < 0 || index >= data_->Count()) return {};
  return FormatValuePattern(data_->At(index).value, marksFormat_);
}

namespace {
constexpr double kMarkGap = 8;     // pixels from the point to the mark's lower edge
constexpr double kMarkPadding = 2; // pixels around the text inside its frame
} // namespace

QRectF TLineSeries::MarkRect(int index) const {
  if (!marksVisible_ || index < 0 || index >= data_->Count()) return {};
  const QCPGraphData &d = data_->At(index);
  const QPointF point(keyAxis()->coordToPixel(d.key), valueAxis()->coordToPixel(d.value));
  const QFontMetricsF metrics(chart_->font());
  const QSizeF size(metrics.horizontalAdvance(MarkText(index)) + 2 * kMarkPadding,
                    metrics.height() + 2 * kMarkPadding);
  // A text of 30 by 14 makes a box of 34 by 18, which for a point at (100, 200) spans x 83 to 117
  // and y 174 to 192.
  return QRectF(QPointF(point.x() - size.width() / 2, point.y() - kMarkGap - size.height()), size);
}

// Drawn over the whole chart, so that the mark of the highest point shows above the
// plotting area.
void TLineSeries::DrawMarks(QCPPainter *painter) const {
  const QCPRange keys = keyAxis()->range();
  painter->save();
  painter->setClipRect(chart_->viewport());
  painter->setFont(chart_->font());
  for (int i = 0; i < data_->Count(); ++i) {
    const QCPGraphData &d = data_->At(i);
    // The clip now covers the whole chart, so points outside either range must be skipped here or
    // their marks would land outside the plot.
    if (!keys.contains(d.key) || !valueAxis()->range().contains(d.value)) continue;
    const QRectF frame = MarkRect(i);
    const QPointF point(keyAxis()->coordToPixel(d.key), valueAxis()->coordToPixel(d.value));
    painter->setPen(QPen(Qt::gray, 0));
    painter->drawLine(point, QPointF(point.x(), frame.bottom()));
    painter->setPen(QPen(Qt::black, 0));
    painter->setBrush(QColor(0xFF, 0xFF, 0xE1)); // the light yellow of a hint
    painter->drawRect(frame);
    painter->drawText(frame, Qt::AlignCenter, MarkText(i));
  }
  painter->restore();
}

void TLineSeries::Assign(const TChartSeries &source) {
  TChartSeries::Assign(source);
  // Markers and marks are taken over only from another line series; other sources give just the
  // common settings.
  if (const auto *line = dynamic_cast<const TLineSeries *>(&source)) {
    setScatterStyle(line->scatterStyle());
    marksVisible_ = line->marksVisible_;
    marksFormat_ = line->marksFormat_;
  }
}

void TLineSeries::draw(QCPPainter *painter) {
  const auto copy = [&] {
    // QCPGraph::draw reads the pen and marker style from the object, so they are swapped for the
    // copy and put back before the front is drawn. The copy carries no markers.
    const QPen frontPen = pen();
    const QCPScatterStyle frontScatter = scatterStyle();
    QPen shaded = frontPen;
    shaded.setColor(Shaded(frontPen.color()));
    setPen(shaded);
    setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
    QCPGraph::draw(painter);
    setPen(frontPen);
    setScatterStyle(frontScatter);
  };
  const auto front = [&] { QCPGraph::draw(painter); };
  DrawWithDepth(painter, this, chart_->Depth(), copy, front);
  if (marksVisible_) DrawMarks(painter);
}

QRect TLineSeries::clipRect() const { return ClipWithDepth(QCPGraph::clipRect(), chart_->Depth()); }

int TLineSeries::Clicked(const QPoint &pos) const {
  if (!visible() || data_->IsEmpty() || !keyAxis() || !valueAxis()) return -1;
  const QCPGraphDataContainer &data = *data_->Container();
  const auto [begin, end] = IndexesNear(data, keyAxis(), pos.x(), HitPixels);
  int best = -1;
  // Starts at the largest distance allowed and shrinks with every better hit, so a farther
  // candidate cannot replace a nearer one.
  double bestDistance = HitPixels;
  QPointF previous;
  for (int i = begin; i < end; ++i) {
    const QCPGraphData &d = *(data.constBegin() + i);
    const QPointF p(keyAxis()->coordToPixel(d.key), valueAxis()->coordToPixel(d.value));
    const double onPoint = std::hypot(p.x() - pos.x(), p.y() - pos.y());
    if (onPoint <= bestDistance) {
      best = i;
      bestDistance = onPoint;
    }
    // A hit on a segment names its end nearer the cursor.
    if (i > begin && SegmentDistance(pos, previous, p) <= bestDistance) {
      // With ends at x 0 and 10, a cursor on the line at x 7 names the later one.
      const bool nearerEnd = std::fabs(p.x() - pos.x()) <= std::fabs(previous.x() - pos.x());
      best = nearerEnd ? i : i - 1;
      bestDistance = SegmentDistance(pos, previous, p);
    }
    previous = p;
  }
  return best;
}

TAreaSeries::TAreaSeries(TChart *chart) : QCPGraph(chart->xAxis, chart->yAxis), TChartSeries(chart) {
  setLineStyle(lsLine);
  setAdaptiveSampling(true);
  SetSeriesColor(Qt::yellow);
  SetLineWidth(1);
  DataReplaced();
}

void TAreaSeries::DataReplaced() { setData(data_->Container()); }

void TAreaSeries::SetSeriesColor(const QColor &color) {
  color_ = color;
  QPen p = pen();
  p.setColor(color);
  setPen(p);
  // The area takes the line's colour too, so a different area colour has to be set after this
  // call.
  SetAreaColor(color);
}

void TAreaSeries::SetAreaColor(const QColor &color) { setBrush(QBrush(color)); }

void TAreaSeries::SetLineWidth(int width) {
  QPen p = pen();
  p.setWidth(std::max(0, width));
  setPen(p);
}

void TAreaSeries::SetPointer(bool visible, int size, const QColor &fill) {
  setScatterStyle(visible ? QCPScatterStyle(QCPScatterStyle::ssSquare, NoOutline, fill, size)
                          : QCPScatterStyle(QCPScatterStyle::ssNone));
}

void TAreaSeries::SetAreaLines(bool visible, const QColor &color) {
  areaLines_ = visible;
  areaLinesColor_ = color;
}

void TAreaSeries::Assign(const TChartSeries &source) {
  TChartSeries::Assign(source);
  if (const auto *area = dynamic_cast<const TAreaSeries *>(&source)) {
    setScatterStyle(area->scatterStyle());
    SetAreaLines(area->areaLines_, area->areaLinesColor_);
  }
}

void TAreaSeries::drawFill(QCPPainter *painter, QVector<QPointF> *lines) const {
  // QCPGraph::draw calls this with the brush already on the painter and the line's points in
  // pixels.
  if (lines->size() < 2 || painter->brush().style() == Qt::NoBrush) return;
  // The area reaches down to the bottom of the value axis, wherever zero lies.
  const double base = valueAxis()->coordToPixel(valueAxis()->range().lower);
  applyFillAntialiasingHint(painter);
  // Dense data comes as several points per pixel column, and the area of a column
  // is what lies under its highest point. The area is filled piece by piece: a bar
  // per column, a four-cornered piece between points further apart. (The painter
  // takes a second and more to fill the same area as one polygon.)
  QVector<QPointF> tops;
  tops.reserve(lines->size());
  for (const QPointF &p : *lines) {
    // Points whose x has the same whole part share a column: (10.2, 50) and (10.7, 40) merge into
    // (10.2, 40), since a smaller y is higher on the screen.
    if (!tops.isEmpty() && std::floor(tops.last().x()) == std::floor(p.x())) {
      if (p.y() < tops.last().y()) tops.last().setY(p.y());
    } else {
      tops.append(p);
    }
  }
  const QColor fill = painter->brush().color();
  for (int i = 0; i < tops.size(); ++i) {
    const QPointF &a = tops[i];
    // The last point has no neighbour to its right and gets a single column, as do points in dense
    // stretches.
    if (i + 1 < tops.size() && tops[i + 1].x() - a.x() > 1) {
      const QPointF &b = tops[i + 1];
      const QPointF piece[4] = {a, b, QPointF(b.x(), base), QPointF(a.x(), base)};
      painter->drawConvexPolygon(piece, 4);
    } else if (a.y() < base) {
      // Reached only for points above the base line; the others would give no height or a negative
      // one.
      painter->fillRect(QRectF(std::floor(a.x()), a.y(), 1, base - a.y()), fill);
    }
  }
  if (areaLines_) {
    QVector<QLineF> verticals;
    verticals.reserve(lines->size());
    for (const QPointF &p : *lines) verticals.append(QLineF(p.x(), p.y(), p.x(), base));
    painter->setPen(QPen(areaLinesColor_, 0));
    painter->drawLines(verticals);
  }
}

void TAreaSeries::draw(QCPPainter *painter) {
  const auto copy = [&] {
    const QPen frontPen = pen();
    const QBrush frontBrush = brush();
    const QCPScatterStyle frontScatter = scatterStyle();
    // drawFill reads this colour from the object, so it is swapped along with pen, brush and
    // markers and restored below.
    const QColor frontLines = areaLinesColor_;
    QPen shadedPen = frontPen;
    shadedPen.setColor(Shaded(frontPen.color()));
    setPen(shadedPen);
    setBrush(Shaded(frontBrush.color()));
    setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
    areaLinesColor_ = Shaded(frontLines);
    QCPGraph::draw(painter);
    setPen(frontPen);
    setBrush(frontBrush);
    setScatterStyle(frontScatter);
    areaLinesColor_ = frontLines;
  };
  const auto front = [&] { QCPGraph::draw(painter); };
  DrawWithDepth(painter, this, chart_->Depth(), copy, front);
}

QRect TAreaSeries::clipRect() const { return ClipWithDepth(QCPGraph::clipRect(), chart_->Depth()); }

int TAreaSeries::Clicked(const QPoint &pos) const {
  if (!visible() || data_->IsEmpty() || !keyAxis() || !valueAxis()) return -1;
  const QCPGraphDataContainer &data = *data_->Container();
  const QCPAxis *kx = keyAxis();
  const QCPAxis *vy = valueAxis();
  const double base = vy->coordToPixel(vy->range().lower);
  const auto [begin, end] = IndexesNear(data, kx, pos.x(), HitPixels);
  const auto pixel = [&](int i) {
    const QCPGraphData &d = *(data.constBegin() + i);
    return QPointF(kx->coordToPixel(d.key), vy->coordToPixel(d.value));
  };
  for (int i = begin; i < end; ++i) {
    const QPointF a = pixel(i);
    if (std::fabs(a.x() - pos.x()) <= HitPixels && std::fabs(a.y() - pos.y()) <= HitPixels) return i;
    if (i + 1 >= end) break;
    const QPointF b = pixel(i + 1);
    if (pos.x() < a.x() || pos.x() > b.x()) continue;
    // Inside the area below the segment a-b: the nearer of its two points.
    const double t = b.x() > a.x() ? (pos.x() - a.x()) / (b.x() - a.x()) : 0;
    // Height of the edge at the cursor: for a (0, 100), b (10, 50) and x 4, t is 0.4 and top 80,
    // so y 90 lies in the area and names a; at x 6 it would name b.
    const double top = a.y() + t * (b.y() - a.y());
    if (pos.y() >= top - HitPixels && pos.y() <= base) return t <= 0.5 ? i : i + 1;
  }
  return -1;
}

TBarSeries::TBarSeries(TChart *chart)
    : QCPAbstractPlottable1D<QCPGraphData>(chart->xAxis, chart->yAxis), TChartSeries(chart) {
  SetSeriesColor(Qt::green);
  DataReplaced();
}

void TBarSeries::DataReplaced() { mDataContainer = data_->Container(); }

void TBarSeries::SetSeriesColor(const QColor &color) {
  color_ = color;
  SetBarColor(color, color);
}

void TBarSeries::SetBarColor(const QColor &fill, const QColor &outline) {
  setBrush(QBrush(fill));
  setPen(QPen(outline, 0));
}

// Serves QCustomPlot's own rescaling; the chart's automatic axes go by TChart::ActiveExtent
// instead.
QCPRange TBarSeries::getKeyRange(bool &foundRange, QCP::SignDomain inSignDomain) const {
  return mDataContainer->keyRange(foundRange, inSignDomain);
}

QCPRange TBarSeries::getValueRange(bool &foundRange, QCP::SignDomain inSignDomain,
                                   const QCPRange &inKeyRange) const {
  return mDataContainer->valueRange(foundRange, inSignDomain, inKeyRange);
}

// The bars of the points within the key range. A bar is 70 % of the space each
// point has; when that is under two pixels, every pixel column holds one bar of
// its highest point.
QVector<TBarSeries::Bar> TBarSeries::VisibleBars(double fromX, double toX) const {
  QVector<Bar> bars;
  const QCPAxis *kx = keyAxis();
  const QCPAxis *vy = valueAxis();
  if (!kx || !vy || mDataContainer->isEmpty()) return bars;
  const QCPRange range = kx->range();
  const auto first = mDataContainer->findBegin(range.lower, false);
  const auto last = mDataContainer->findEnd(range.upper, false);
  // Counts all points in the visible range, not just those asked for, so that Clicked with a
  // single x gets the same bar widths as draw().
  const int n = int(last - first);
  if (n <= 0 || range.size() <= 0) return bars;
  const QRect rect = kx->axisRect()->rect();
  const double scale = rect.width() / range.size();
  // 50 points across 500 pixels give bars 7 pixels wide; 500 points give 0.7 and lead to the
  // column form.
  const double barWidth = 0.7 * rect.width() / n;
  const int base = int(first - mDataContainer->constBegin());
  // Only the points whose bars reach into the pixel range asked for, columns whole.
  const double margin = std::max(barWidth, 1.0) + 1;
  // The margin takes in bars that only reach into the range asked for, and complete columns; with
  // part of a column, its highest point could differ from the drawn one.
  const auto from = std::max(first, mDataContainer->findBegin(range.lower + (fromX - rect.left() - margin) / scale, false));
  const auto to = std::min(last, mDataContainer->findEnd(range.lower + (toX - rect.left() + margin) / scale, false));
  if (from >= to) return bars;
  if (barWidth >= 2) {
    bars.reserve(int(to - from));
    for (auto it = from; it != to; ++it) {
      const double x = rect.left() + (it->key - range.lower) * scale;
      bars.append({x - barWidth / 2, x + barWidth / 2, vy->coordToPixel(it->value), base + int(it - first)});
    }
    return bars;
  }
  bars.reserve(std::min(int(to - from), rect.width() + 1));
  double highest = 0;
  int column = std::numeric_limits<int>::min();
  for (auto it = from; it != to; ++it) {
    const int x = int(std::floor(rect.left() + (it->key - range.lower) * scale));
    if (x != column) {
      // A column's highest value is known only when the next column starts, so top is filled in
      // late, and for the last column after the loop.
      if (!bars.isEmpty()) bars.last().top = vy->coordToPixel(highest);
      column = x;
      highest = it->value;
      bars.append({double(x), double(x + 1), 0, base + int(it - first)});
    } else if (it->value > highest) {
      // Only a greater value replaces the index: 3, 7, 7, 5 in one column keeps the second point.
      highest = it->value;
      bars.last().index = base + int(it - first);
    }
  }
  bars.last().top = vy->coordToPixel(highest);
  return bars;
}

void TBarSeries::DrawBars(QCPPainter *painter, const QVector<Bar> &bars, double base, const QColor &fill,
                          const QColor &outline) const {
  const double top = keyAxis()->axisRect()->rect().top() - 1;
  painter->setAntialiasing(false);
  QVector<QRectF> rects;
  rects.reserve(bars.size());
  for (const Bar &b : bars) {
    // A bar taller than the plot is cut one pixel above it, so that the clip hides its upper
    // outline.
    const double y = std::max(b.top, top);
    if (y >= base) continue; // a value at or below the axis minimum has no height
    rects.append(QRectF(QPointF(b.left, y), QPointF(b.right, base)));
  }
  // Column bars are one pixel wide and the others at least two, so the first bar decides for all.
  // An outline would cover the fill of a thin bar.
  const bool thin = !bars.isEmpty() && bars.first().right - bars.first().left <= 1;
  if (thin) {
    for (const QRectF &r : rects) painter->fillRect(r, fill);
  } else {
    painter->setPen(QPen(outline, 0));
    painter->setBrush(fill);
    painter->drawRects(rects);
  }
}

void TBarSeries::draw(QCPPainter *painter) {
  const QVector<Bar> bars = VisibleBars();
  if (bars.isEmpty()) return;
  const double base = valueAxis()->coordToPixel(valueAxis()->range().lower);
  const QColor fill = brush().color();
  const QColor outline = pen().color();
  DrawWithDepth(
      painter, this, chart_->Depth(),
      [&] { DrawBars(painter, bars, base, Shaded(fill), Shaded(outline)); },
      [&] { DrawBars(painter, bars, base, fill, outline); });
}

void TBarSeries::drawLegendIcon(QCPPainter *painter, const QRectF &rect) const {
  painter->fillRect(rect, brush());
}

QRect TBarSeries::clipRect() const {
  return ClipWithDepth(QCPAbstractPlottable1D<QCPGraphData>::clipRect(), chart_->Depth());
}

int TBarSeries::Clicked(const QPoint &pos) const {
  if (!visible() || data_->IsEmpty() || !keyAxis() || !valueAxis()) return -1;
  const double base = valueAxis()->coordToPixel(valueAxis()->range().lower);
  if (pos.y() > base) return -1;
  // The bars of the columns near the cursor; the bar under it, if any.
  const QCPAxis *kx = keyAxis();
  const QRect rect = kx->axisRect()->rect();
  if (!rect.contains(pos)) return -1;
  // Bars come from left to right, so the search ends at the first one that starts beyond the
  // cursor. A click in the gap between two bars finds nothing.
  for (const Bar &b : VisibleBars(pos.x(), pos.x())) {
    if (b.right <= pos.x()) continue;
    if (b.left > pos.x()) break;
    // Rounding down also counts the pixel row that the top of the bar covers only in part.
    if (pos.y() >= std::floor(b.top)) return b.index;
  }
  return -1;
}
