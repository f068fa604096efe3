// The settings dialog and what follows it.
#include "UMain.h"

#include "ChartView.h"
#include "DBGrid.h"
#include "MessageBox.h"
#include "USetup.h"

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
