// Page setup, preview and print of the report.
#include "UMain.h"

namespace viewer {

void TFMain::MenuFileSetupPageClick() {}

void TFMain::MenuFilePreviewClick() {}

void TFMain::MenuFilePrintClick() {}

} // namespace viewer
