#pragma once
// The chart component the programs draw with: a chart with a time axis (or a second
// value axis) along the bottom and a value axis (ChartAxis.h), series that share one set of points (ChartSeries.h), rectangle
// and percentage zoom with undo, the zoom, undo-zoom and scroll events, the point
// under the mouse, background gradients, a simple 3D depth and copying the chart into
// another painter. Drawing is done by QCustomPlot; this layer only adds what the
// programs expect of a chart.

#include "platform/chart/ChartAxis.h"
#include "platform/chart/ChartSeries.h"

#include <qcustomplot.h>

#include <QSharedPointer>
#include <functional>
#include <memory>
#include <optional>

enum class TGradientDirection { BottomTop, LeftRight, FromCenter };

struct TChartGradient {
  bool Visible = false;
  QColor StartColor = Qt::white;
  QColor EndColor = Qt::blue;
  TGradientDirection Direction = TGradientDirection::BottomTop;
};

class TChartWalls;

// What the bottom axis shows: date and time (keys from DateTimeToChartKey), or plain
// values such as a current.
enum class TKeyAxisKind { DateTime, Value };

class TChart : public QCustomPlot {
  Q_OBJECT
public:
  explicit TChart(QWidget *parent = nullptr, TKeyAxisKind keys = TKeyAxisKind::DateTime);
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
  int Depth() const { return view3D_ ? DepthPixels : 0; }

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

  // Draws the whole chart into another painter as vectors, laid out anew at the
  // target's own size in the painter's pixels, so that nothing is stretched. Its text
  // keeps its point size on a device of a screen's resolution (the report's printers
  // are set to it); the screen layout comes back on the next paint.
  void RenderTo(QPainter &painter, const QRectF &target);

  // Takes every setting of another chart (title, foot, background, frame, 3D, margins,
  // both axes with their ranges and automatic flags) and, series by series in their
  // order, the look, the active state and the points (shared) of its series.
  void Assign(const TChart &source);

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
  static constexpr int DepthPixels = 15;
  struct SavedScale {
    double minimum, maximum;
    bool automatic;
  };
  void RectAccepted(const QRect &rect, QMouseEvent *event);
  void SaveScales();
  void ApplyBackground();
  void ApplyMargins();
  void BeforeReplot();
  void FitTickCounts();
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
