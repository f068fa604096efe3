// The chart panel: the load over time of the shown data, its chart types, axes,
// zoom and scroll bars.
#include "UMain.h"

void TFMain::CreateChartPanel() {}

void TFMain::CheckTypeGraphButton() {}

void TFMain::LoadSeries() {}

void TFMain::SetAxisRanges() {}

void TFMain::UndoZoom() {}

void TFMain::ResetScrollBars() {}
