// Page setup, preview and print of the report.
#include "UMain.h"

void TFMain::MenuFileSetupPageClick() {}

void TFMain::MenuFilePreviewClick() {}

void TFMain::MenuFilePrintClick() {}
