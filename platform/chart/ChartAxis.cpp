/*
 * Supplies QCustomPlot axes with their range, tick positions and label texts, for plain numbers or
 * for dates and times. TChartAxis keeps its own limits and Apply hands them to the drawing axis,
 * so each change of limits ends with that call. The constructor picks one of two tickers, and the
 * setters find it by dynamic_cast, so a setting meant for the other kind leaves the ticker alone.
 * When drawing, the plot asks the ticker for a step, then for ticks, then for labels. Time axes
 * count in seconds from 1970.
 */
#include "platform/chart/ChartAxis.h"

#include "platform/chart/ChartPack.h"
#include "platform/core/LocaleFormat.h"

#include <QLocale>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

namespace {

// 1970-01-01 counted in milliseconds from 1899-12-30.
constexpr std::int64_t EpochMSecs = 25569 * MSecsPerDay;

// Labels of a tick vector start at the axis minimum itself, not at a rounded value,
// and no two ticks lie closer than the axis' increment.
QVector<double> TicksFromMinimum(double step, const QCPRange &range) {
  QVector<double> ticks;
  // Written as a negation so that a NaN step is refused too.
  if (!(step > 0) || !std::isfinite(range.lower) || !std::isfinite(range.upper)) return ticks;
  // The small addend saves a last tick lost to rounding: 0.3 / 0.1 comes out just under 3, and
  // without it the tick at 0.3 would be missing.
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
    // With one decimal, -0.04 lies under the limit of 0.05 and is shown as plain zero.
    if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0; // no "-0,0"
    return locale.toString(value, 'f', decimals);
  }

protected:
  // With an increment the step is the increment times 1, 2 or 5 times a power of ten,
  // so that every label is a whole number of increments (0,3 never stands for 0,25).
  double getTickStep(const QCPRange &range) override {
    const double wanted = QCPAxisTicker::getTickStep(range);
    if (!(increment > 0) || !std::isfinite(wanted)) return std::max(wanted, increment);
    // The candidates rise steadily, so the first one that fits is the smallest. With an increment
    // of 0.25 they are 0.25, 0.5, 1.25, 2.5 and so on; a wanted step of 0.3 gives 0.5.
    for (double decade = increment; decade < 1e300; decade *= 10)
      for (double factor : {1.0, 2.0, 5.0})
        if (decade * factor >= wanted * (1 - 1e-9)) return decade * factor;
    return wanted;
  }
  QVector<double> createTickVector(double step, const QCPRange &range) override {
    return TicksFromMinimum(step, range);
  }
  QString getTickLabel(double tick, const QLocale &, QChar, int) override { return Label(tick); }
};

class TDateTimeTicker : public QCPAxisTickerDateTime {
public:
  // The keys carry the clock reading as if it were UTC, so any other zone here would shift the
  // labels.
  TDateTimeTicker() { setDateTimeSpec(Qt::UTC); }
  QString pattern = "dd.MM.yy hh:mm:ss";
  bool multiLine = false;
  double increment = 0;

  QString Label(double key) const {
    // Quote the separators so that Qt takes them literally: ':' stands for the
    // locale's time separator and '/' for its date separator.
    QString p;
    // With '.' as the time separator, hh:mm becomes hh'.'mm. In multi-line mode every space breaks
    // the line, which puts the date above the time.
    for (QChar c : pattern) {
      if (c == ':') p += "'" + LocaleTimeSeparator() + "'";
      else if (c == '/') p += "'" + LocaleDateSeparator() + "'";
      else if (c == ' ' && multiLine) p += '\n';
      else p += c;
    }
    // Rounds to whole milliseconds; cutting off would show a key of 1.9999999 as second 1 instead
    // of 2.
    const auto msecs = std::int64_t(std::llround(key * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc()).toString(p);
  }

protected:
  double getTickStep(const QCPRange &range) override {
    // The increment is in seconds, like the keys, and is only a lower bound: the step need not be
    // a multiple of it.
    return std::max(QCPAxisTickerDateTime::getTickStep(range), increment);
  }
  QVector<double> createTickVector(double step, const QCPRange &range) override {
    return TicksFromMinimum(step, range);
  }
  QString getTickLabel(double tick, const QLocale &, QChar, int) override { return Label(tick); }
};

} // namespace

double DateTimeToChartKey(TDateTime value) {
  // Noon on 1970-01-01 gives 43200; earlier dates give negative keys.
  return double(DateTimeToMSecs(value) - EpochMSecs) / 1000.0;
}

TDateTime ChartKeyToDateTime(double key) {
  // Rounding undoes the floating-point error of the division, so a converted time comes back to
  // the same millisecond.
  return MSecsToDateTime(std::int64_t(std::llround(key * 1000.0)) + EpochMSecs);
}

// ---------------------------------------------------------------------------------
// Axes

TChartAxis::TChartAxis(TChart *chart, QCPAxis *axis, bool dateTime) : chart_(chart), axis_(axis) {
  if (dateTime) ticker_.reset(new TDateTimeTicker);
  else ticker_.reset(new TValueTicker);
  // The axis shares this ticker object, so later changes to its fields need no second setTicker.
  axis_->setTicker(ticker_);
  axis_->setSubTicks(false);
  Apply();
}

bool TChartAxis::SetMinimum(double value) {
  // Checked against the present maximum: to go from 0..10 to 20..30, raise the maximum first or
  // use SetMinMax. A refused value changes nothing.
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
  // Compares the new limits only with each other, so a range can move anywhere in one call. Equal
  // limits are accepted, and Apply widens them.
  if (!std::isfinite(minimum) || !std::isfinite(maximum) || maximum < minimum) return false;
  minimum_ = minimum;
  maximum_ = maximum;
  Apply();
  return true;
}

void TChartAxis::SetAutomatic(bool automatic) {
  automatic_ = automatic;
  // Switching off keeps the limits as they are; only switching on has them worked out again.
  if (automatic) chart_->RefreshAutomaticAxes();
}

void TChartAxis::Apply() {
  double lo = minimum_, hi = maximum_;
  // The drawing axis takes no empty range; widen it by a little either way.
  if (!(hi - lo > std::max(std::fabs(lo), std::fabs(hi)) * 1e-12)) {
    // Limits of 5 and 5 are drawn as 4.5 to 5.5. The relative part takes over for large values,
    // where half a unit could be too little. The stored limits stay equal.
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
    // Counts the characters after the point: "#,##0.00" gives 8 - 5 - 1 = 2 decimals, and its
    // comma turns grouping on.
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
  // Width 0 is Qt's cosmetic pen, one pixel wide at any scale.
  axis_->setBasePen(QPen(color, 0));
  axis_->setTickPen(QPen(color, 0));
  axis_->setSubTickPen(QPen(color, 0));
  axis_->setTickLabelColor(color);
}

QColor TChartAxis::ScaleColor() const { return axis_->tickLabelColor(); }

// Copies settings, never the ticker object, so the two axes stay independent afterwards. Ticker
// settings carry over only between axes of the same kind. Apply comes last, once the limits are in
// place.
void TChartAxis::Assign(const TChartAxis &source) {
  minimum_ = source.minimum_;
  maximum_ = source.maximum_;
  automatic_ = source.automatic_;
  gridVisible_ = source.gridVisible_;
  gridColor_ = source.gridColor_;
  valueFormat_ = source.valueFormat_;
  if (auto *to = dynamic_cast<TValueTicker *>(ticker_.data()))
    if (const auto *from = dynamic_cast<const TValueTicker *>(source.ticker_.data())) {
      to->decimals = from->decimals;
      to->grouping = from->grouping;
      to->increment = from->increment;
    }
  if (auto *to = dynamic_cast<TDateTimeTicker *>(ticker_.data()))
    if (const auto *from = dynamic_cast<const TDateTimeTicker *>(source.ticker_.data())) {
      to->pattern = from->pattern;
      to->multiLine = from->multiLine;
      to->increment = from->increment;
    }
  const QCPAxis *from = source.axis_;
  axis_->setVisible(from->visible());
  axis_->setBasePen(from->basePen());
  axis_->setTickPen(from->tickPen());
  axis_->setSubTickPen(from->subTickPen());
  axis_->setTicks(from->ticks());
  axis_->setSubTicks(from->subTicks());
  axis_->setTickLabels(from->tickLabels());
  axis_->setTickLabelColor(from->tickLabelColor());
  axis_->setTickLabelFont(from->tickLabelFont());
  axis_->setLabel(from->label());
  axis_->setLabelColor(from->labelColor());
  axis_->setLabelFont(from->labelFont());
  Apply();
}

QString TChartAxis::LabelText(double value) const {
  // Gives the same text as the axis labels; for a time axis the value is a key in seconds.
  if (auto *t = dynamic_cast<TDateTimeTicker *>(ticker_.data())) return t->Label(value);
  if (auto *t = dynamic_cast<TValueTicker *>(ticker_.data())) return t->Label(value);
  return {};
}
