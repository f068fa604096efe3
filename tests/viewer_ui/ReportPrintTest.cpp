// Printing the report through a real print system: a private CUPS scheduler whose
// default queue writes PDFs.
#include "ReportUiSupport.h"

#include "PdfFiles.h"
#include "PrintSystemTest.h"

#include <QFileInfo>
#include <QToolButton>

namespace {
class ReportPrint : public PrintSystemTest<ReportWindowTest> {
protected:
  void SetUp() override {
    PrintSystemTest::SetUp();
    // A portrait page: the PDF printer turns landscape pages, and their text with them.
    ProgramSettings.Orientation = 0;
  }
};
} // namespace

TEST_F(ReportPrint, GoesToTheDefaultPrinterWithoutADialogAndTheJobCompletes) {
  TFMain &w = StartShowing(TenMinutesFile);
  const int before = cups->LastJobId();
  w.MenuFilePrint->trigger();
  EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
  const TPrintedJob job = cups->WaitForOnlyJobAfter(before);
  ASSERT_TRUE(job.Completed) << job.Outcome.toStdString();
  ASSERT_TRUE(QFileInfo::exists(job.PdfPath));
  const QString text = PdfText(job.PdfPath);
  EXPECT_TRUE(text.contains("Нагрузка")) << text.toStdString();
  EXPECT_TRUE(text.contains("12:00:00")) << text.toStdString();
}

TEST_F(ReportPrint, ThePreviewPrintsThePagesItShowsNotTheChartAsItIsNow) {
  TFMain &w = StartShowing(TenMinutesFile); // from 12:00:00
  TFPreview &p = Preview();
  Select(Node(DeviceFolder, MarkerFile)); // from 14:00:00
  w.TreeView1DblClick();
  const int before = cups->LastJobId();
  p.ToolButtonPrint->click();
  EXPECT_TRUE(boxes.empty());
  const TPrintedJob job = cups->WaitForOnlyJobAfter(before);
  ASSERT_TRUE(job.Completed) << job.Outcome.toStdString();
  const QString text = PdfText(job.PdfPath);
  EXPECT_TRUE(text.contains("12:00:00")) << text.toStdString();
  EXPECT_FALSE(text.contains("14:00:0")) << text.toStdString();
}
