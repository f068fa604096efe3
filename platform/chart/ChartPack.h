#pragma once
// The chart component the viewer draws with: a chart with a time axis and a value
// axis, series that share one set of points (line, bars, area), axis ranges that
// refuse a maximum below the minimum, rectangle and percentage zoom with undo, the
// zoom, undo-zoom and scroll events, the point under the mouse, label formats,
// background gradients, a simple 3D depth and copying the chart into another painter.
// Drawing is done by QCustomPlot; this layer only adds what the viewer expects.

#include "DateTime.h"

#include <qcustomplot.h>

#include <QSharedPointer>
#include <functional>
#include <limits>
#include <optional>

// Chart keys on date-time axes: seconds since 1970-01-01 00:00 of the clock reading
// itself, with no time zone applied, so that device clock times plot as they read.
double DateTimeToChartKey(TDateTime value);
TDateTime ChartKeyToDateTime(double key);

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

enum class TGradientDirection { BottomTop, LeftRight, FromCenter };

struct TChartGradient {
  bool Visible = false;
  QColor StartColor = Qt::white;
  QColor EndColor = Qt::blue;
  TGradientDirection Direction = TGradientDirection::BottomTop;
};

class TChart;

// One axis of a chart. A range whose maximum lies below its minimum is refused (the
// call returns false and the axis keeps its range). An automatic axis follows the
// data of the active series.
class TChartAxis {
public:
  TChartAxis(TChart *chart, QCPAxis *axis, bool dateTime);

  double Minimum() const { return minimum_; }
  double Maximum() const { return maximum_; }
  bool SetMinimum(double value);
  bool SetMaximum(double value);
  bool SetMinMax(double minimum, double maximum);

  bool Automatic() const { return automatic_; }
  void SetAutomatic(bool automatic);

  // Number format of a value axis in the "#,##0.00" style: the digits after the point
  // give the decimals, a comma turns on digit grouping.
  void SetValueFormat(const QString &format);
  QString ValueFormat() const { return valueFormat_; }
  // Date-time labels of a time axis with Qt pattern letters; a blank in the pattern
  // breaks the label into lines when multiLine is set.
  void SetDateTimeFormat(const QString &format, bool multiLine);
  // The smallest step between two labels, in axis units.
  void SetIncrement(double increment);

  void SetGridVisible(bool visible) { gridVisible_ = visible; }
  bool GridVisible() const { return gridVisible_; }
  void SetGridColor(const QColor &color) { gridColor_ = color; }
  QColor GridColor() const { return gridColor_; }
  // Colour of the labels, the axis line, the ticks and the minor ticks.
  void SetScaleColor(const QColor &color);
  QColor ScaleColor() const;
  // The axis' own title.
  void SetTitle(const QString &text) { axis_->setLabel(text); }
  void SetTitleColor(const QColor &color) { axis_->setLabelColor(color); }
  QColor TitleColor() const { return axis_->labelColor(); }
  void SetLabelFont(const QFont &font) { axis_->setTickLabelFont(font); }
  void SetTitleFont(const QFont &font) { axis_->setLabelFont(font); }

  QCPAxis *Axis() const { return axis_; }
  // The label text of a value as this axis shows it.
  QString LabelText(double value) const;

private:
  friend class TChart;
  void Apply(); // hands the range to the drawing axis
  TChart *chart_;
  QCPAxis *axis_;
  double minimum_ = 0, maximum_ = 1;
  bool automatic_ = true;
  bool gridVisible_ = true;
  QColor gridColor_ = Qt::gray;
  QString valueFormat_;
  QSharedPointer<QCPAxisTicker> ticker_;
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

protected:
  void draw(QCPPainter *painter) override;
  QRect clipRect() const override;
  void DataReplaced() override;
};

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

class TChartWalls;

class TChart : public QCustomPlot {
  Q_OBJECT
public:
  explicit TChart(QWidget *parent = nullptr);
  ~TChart() override;

  TChartAxis &BottomAxis() { return *bottomAxis_; }
  TChartAxis &LeftAxis() { return *leftAxis_; }
  const TChartAxis &BottomAxis() const { return *bottomAxis_; }
  const TChartAxis &LeftAxis() const { return *leftAxis_; }

  QCPTextElement *Title() const { return title_; }
  void SetTitleAlignment(Qt::Alignment alignment);
  QCPTextElement *Foot() const { return foot_; }
  void SetFootVisible(bool visible);
  bool FootVisible() const { return footVisible_; }

  // Background of the whole chart: a colour, or the gradient when it is visible.
  void SetBackColor(const QColor &color);
  QColor BackColor() const { return backColor_; }
  void SetGradient(const TChartGradient &gradient);
  const TChartGradient &Gradient() const { return gradient_; }

  // The frame around the plotting area (and the walls in 3D).
  void SetFrameVisible(bool visible);
  bool FrameVisible() const { return frameVisible_; }
  void SetFrameColor(const QColor &color);
  QColor FrameColor() const { return frameColor_; }

  // Pseudo-3D: the back wall, the grid and a copy of every series lie Depth() pixels
  // up and to the right of the axes, joined to them by a floor and a left wall.
  void SetView3D(bool view3D);
  bool View3D() const { return view3D_; }
  int Depth() const { return view3D_ ? kDepth : 0; }

  // Space in pixels between the plotting area (with its labels) and the chart's edge.
  void SetChartMargins(const QMargins &margins);

  // Zoom. A rectangle dragged right and down with the left button zooms into it; one
  // dragged left or up undoes the zoom.
  void SetAllowZoom(bool allow) { allowZoom_ = allow; }
  void SetAllowPanning(bool allow) { allowPanning_ = allow; }
  bool IsZoomed() const { return zoomed_; }
  void ZoomRect(const QRect &pixels);
  // Zooms both axes about the middle of the view: 105 shows 90 % of the span, 95 shows 110 %.
  void ZoomPercent(double percent);
  void UndoZoom();
  // Moves both axes by a distance in pixels, as panning with the mouse does.
  void Pan(const QPoint &pixels);

  // Recomputes the ranges of the automatic axes from the active series.
  void RefreshAutomaticAxes();
  // Asks for a repaint on the next pass of the event loop; many requests make one.
  void Repaint() { replot(rpQueuedReplot); }

  // Draws the whole chart into another painter, scaled into target, as vectors. A
  // font, when given, is used for this copy's title, time-axis title and labels.
  void RenderTo(QPainter &painter, const QRectF &target, const QFont *font = nullptr);

  QList<TChartSeries *> Series() const { return series_; }

signals:
  void zoomed();
  void undoZoomed();
  void scrolled();

protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  friend class TChartSeries;
  friend class TChartAxis;
  static constexpr int kDepth = 15;
  struct SavedScale {
    double minimum, maximum;
    bool automatic;
  };
  void RectAccepted(const QRect &rect, QMouseEvent *event);
  void SaveScales();
  void ApplyBackground();
  void ApplyMargins();
  void BeforeReplot();
  bool ActiveExtent(bool keys, double &smallest, double &largest) const;

  std::unique_ptr<TChartAxis> bottomAxis_, leftAxis_;
  QCPTextElement *title_ = nullptr;
  QCPTextElement *foot_ = nullptr;
  bool footVisible_ = false;
  TChartWalls *walls_ = nullptr;
  QList<TChartSeries *> series_;
  QColor backColor_ = Qt::white;
  TChartGradient gradient_;
  bool frameVisible_ = true;
  QColor frameColor_ = Qt::gray;
  bool view3D_ = false;
  QMargins margins_;
  bool allowZoom_ = true;
  bool allowPanning_ = false;
  bool zoomed_ = false;
  SavedScale savedBottom_{}, savedLeft_{};
  std::optional<QPoint> panFrom_;
};
