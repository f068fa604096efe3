// Page setup, preview and print of the report.
#include "UMain.h"

#include "MessageBox.h"
#include "USetupPage.h"

namespace viewer {

void TFMain::MenuFileSetupPageClick() {
  TFSetupPage setup(this);
  ShowModal(&setup);
}

void TFMain::MenuFilePreviewClick() {}

void TFMain::MenuFilePrintClick() {}

} // namespace viewer
