#include "viewer/forms/ProgramWindows.h"

#include "devicelink/forms/UInfo.h"
#include "viewer/forms/UMain.h"
#include "viewer/forms/UPreview.h"
#include "viewer/forms/URep.h"

namespace viewer {

void CreateProgramWindows() {
  FMain = new TFMain;
  FInfo = new TFInfo;
  // Never used: every preview makes a window of its own. Like them it belongs to the
  // main window, so that it goes with it however often the reference was replaced.
  FPreview = new TFPreview(FMain);
  FRep = new TFRep;
}

void DestroyProgramWindows() {
  delete FRep;
  FRep = nullptr;
  // The last preview made, unless it freed itself when it was closed.
  delete FPreview;
  FPreview = nullptr;
  delete FInfo;
  FInfo = nullptr;
  delete FMain;
  FMain = nullptr;
}

} // namespace viewer
