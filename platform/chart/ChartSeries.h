#pragma once
// The series of the chart component: one set of points shared by every series that
// shows it, and the line, area and bar series drawn from it.

#include <qcustomplot.h>

#include <QSharedPointer>
#include <limits>

class TChart;

// The points of a chart, held once and shared by every series that shows them.
// Keeps the extent of the keys and values so that ranges cost nothing to read.
class TChartData {
public:
  TChartData();

  // Takes the points; sorts them by key (stable) when they come unsorted.
  void Assign(QVector<QCPGraphData> points);
  void Clear();
  // Appends in key order; an older key is inserted at its place.
  void Add(double key, double value);

  int Count() const { return container_->size(); }
  bool IsEmpty() const { return container_->isEmpty(); }
  // Smallest and largest key and value; 0 for an empty set, as an empty series reports.
  double MinX() const { return IsEmpty() ? 0 : container_->constBegin()->key; }
  double MaxX() const { return IsEmpty() ? 0 : (container_->constEnd() - 1)->key; }
  double MinY() const { return IsEmpty() ? 0 : minY_; }
  double MaxY() const { return IsEmpty() ? 0 : maxY_; }

  const QCPGraphData &At(int index) const { return *(container_->constBegin() + index); }
  QSharedPointer<QCPGraphDataContainer> Container() const { return container_; }

private:
  QSharedPointer<QCPGraphDataContainer> container_;
  double minY_ = 0, maxY_ = 0;
};

// What the three series kinds have in common.
class TChartSeries {
public:
  explicit TChartSeries(TChart *chart);
  virtual ~TChartSeries();

  virtual QCPAbstractPlottable *Plottable() = 0;
  const QCPAbstractPlottable *Plottable() const { return const_cast<TChartSeries *>(this)->Plottable(); }

  bool Active() const { return Plottable()->visible(); }
  void SetActive(bool active);

  QColor SeriesColor() const { return color_; }
  virtual void SetSeriesColor(const QColor &color) = 0;

  // The points; series may share one set.
  void SetData(QSharedPointer<TChartData> data);
  const TChartData &Data() const { return *data_; }
  QSharedPointer<TChartData> SharedData() const { return data_; }
  int Count() const { return data_->Count(); }

  // Index of the point the mouse position hits, or -1.
  virtual int Clicked(const QPoint &pos) const = 0;

  // Takes the look and the active state of a series of the same kind, and shows its
  // points (shared, not copied).
  virtual void Assign(const TChartSeries &source);

protected:
  virtual void DataReplaced() = 0;
  TChart *chart_;
  QSharedPointer<TChartData> data_;
  QColor color_;
};

// A line through the points, with optional square point markers.
class TLineSeries : public QCPGraph, public TChartSeries {
  Q_OBJECT
public:
  explicit TLineSeries(TChart *chart);
  QCPAbstractPlottable *Plottable() override { return this; }
  void SetSeriesColor(const QColor &color) override;
  void SetLineWidth(int width);
  int LineWidth() const { return pen().width(); }
  // Square markers of size × size pixels filled with the series colour, no outline.
  void SetPointer(bool visible, int size, const QColor &fill);
  bool PointerVisible() const { return !scatterStyle().isNone(); }
  int Clicked(const QPoint &pos) const override;
  void Assign(const TChartSeries &source) override;

  // Value marks: every point's value in a framed label above it, joined to the point
  // by a short line. The format is in the "#,##0.###" style: the digits after the
  // point give the decimals, '0' always shown and '#' only when not zero; a comma
  // turns on digit grouping. The locale's separators are used.
  void SetMarksVisible(bool visible);
  bool MarksVisible() const { return marksVisible_; }
  void SetMarksFormat(const QString &format);
  QString MarksFormat() const { return marksFormat_; }
  // The text of the mark of point index, and where it is drawn in the chart's pixels
  // (an empty rectangle while the marks are hidden or the index is out of range).
  QString MarkText(int index) const;
  QRectF MarkRect(int index) const;

protected:
  void draw(QCPPainter *painter) override;
  QRect clipRect() const override;
  void DataReplaced() override;

private:
  void DrawMarks(QCPPainter *painter) const;
  bool marksVisible_ = false;
  QString marksFormat_ = QStringLiteral("#,##0.###");
};

// A value in the "#,##0.###" style of a number format (see TLineSeries marks), with
// the locale's separators.
QString FormatValuePattern(double value, const QString &format);

// The area under the points down to the bottom of the value axis.
class TAreaSeries : public QCPGraph, public TChartSeries {
  Q_OBJECT
public:
  explicit TAreaSeries(TChart *chart);
  QCPAbstractPlottable *Plottable() override { return this; }
  void SetSeriesColor(const QColor &color) override; // also the area colour
  void SetAreaColor(const QColor &color);
  QColor AreaColor() const { return brush().color(); }
  void SetLineWidth(int width); // 0 is the thinnest line the painter draws
  int LineWidth() const { return pen().width(); }
  void SetPointer(bool visible, int size, const QColor &fill);
  bool PointerVisible() const { return !scatterStyle().isNone(); }
  // Vertical lines from every point down to the base.
  void SetAreaLines(bool visible, const QColor &color);
  bool AreaLinesVisible() const { return areaLines_; }
  QColor AreaLinesColor() const { return areaLinesColor_; }
  int Clicked(const QPoint &pos) const override;
  void Assign(const TChartSeries &source) override;

protected:
  void draw(QCPPainter *painter) override;
  void drawFill(QCPPainter *painter, QVector<QPointF> *lines) const override;
  QRect clipRect() const override;
  void DataReplaced() override;

private:
  bool areaLines_ = false;
  QColor areaLinesColor_;
};

// Bars from the bottom of the value axis up to each point. Where there are more
// points than pixel columns, each column shows one bar of its highest point.
class TBarSeries : public QCPAbstractPlottable1D<QCPGraphData>, public TChartSeries {
  Q_OBJECT
public:
  explicit TBarSeries(TChart *chart);
  QCPAbstractPlottable *Plottable() override { return this; }
  void SetSeriesColor(const QColor &color) override;
  void SetBarColor(const QColor &fill, const QColor &outline);
  QColor BarFillColor() const { return brush().color(); }
  QColor BarOutlineColor() const { return pen().color(); }
  int Clicked(const QPoint &pos) const override;

  QCPRange getKeyRange(bool &foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
  QCPRange getValueRange(bool &foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                         const QCPRange &inKeyRange = QCPRange()) const override;

protected:
  void draw(QCPPainter *painter) override;
  void drawLegendIcon(QCPPainter *painter, const QRectF &rect) const override;
  QRect clipRect() const override;
  void DataReplaced() override;

private:
  struct Bar {
    double left, right; // pixels
    double top;         // pixel of the value
    int index;          // the point the bar shows
  };
  // The bars within the key axis' range, or only those near a span of pixels.
  QVector<Bar> VisibleBars(double fromX = -std::numeric_limits<double>::infinity(),
                           double toX = std::numeric_limits<double>::infinity()) const;
  void DrawBars(QCPPainter *painter, const QVector<Bar> &bars, double base, const QColor &fill,
                const QColor &outline) const;
};
