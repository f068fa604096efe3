#include "ChartPack.h"

#include "LocaleFormat.h"

#include <QLocale>
#include <QPicture>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// 1970-01-01 counted in milliseconds from 1899-12-30.
constexpr std::int64_t kEpochMSecs = 25569 * MSecsPerDay;

// Smallest drag, in pixels each way, that counts as a zoom rectangle.
constexpr int kMinZoomPixels = 16;

// Labels of a tick vector start at the axis minimum itself, not at a rounded value,
// and no two ticks lie closer than the axis' increment.
QVector<double> TicksFromMinimum(double step, const QCPRange &range) {
  QVector<double> ticks;
  if (!(step > 0) || !std::isfinite(range.lower) || !std::isfinite(range.upper)) return ticks;
  const double count = std::floor(range.size() / step + 1e-9);
  if (count > 1000) return ticks; // a step this small for the range is never drawn
  for (int i = 0; i <= int(count); ++i) ticks.append(range.lower + i * step);
  return ticks;
}

class TValueTicker : public QCPAxisTicker {
public:
  int decimals = 1;
  bool grouping = false;
  double increment = 0;

  QString Label(double value) const {
    QLocale locale;
    locale.setNumberOptions(grouping ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0; // no "-0,0"
    return locale.toString(value, 'f', decimals);
  }

protected:
  double getTickStep(const QCPRange &range) override {
    return std::max(QCPAxisTicker::getTickStep(range), increment);
  }
  QVector<double> createTickVector(double step, const QCPRange &range) override {
    return TicksFromMinimum(step, range);
  }
  QString getTickLabel(double tick, const QLocale &, QChar, int) override { return Label(tick); }
};

class TDateTimeTicker : public QCPAxisTickerDateTime {
public:
  TDateTimeTicker() { setDateTimeSpec(Qt::UTC); }
  QString pattern = "dd.MM.yy hh:mm:ss";
  bool multiLine = false;
  double increment = 0;

  QString Label(double key) const {
    // Quote the separators so that Qt takes them literally: ':' stands for the
    // locale's time separator and '/' for its date separator.
    QString p;
    for (QChar c : pattern) {
      if (c == ':') p += "'" + LocaleTimeSeparator() + "'";
      else if (c == '/') p += "'" + LocaleDateSeparator() + "'";
      else if (c == ' ' && multiLine) p += '\n';
      else p += c;
    }
    const auto msecs = std::int64_t(std::llround(key * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc()).toString(p);
  }

protected:
  double getTickStep(const QCPRange &range) override {
    return std::max(QCPAxisTickerDateTime::getTickStep(range), increment);
  }
  QVector<double> createTickVector(double step, const QCPRange &range) override {
    return TicksFromMinimum(step, range);
  }
  QString getTickLabel(double tick, const QLocale &, QChar, int) override { return Label(tick); }
};

QColor Shaded(const QColor &color) { return color.darker(140); }

} // namespace

double DateTimeToChartKey(TDateTime value) {
  return double(DateTimeToMSecs(value) - kEpochMSecs) / 1000.0;
}

TDateTime ChartKeyToDateTime(double key) {
  return MSecsToDateTime(std::int64_t(std::llround(key * 1000.0)) + kEpochMSecs);
}

// ---------------------------------------------------------------------------------
// Points

TChartData::TChartData() : container_(new QCPGraphDataContainer) {}

void TChartData::Assign(QVector<QCPGraphData> points) {
  const auto byKey = [](const QCPGraphData &a, const QCPGraphData &b) { return a.key < b.key; };
  if (!std::is_sorted(points.begin(), points.end(), byKey))
    std::stable_sort(points.begin(), points.end(), byKey);
  minY_ = maxY_ = 0;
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
  if (container_->isEmpty()) {
    minY_ = maxY_ = value;
  } else {
    minY_ = std::min(minY_, value);
    maxY_ = std::max(maxY_, value);
  }
  container_->add(QCPGraphData(key, value));
}

// ---------------------------------------------------------------------------------
// Axes

TChartAxis::TChartAxis(TChart *chart, QCPAxis *axis, bool dateTime) : chart_(chart), axis_(axis) {
  if (dateTime) ticker_.reset(new TDateTimeTicker);
  else ticker_.reset(new TValueTicker);
  axis_->setTicker(ticker_);
  axis_->setSubTicks(false);
  Apply();
}

bool TChartAxis::SetMinimum(double value) {
  if (!std::isfinite(value) || value > maximum_) return false;
  minimum_ = value;
  Apply();
  return true;
}

bool TChartAxis::SetMaximum(double value) {
  if (!std::isfinite(value) || value < minimum_) return false;
  maximum_ = value;
  Apply();
  return true;
}

bool TChartAxis::SetMinMax(double minimum, double maximum) {
  if (!std::isfinite(minimum) || !std::isfinite(maximum) || maximum < minimum) return false;
  minimum_ = minimum;
  maximum_ = maximum;
  Apply();
  return true;
}

void TChartAxis::SetAutomatic(bool automatic) {
  automatic_ = automatic;
  if (automatic) chart_->RefreshAutomaticAxes();
}

void TChartAxis::Apply() {
  double lo = minimum_, hi = maximum_;
  // The drawing axis takes no empty range; widen it by a little either way.
  if (!(hi - lo > std::max(std::fabs(lo), std::fabs(hi)) * 1e-12)) {
    const double pad = std::max(std::fabs(lo) * 1e-9, 0.5);
    lo -= pad;
    hi += pad;
  }
  axis_->setRange(lo, hi);
}

void TChartAxis::SetValueFormat(const QString &format) {
  valueFormat_ = format;
  if (auto *t = dynamic_cast<TValueTicker *>(ticker_.data())) {
    const int point = format.indexOf('.');
    t->decimals = point < 0 ? 0 : int(format.size() - point - 1);
    t->grouping = format.contains(',');
  }
}

void TChartAxis::SetDateTimeFormat(const QString &format, bool multiLine) {
  if (auto *t = dynamic_cast<TDateTimeTicker *>(ticker_.data())) {
    t->pattern = format;
    t->multiLine = multiLine;
  }
}

void TChartAxis::SetIncrement(double increment) {
  if (auto *t = dynamic_cast<TDateTimeTicker *>(ticker_.data())) t->increment = increment;
  if (auto *t = dynamic_cast<TValueTicker *>(ticker_.data())) t->increment = increment;
}

void TChartAxis::SetScaleColor(const QColor &color) {
  axis_->setBasePen(QPen(color, 0));
  axis_->setTickPen(QPen(color, 0));
  axis_->setSubTickPen(QPen(color, 0));
  axis_->setTickLabelColor(color);
}

QColor TChartAxis::ScaleColor() const { return axis_->tickLabelColor(); }

QString TChartAxis::LabelText(double value) const {
  if (auto *t = dynamic_cast<TDateTimeTicker *>(ticker_.data())) return t->Label(value);
  if (auto *t = dynamic_cast<TValueTicker *>(ticker_.data())) return t->Label(value);
  return {};
}

// ---------------------------------------------------------------------------------
// Series

TChartSeries::TChartSeries(TChart *chart) : chart_(chart), data_(new TChartData) {
  chart_->series_.append(this);
}

TChartSeries::~TChartSeries() { chart_->series_.removeOne(this); }

void TChartSeries::SetActive(bool active) {
  Plottable()->setVisible(active);
  chart_->RefreshAutomaticAxes();
}

void TChartSeries::SetData(QSharedPointer<TChartData> data) {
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
    painter->setClipRect(front.translated(depth, -depth));
    painter->translate(depth, -depth);
    drawCopy();
    painter->restore();
    painter->setClipRect(front);
  }
  drawFront();
}

QRect ClipWithDepth(QRect rect, int depth) {
  return depth > 0 ? rect.united(rect.translated(depth, -depth)) : rect;
}

// Distance in pixels from p to the segment a-b.
double SegmentDistance(const QPointF &p, const QPointF &a, const QPointF &b) {
  const QPointF ab = b - a;
  const double len2 = QPointF::dotProduct(ab, ab);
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
  const int begin = int(data.findBegin(k1, true) - data.constBegin());
  const int end = int(data.findEnd(k2, true) - data.constBegin());
  return {begin, end};
}

constexpr double kHitPixels = 3;

// A marker outline that draws nothing (a missing pen would fall back to the line's).
const QPen kNoOutline(QColor(0, 0, 0, 0), 0);
} // namespace

TLineSeries::TLineSeries(TChart *chart) : QCPGraph(chart->xAxis, chart->yAxis), TChartSeries(chart) {
  setLineStyle(lsLine);
  setAdaptiveSampling(true);
  SetSeriesColor(Qt::red);
  SetLineWidth(1);
  DataReplaced();
}

void TLineSeries::DataReplaced() { setData(data_->Container()); }

void TLineSeries::SetSeriesColor(const QColor &color) {
  color_ = color;
  QPen p = pen();
  p.setColor(color);
  setPen(p);
}

void TLineSeries::SetLineWidth(int width) {
  QPen p = pen();
  p.setWidth(std::max(0, width));
  setPen(p);
}

void TLineSeries::SetPointer(bool visible, int size, const QColor &fill) {
  setScatterStyle(visible ? QCPScatterStyle(QCPScatterStyle::ssSquare, kNoOutline, fill, size)
                          : QCPScatterStyle(QCPScatterStyle::ssNone));
}

void TLineSeries::draw(QCPPainter *painter) {
  const auto copy = [&] {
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
}

QRect TLineSeries::clipRect() const { return ClipWithDepth(QCPGraph::clipRect(), chart_->Depth()); }

int TLineSeries::Clicked(const QPoint &pos) const {
  if (!visible() || data_->IsEmpty() || !keyAxis() || !valueAxis()) return -1;
  const QCPGraphDataContainer &data = *data_->Container();
  const auto [begin, end] = IndexesNear(data, keyAxis(), pos.x(), kHitPixels);
  int best = -1;
  double bestDistance = kHitPixels;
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
  SetAreaColor(color);
}

void TAreaSeries::SetAreaColor(const QColor &color) { setBrush(QBrush(color)); }

void TAreaSeries::SetLineWidth(int width) {
  QPen p = pen();
  p.setWidth(std::max(0, width));
  setPen(p);
}

void TAreaSeries::SetPointer(bool visible, int size, const QColor &fill) {
  setScatterStyle(visible ? QCPScatterStyle(QCPScatterStyle::ssSquare, kNoOutline, fill, size)
                          : QCPScatterStyle(QCPScatterStyle::ssNone));
}

void TAreaSeries::SetAreaLines(bool visible, const QColor &color) {
  areaLines_ = visible;
  areaLinesColor_ = color;
}

void TAreaSeries::drawFill(QCPPainter *painter, QVector<QPointF> *lines) const {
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
    if (!tops.isEmpty() && std::floor(tops.last().x()) == std::floor(p.x())) {
      if (p.y() < tops.last().y()) tops.last().setY(p.y());
    } else {
      tops.append(p);
    }
  }
  const QColor fill = painter->brush().color();
  for (int i = 0; i < tops.size(); ++i) {
    const QPointF &a = tops[i];
    if (i + 1 < tops.size() && tops[i + 1].x() - a.x() > 1) {
      const QPointF &b = tops[i + 1];
      const QPointF piece[4] = {a, b, QPointF(b.x(), base), QPointF(a.x(), base)};
      painter->drawConvexPolygon(piece, 4);
    } else if (a.y() < base) {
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
  const auto [begin, end] = IndexesNear(data, kx, pos.x(), kHitPixels);
  const auto pixel = [&](int i) {
    const QCPGraphData &d = *(data.constBegin() + i);
    return QPointF(kx->coordToPixel(d.key), vy->coordToPixel(d.value));
  };
  for (int i = begin; i < end; ++i) {
    const QPointF a = pixel(i);
    if (std::fabs(a.x() - pos.x()) <= kHitPixels && std::fabs(a.y() - pos.y()) <= kHitPixels) return i;
    if (i + 1 >= end) break;
    const QPointF b = pixel(i + 1);
    if (pos.x() < a.x() || pos.x() > b.x()) continue;
    // Inside the area below the segment a-b: the nearer of its two points.
    const double t = b.x() > a.x() ? (pos.x() - a.x()) / (b.x() - a.x()) : 0;
    const double top = a.y() + t * (b.y() - a.y());
    if (pos.y() >= top - kHitPixels && pos.y() <= base) return t <= 0.5 ? i : i + 1;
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
  const int n = int(last - first);
  if (n <= 0 || range.size() <= 0) return bars;
  const QRect rect = kx->axisRect()->rect();
  const double scale = rect.width() / range.size();
  const double barWidth = 0.7 * rect.width() / n;
  const int base = int(first - mDataContainer->constBegin());
  // Only the points whose bars reach into the pixel range asked for, columns whole.
  const double margin = std::max(barWidth, 1.0) + 1;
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
      if (!bars.isEmpty()) bars.last().top = vy->coordToPixel(highest);
      column = x;
      highest = it->value;
      bars.append({double(x), double(x + 1), 0, base + int(it - first)});
    } else if (it->value > highest) {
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
    const double y = std::max(b.top, top);
    if (y >= base) continue; // a value at or below the axis minimum has no height
    rects.append(QRectF(QPointF(b.left, y), QPointF(b.right, base)));
  }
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
  for (const Bar &b : VisibleBars(pos.x(), pos.x())) {
    if (b.right <= pos.x()) continue;
    if (b.left > pos.x()) break;
    if (pos.y() >= std::floor(b.top)) return b.index;
  }
  return -1;
}

// ---------------------------------------------------------------------------------
// Walls, grid and frame

class TChartWalls : public QCPLayerable {
public:
  explicit TChartWalls(TChart *chart) : QCPLayerable(chart, "grid"), chart_(chart) {}

protected:
  void applyDefaultAntialiasingHint(QCPPainter *painter) const override { painter->setAntialiasing(false); }
  QRect clipRect() const override { return chart_->viewport(); }

  void draw(QCPPainter *painter) override {
    const QRect front = chart_->axisRect()->rect();
    const int d = chart_->Depth();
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

TChart::TChart(QWidget *parent) : QCustomPlot(parent) {
  setMouseTracking(true);
  setInteractions(QCP::Interactions());
  setSelectionRectMode(QCP::srmCustom);
  selectionRect()->setPen(QPen(Qt::black, 0, Qt::DashLine));
  connect(selectionRect(), &QCPSelectionRect::accepted, this, &TChart::RectAccepted);
  setNotAntialiasedElements(QCP::aePlottables | QCP::aeGrid | QCP::aeAxes | QCP::aeFills |
                            QCP::aeScatters | QCP::aeZeroLine | QCP::aeOther);

  bottomAxis_ = std::make_unique<TChartAxis>(this, xAxis, true);
  leftAxis_ = std::make_unique<TChartAxis>(this, yAxis, false);
  for (QCPAxis *axis : {xAxis, yAxis}) {
    axis->grid()->setVisible(false);
    axis->grid()->setSubGridVisible(false);
  }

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
  if (!footVisible_) delete foot_;
}

void TChart::SetTitleAlignment(Qt::Alignment alignment) { title_->setTextFlags(int(alignment | Qt::AlignVCenter)); }

void TChart::SetFootVisible(bool visible) {
  if (visible == footVisible_) return;
  footVisible_ = visible;
  if (visible) {
    plotLayout()->addElement(plotLayout()->rowCount(), 0, foot_);
  } else {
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
  axisRect()->setMinimumMargins(QMargins(0, Depth(), std::max(Depth(), overhang), 0));
  Repaint();
}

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
  // As many labels as fit without crowding.
  const QRect plot = axisRect()->rect();
  xAxis->ticker()->setTickCount(std::clamp(plot.width() / 110, 2, 12));
  yAxis->ticker()->setTickCount(std::clamp(plot.height() / 40, 2, 12));
}

void TChart::SaveScales() {
  if (zoomed_) return;
  savedBottom_ = {bottomAxis_->Minimum(), bottomAxis_->Maximum(), bottomAxis_->Automatic()};
  savedLeft_ = {leftAxis_->Minimum(), leftAxis_->Maximum(), leftAxis_->Automatic()};
}

void TChart::ZoomRect(const QRect &pixels) {
  const QRect r = pixels.normalized();
  const double x1 = xAxis->pixelToCoord(r.left()), x2 = xAxis->pixelToCoord(r.right());
  const double y1 = yAxis->pixelToCoord(r.bottom()), y2 = yAxis->pixelToCoord(r.top());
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
    RefreshAutomaticAxes();
    Repaint();
  }
  emit undoZoomed();
}

void TChart::Pan(const QPoint &pixels) {
  if (pixels.isNull()) return;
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
  if (to.x() < from.x() - kMinZoomPixels || to.y() < from.y() - kMinZoomPixels) {
    UndoZoom();
  } else if (to.x() - from.x() >= kMinZoomPixels && to.y() - from.y() >= kMinZoomPixels) {
    ZoomRect(QRect(from, to));
  }
}

void TChart::mousePressEvent(QMouseEvent *event) {
  if (allowPanning_ && event->button() == Qt::RightButton) panFrom_ = event->pos();
  setSelectionRectMode(allowZoom_ && event->button() == Qt::LeftButton ? QCP::srmCustom : QCP::srmNone);
  QCustomPlot::mousePressEvent(event);
}

void TChart::mouseMoveEvent(QMouseEvent *event) {
  if (panFrom_) {
    Pan(event->pos() - *panFrom_);
    panFrom_ = event->pos();
  }
  QCustomPlot::mouseMoveEvent(event);
}

void TChart::mouseReleaseEvent(QMouseEvent *event) {
  panFrom_.reset();
  QCustomPlot::mouseReleaseEvent(event);
}

void TChart::RenderTo(QPainter &painter, const QRectF &target, const QFont *font) {
  const int w = std::max(1, width()), h = std::max(1, height());
  const QFont titleFont = title_->font(), xTitle = xAxis->labelFont(), xLabels = xAxis->tickLabelFont(),
              yLabels = yAxis->tickLabelFont();
  if (font) {
    title_->setFont(*font);
    xAxis->setLabelFont(*font);
    xAxis->setTickLabelFont(*font);
    yAxis->setTickLabelFont(*font);
  }
  QPicture picture;
  {
    QCPPainter p(&picture);
    toPainter(&p, w, h);
  }
  if (font) {
    title_->setFont(titleFont);
    xAxis->setLabelFont(xTitle);
    xAxis->setTickLabelFont(xLabels);
    yAxis->setTickLabelFont(yLabels);
  }
  painter.save();
  painter.translate(target.topLeft());
  painter.scale(target.width() / w, target.height() / h);
  painter.drawPicture(0, 0, picture);
  painter.restore();
  Repaint(); // the screen layout comes back on the next paint
}
