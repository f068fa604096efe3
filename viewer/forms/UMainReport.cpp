// Page setup, preview and print of the report.
#include "viewer/forms/UMain.h"

#include "platform/core/MessageBox.h"
#include "viewer/forms/ReportPrint.h"
#include "viewer/forms/UPreview.h"
#include "viewer/forms/URep.h"
#include "viewer/forms/USetupPage.h"

namespace viewer {

void TFMain::MenuFileSetupPageClick() {
  TFSetupPage setup(this);
  ShowModal(&setup);
}

void TFMain::MenuFilePreviewClick() {
  // A window of its own, freed when it is closed or at the latest with this window.
  FPreview = new TFPreview(this);
  FRep->PrepareReport();
  FPreview->showMaximized();
  MyPreview();
}

void TFMain::MyPreview() { FPreview->ShowReport(FRep->RenderPages()); }

void TFMain::MenuFilePrintClick() {
  FRep->PrepareReport();
  PrintReportPages(FRep->RenderPages());
}

} // namespace viewer
