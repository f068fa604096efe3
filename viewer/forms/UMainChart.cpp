// The chart panel: the load over time of the shown data, its chart types, axes,
// zoom and scroll bars. The panel does the drawing; the window feeds it the shown data.
#include "viewer/forms/UMain.h"

#include "viewer/chart/ChartView.h"

#include <QScrollBar>
#include <vector>

namespace viewer {

void TFMain::CreateChartPanel() {
  PanelGraph = new TPanelGraph(ProgramSettings, PanelView);
  PanelGraph->setFrameShape(QFrame::StyledPanel);
  PanelGraph->setFrameShadow(QFrame::Sunken);
  connect(PanelGraph, &TPanelGraph::SetupGraphRequested, this, &TFMain::MenuSetupChangeClick);
  PanelGraph->ShowsCurrentData = [this] { return CurrentDataShown; };
}

void TFMain::CheckTypeGraphButton() { PanelGraph->CheckTypeButton(ProgramSettings.TypeGraph); }

void TFMain::LoadSeries() {
  TClientDataSet *data = ShownDataSet();
  const int count = data && data->Active() ? data->RecordCount() : 0;
  std::vector<TDateTime> dates(static_cast<std::size_t>(count));
  std::vector<double> loads(static_cast<std::size_t>(count));
  for (int row = 0; row < count; ++row) {
    dates[std::size_t(row)] = data->DateAt(row);
    loads[std::size_t(row)] = data->PressAt(row);
  }
  PanelGraph->LoadSeries(dates, loads);
  // The walk leaves the data set after its last record.
  if (count > 0) {
    data->Last();
    data->Next();
  }
}

void TFMain::SetAxisRanges() { PanelGraph->SetAxisRanges(); }

void TFMain::UndoZoom() { PanelGraph->UndoZoom(); }

void TFMain::ResetScrollBars() {
  PanelGraph->ScrollBar1->setValue(0);
  PanelGraph->ScrollBar2->setValue(0);
}

} // namespace viewer
