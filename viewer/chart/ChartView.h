#pragma once
// The chart of the main window: the load over time of the shown data set, as a line,
// histogram or area chart, with zoom, scroll bars and a hint for the point under the
// mouse. The main window hosts the panel, feeds it the points and reads its zoom.

#include "platform/chart/ChartPack.h"
#include "viewer/chart/ChartRanges.h"
#include "viewer/core/ProgramSettings.h"

#include <QFrame>
#include <cstddef>
#include <functional>
#include <span>

class QAction;
class QLabel;
class QMenu;
class QRadioButton;
class QScrollBar;

namespace viewer {

class TPanelGraph : public QFrame {
  Q_OBJECT
public:
  // The panel keeps a pointer to the live settings block.
  explicit TPanelGraph(TProgramSettings &settings, QWidget *parent = nullptr);

  TChart *DBChart1;
  TLineSeries *Series1;
  TBarSeries *Series2;
  TAreaSeries *Series3;
  QScrollBar *ScrollBar1; // time
  QScrollBar *ScrollBar2; // load
  QWidget *PanelGraphManager;
  QLabel *Image1, *Image2, *Image3;
  QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
  QMenu *PopupMenu2;
  QAction *PopupMenuUndoZoom, *PopupMenuZoomIn, *PopupMenuZoomOut, *PopupMenuSetupGraph, *PopupMenuHelp;

  // Asked whenever the axes are set: is the shown data set the current data (the time
  // window then ends at the newest point) rather than an opened file (it starts at the
  // oldest)? The main window answers from its own state, which is the only one; a
  // panel without an answer shows current data.
  std::function<bool()> ShowsCurrentData;
  bool CurrentDataShown() const { return !ShowsCurrentData || ShowsCurrentData(); }
  bool ScrollBarsUpdating = false;
  int LastPointCount = 0;

  // Refills the three series from the shown data set; hardware-error rows are left out.
  void LoadSeries(const TDateTime *dates, const double *loads, std::size_t count);
  void LoadSeries(std::span<const TDateTime> dates, std::span<const double> loads);
  // A live reading: added to the three series; the time window then follows it
  // unless the time axis is automatic or the chart is zoomed.
  void AddPoint(TDateTime date, double press);

  void SetAxisRanges();
  void UpdateScrollBars();

  // Checks the type button of a stored chart type, which applies that type.
  void CheckTypeButton(std::int32_t typeGraph);
  // Applies Graph[TypeGraph] to the chart and the series of that type.
  void ApplyGraphSettings();

  // The chart's zoomed state, set by any zoom and cleared by undo zoom.
  bool IsZoomed() const { return DBChart1->IsZoomed(); }
  // The chart's undo zoom (runs DBChart1UndoZoom).
  void UndoZoom() { DBChart1->UndoZoom(); }

  TChartSeries *SeriesOfType(int type) const;
  // The text of the hint the chart shows; empty while it shows none.
  QString HintText() const { return hint_; }

  // Handlers.
  void RadioButton1Click() { TypeButtonClick(0); }
  void RadioButton2Click() { TypeButtonClick(1); }
  void RadioButton3Click() { TypeButtonClick(2); }
  void ScrollBar1Change(int position);
  void ScrollBar2Change(int position);
  void DBChart1Scroll();
  void DBChart1Zoom();
  void DBChart1UndoZoom();
  void PopupMenuUndoZoomClick();
  void PopupMenuZoomInClick();
  void PopupMenuZoomOutClick();
  void DBChart1MouseMove(const QPoint &pos);

signals:
  // "Настройка графика...": the main window opens its settings dialog.
  void SetupGraphRequested();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void TypeButtonClick(int type);
  const TGraphSettings &CurrentGraph() const;
  TDataExtent ActiveExtent(bool times) const;
  void PlaceScrollBars();
  void SetHint(const QString &text, const QPoint &pos);

  TProgramSettings *settings_;
  QSharedPointer<TChartData> data_;
  QString hint_;
};

} // namespace viewer
