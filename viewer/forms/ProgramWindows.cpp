#include "viewer/forms/ProgramWindows.h"

#include "devicelink/forms/UInfo.h"
#include "serial/CommPort.h"
#include "viewer/forms/UMain.h"
#include "viewer/forms/UPreview.h"
#include "viewer/forms/URep.h"

#include <memory>

namespace viewer {

namespace {
// The main window's port; it outlives the window.
std::unique_ptr<TCommPort> ProgramPort;
} // namespace

void CreateProgramWindows() {
  ProgramPort = std::make_unique<TCommPort>(nullptr);
  FMain = new TFMain(*ProgramPort);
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
  ProgramPort.reset();
}

} // namespace viewer
