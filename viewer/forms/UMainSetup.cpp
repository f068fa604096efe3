// The settings dialog and what follows it.
#include "viewer/forms/UMain.h"

#include "platform/core/MessageBox.h"
#include "platform/widgets/DBGrid.h"
#include "viewer/chart/ChartView.h"
#include "viewer/forms/USetup.h"

namespace viewer {

void TFMain::MenuSetupChangeClick() {
  SetupStartPage = 0;
  {
    TFSetup setup(this);
    ShowModal(&setup);
  }
  if (GraphSettingsChanged) {
    PanelGraph->ApplyGraphSettings();
    if (!PanelGraph->IsZoomed()) SetAxisRanges();
    PanelGraph->UpdateScrollBars();
  }
  // Changed table colours take effect at once.
  DBGrid1->viewport()->update();
}

} // namespace viewer
