// Printing the report through a real print system: a private CUPS scheduler whose
// default queue writes PDFs.
#include "ReportUiSupport.h"

#include "PdfFiles.h"
#include "PrivateCups.h"

#include <QFileInfo>
#include <QToolButton>

namespace {
class ReportPrint : public ReportWindowTest {
protected:
  void SetUp() override {
    ReportWindowTest::SetUp();
    cups = SharedCups(whyNot);
    if (!cups && !TPrivateCups::Unavailable().isEmpty()) GTEST_SKIP() << whyNot.toStdString();
    ASSERT_NE(cups, nullptr) << whyNot.toStdString();
    // A portrait page: the PDF printer turns landscape pages, and their text with them.
    ProgramSettings.Orientation = 0;
    SetModalHandler([](QDialog *dialog) {
      ADD_FAILURE() << "a dialog opened: " << dialog->windowTitle().toStdString();
      return int(QDialog::Rejected);
    });
  }

  TPrivateCups *cups = nullptr;
  QString whyNot;
};
} // namespace

TEST_F(ReportPrint, GoesToTheDefaultPrinterWithoutADialogAndTheJobCompletes) {
  TFMain &w = StartShowing(TenMinutesFile);
  w.MenuFilePrint->trigger();
  EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
  const TPrintedJob job = cups->WaitForNextJob();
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
  p.ToolButtonPrint->click();
  EXPECT_TRUE(boxes.empty());
  const TPrintedJob job = cups->WaitForNextJob();
  ASSERT_TRUE(job.Completed) << job.Outcome.toStdString();
  const QString text = PdfText(job.PdfPath);
  EXPECT_TRUE(text.contains("12:00:00")) << text.toStdString();
  EXPECT_FALSE(text.contains("14:00:0")) << text.toStdString();
}
