#pragma once
// The axes of the chart component: a time axis and a value axis, with ranges that
// refuse a maximum below the minimum, automatic ranges, label formats and the grid.

#include "platform/core/DateTime.h"

#include <qcustomplot.h>

#include <QSharedPointer>

// Chart keys on date-time axes: seconds since 1970-01-01 00:00 of the clock reading
// itself, with no time zone applied, so that device clock times plot as they read.
double DateTimeToChartKey(TDateTime value);
TDateTime ChartKeyToDateTime(double key);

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
  QFont LabelFont() const { return axis_->tickLabelFont(); }
  void SetTitleFont(const QFont &font) { axis_->setLabelFont(font); }
  QFont TitleFont() const { return axis_->labelFont(); }

  // Takes every setting of another axis of the same kind: range, automatic flag,
  // label format and step, grid, colours, title and fonts.
  void Assign(const TChartAxis &source);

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
