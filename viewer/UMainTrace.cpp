// The trace log of debug mode: started at start-up, told to end at shutdown.
#include "UMain.h"

void TFMain::StartTraceLog() {}

void TFMain::StopTraceLog() {}
