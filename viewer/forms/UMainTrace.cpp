// The trace log of debug mode: started at start-up, told to end at shutdown.
#include "viewer/forms/UMain.h"

#include "devicelink/core/ThDebugPrint.h"
#include "viewer/core/ViewerIni.h"

namespace viewer {

void TFMain::StartTraceLog() { traceLog_ = std::make_unique<DebugPrint>(false, ViewerLogName); }

// The writer puts what is queued into the log before it ends.
void TFMain::StopTraceLog() { traceLog_.reset(); }

} // namespace viewer
