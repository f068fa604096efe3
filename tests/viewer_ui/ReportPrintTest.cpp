// Printing the report through a real print system: a private CUPS scheduler whose
// default queue writes PDFs.
#include "tests/viewer_ui/ReportUiSupport.h"

#include "tests/support/PdfFiles.h"
#include "tests/support/PrintSystemTest.h"
#include "viewer/forms/ReportPrint.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {
class ReportPrint : public PrintSystemTest<ReportWindowTest> {
protected:
  void SetUp() override {
    PrintSystemTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // A portrait page: the PDF printer turns landscape pages, and their text with them.
    ProgramSettings.Orientation = 0;
    // Whether a progress window was still up when a box came.
    SetMessageBoxHandler([this](const QString &text, const QString &caption, int flags) {
      boxes.push_back({text, caption, flags});
      progressAtBox = progressAtBox || ProgressWindows() > 0;
      return IDOK;
    });
  }

  // The progress windows that exist, shown or not.
  static int ProgressWindows() {
    int count = 0;
    for (QWidget *window : QApplication::topLevelWidgets()) count += qobject_cast<QProgressDialog *>(window) != nullptr;
    return count;
  }

  bool progressAtBox = false;
};

// The ways the report is printed: the main window's Ctrl+P and the preview's button.
struct PrintPath {
  const char *name;
  std::function<void(TFMain &, TFPreview &)> print;
};
const std::vector<PrintPath> kPaths = {
    {"Ctrl+P", [](TFMain &w, TFPreview &) { w.MenuFilePrint->trigger(); }},
    {"Вывод на печать", [](TFMain &, TFPreview &p) { p.ToolButtonPrint->click(); }},
};
} // namespace

TEST_F(ReportPrint, GoesToTheDefaultPrinterWithoutADialogAndTheJobCompletes) {
  TFMain &w = StartShowing(TenMinutesFile);
  const int before = cups->LastJobId();
  w.MenuFilePrint->trigger();
  EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
  EXPECT_EQ(ProgressWindows(), 0);
  const TPrintedJob job = cups->WaitForOnlyJobAfter(before);
  ASSERT_TRUE(job.Completed) << job.Outcome.toStdString();
  ASSERT_TRUE(QFileInfo::exists(job.PdfPath));
  const QString text = PdfText(job.PdfPath);
  EXPECT_TRUE(text.contains("Нагрузка")) << text.toStdString();
  EXPECT_TRUE(text.contains("12:00:00")) << text.toStdString();
  EXPECT_TRUE(PrintReportPages(FRep->RenderPages()));
  EXPECT_TRUE(cups->WaitForOnlyJobAfter(job.Id).Completed);
}

TEST_F(ReportPrint, ThePreviewPrintsThePagesItShowsNotTheChartAsItIsNow) {
  TFMain &w = StartShowing(TenMinutesFile); // from 12:00:00
  TFPreview &p = Preview();
  Select(Node(DeviceFolder, MarkerFile)); // from 14:00:00
  w.TreeView1DblClick();
  const int before = cups->LastJobId();
  p.ToolButtonPrint->click();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(ProgressWindows(), 0);
  const TPrintedJob job = cups->WaitForOnlyJobAfter(before);
  ASSERT_TRUE(job.Completed) << job.Outcome.toStdString();
  const QString text = PdfText(job.PdfPath);
  EXPECT_TRUE(text.contains("12:00:00")) << text.toStdString();
  EXPECT_FALSE(text.contains("14:00:0")) << text.toStdString();
}

// A queue that refuses jobs (a printer out of order or switched off by its
// administrator), and a printer or scheduler that goes away while the pages are
// painted, after the default printer was found: each print says it failed, and no job
// exists. The progress window has gone before the box and stays gone.
TEST_F(ReportPrint, AJobThePrintSystemDoesNotTakeEndsInTheFailureBox) {
  struct Fault {
    const char *name;
    bool whilePainting; // else before the print starts
    std::function<bool(TPrivateCups &, QString &)> cause;
  };
  const std::vector<Fault> faults = {
      {"the queue refuses jobs", false, [](TPrivateCups &c, QString &e) { return c.SetAccepting(false, e); }},
      {"the queue is removed", true, [](TPrivateCups &c, QString &e) { return c.RemoveQueue(e); }},
      {"the scheduler stops", true,
       [](TPrivateCups &c, QString &) {
         c.StopScheduler();
         return true;
       }},
  };
  TFMain &w = StartShowing(TenMinutesFile);
  TFPreview &p = Preview();
  const QString failed = QString("Не удалось напечатать отчет на принтере «%1».").arg(cups->QueueName());
  for (const Fault &fault : faults) {
    // The two ways through the windows, then the print function itself for its result.
    for (int path = 0; path <= int(kPaths.size()); ++path) {
      const char *way = path < int(kPaths.size()) ? kPaths[path].name : "PrintReportPages";
      SCOPED_TRACE(std::string(fault.name) + ", " + way);
      boxes.clear();
      progressAtBox = false;
      const int before = cups->LastJobId();
      QString error;
      bool caused = false;
      {
        const TPrintSystemRestore restore(*cups);
        if (fault.whilePainting) // served by the progress window, once the printer was found
          QTimer::singleShot(0, [&] { caused = fault.cause(*cups, error); });
        else
          caused = fault.cause(*cups, error);
        bool printed = false;
        if (path < int(kPaths.size())) kPaths[path].print(w, p);
        else printed = PrintReportPages(p.Report());
        EXPECT_TRUE(caused) << error.toStdString();
        EXPECT_FALSE(printed);
      }
      EXPECT_EQ(boxes.size(), 1u);
      if (!boxes.empty()) {
        EXPECT_EQ(boxes[0].text, failed);
        EXPECT_EQ(boxes[0].caption, "Печать");
        EXPECT_EQ(boxes[0].flags, MB_OK | MB_ICONERROR);
      }
      EXPECT_FALSE(progressAtBox);
      EXPECT_EQ(ProgressWindows(), 0);
      EXPECT_EQ(cups->JobsAfter(before), QList<int>{});
    }
  }
}
