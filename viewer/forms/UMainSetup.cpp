// The settings dialog and what follows it.
#include "UMain.h"

#include "DBGrid.h"

namespace viewer {

void TFMain::MenuSetupChangeClick() {
  // Changed table colours take effect at once.
  DBGrid1->viewport()->update();
}

} // namespace viewer
