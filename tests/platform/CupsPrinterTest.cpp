// The default printer through a real print system: a private CUPS scheduler whose
// default queue writes PDFs.
#include "platform/widgets/Printer.h"
#include "tests/support/PdfFiles.h"
#include "tests/support/PrintSystemTest.h"
#include "tests/support/PrivateCups.h"

#include <QFileInfo>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {
class DefaultPrinter : public ::testing::Test {
protected:
  void SetUp() override {
    cups = SharedCups(whyNot);
    if (!cups && !TPrivateCups::Unavailable().isEmpty()) GTEST_SKIP() << whyNot.toStdString();
    ASSERT_NE(cups, nullptr) << whyNot.toStdString();
  }

  TPrivateCups *cups = nullptr;
  QString whyNot;
};

// One line of text on a page of the printer's own layout.
bool PaintLine(QPrinter &printer, const QString &text) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  painter.setFont(QFont("DejaVu Sans", 14));
  painter.drawText(QPointF(50, 100), text);
  return painter.end();
}
} // namespace

TEST_F(DefaultPrinter, PrintsOnTheSystemsDefaultQueue) {
  EXPECT_EQ(DefaultPrinterName(), cups->QueueName());
  std::unique_ptr<QPrinter> printer = CreateDefaultPrinter();
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(printer->printerName(), cups->QueueName());
  EXPECT_EQ(printer->outputFormat(), QPrinter::NativeFormat);
  const int before = cups->LastJobId();
  {
    QPainter painter;
    ASSERT_TRUE(painter.begin(printer.get()));
    painter.setFont(QFont("DejaVu Sans", 14));
    painter.drawText(QPointF(200, 400), "Протокол проверки 1234");
  }
  const TPrintedJob job = cups->WaitForOnlyJobAfter(before);
  ASSERT_TRUE(job.Completed) << job.Outcome.toStdString();
  ASSERT_TRUE(QFileInfo::exists(job.PdfPath));
  EXPECT_TRUE(PdfText(job.PdfPath).contains("Протокол проверки 1234")) << PdfText(job.PdfPath).toStdString();
}

TEST_F(DefaultPrinter, APrintCountsOnceThePrintSystemHasTakenTheJob) {
  const int before = cups->LastJobId();
  QPageLayout painted;
  const TPrintOutcome outcome = PrintOnDefaultPrinter(
      "Проверка", [&](QPrinter &printer) {
        painted = printer.pageLayout();
        return PaintLine(printer, "Протокол проверки ВСК-4М №1234");
      });
  ASSERT_TRUE(outcome.Printed) << outcome.Error.toStdString();
  EXPECT_FALSE(outcome.NoPrinter);
  EXPECT_EQ(outcome.PrinterName, cups->QueueName());
  EXPECT_TRUE(outcome.Error.isEmpty());
  // The pages were laid out on the default printer's paper.
  EXPECT_TRUE(painted.pageSize().isEquivalentTo(CreateDefaultPrinter()->pageLayout().pageSize()));

  const QList<int> jobs = cups->JobsAfter(before);
  ASSERT_EQ(jobs, QList<int>{outcome.JobId});
  const TPrintedJob job = cups->WaitForJob(outcome.JobId);
  ASSERT_TRUE(job.Completed) << job.Outcome.toStdString();
  EXPECT_TRUE(PdfText(job.PdfPath).contains("Протокол проверки")) << PdfText(job.PdfPath).toStdString();
  // The document the print system took holds the whole text.
  EXPECT_TRUE(PdfText(job.DocumentPath).contains("Протокол проверки ВСК-4М №1234")) << job.DocumentPath.toStdString();
}

// The print system fails the job after the default printer was found: it refuses it,
// the printer is gone, or the scheduler no longer answers. The pages are painted, the
// job is not taken, and the print system says why.
TEST_F(DefaultPrinter, AJobThePrintSystemDoesNotTakeIsNotPrinted) {
  struct Case {
    const char *fault;
    std::function<bool(QString &)> cause;
  };
  const std::vector<Case> cases = {
      {"the queue refuses jobs", [&](QString &error) { return cups->SetAccepting(false, error); }},
      {"the queue was removed", [&](QString &error) { return cups->RemoveQueue(error); }},
      {"the scheduler stopped",
       [&](QString &) {
         cups->StopScheduler();
         return true;
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.fault);
    const int before = cups->LastJobId();
    bool painted = false;
    TPrintOutcome outcome;
    {
      const TPrintSystemRestore restore(*cups);
      outcome = PrintOnDefaultPrinter("Проверка", [&](QPrinter &printer) {
        // Between the look for the default printer and the job.
        QString error;
        EXPECT_TRUE(c.cause(error)) << error.toStdString();
        return painted = PaintLine(printer, "Протокол проверки");
      });
    }
    EXPECT_TRUE(painted);
    EXPECT_FALSE(outcome.Printed);
    EXPECT_FALSE(outcome.NoPrinter);
    EXPECT_EQ(outcome.PrinterName, cups->QueueName());
    EXPECT_EQ(outcome.JobId, 0);
    EXPECT_FALSE(outcome.Error.isEmpty());
    EXPECT_EQ(cups->JobsAfter(before), QList<int>{});
  }
}

TEST_F(DefaultPrinter, NothingGoesToThePrintSystemWhenThereIsNoPrinterOrPaintingFails) {
  const int before = cups->LastJobId();
  bool asked = false;
  const TPrintOutcome unpainted = PrintOnDefaultPrinter("Проверка", [&](QPrinter &) { return !(asked = true); });
  EXPECT_TRUE(asked);
  EXPECT_FALSE(unpainted.Printed);
  EXPECT_FALSE(unpainted.NoPrinter);
  EXPECT_EQ(unpainted.PrinterName, cups->QueueName());

  TPrintOutcome none;
  asked = false;
  {
    const TPrintSystemRestore restore(*cups);
    QString error;
    ASSERT_TRUE(cups->RemoveQueue(error)) << error.toStdString();
    none = PrintOnDefaultPrinter("Проверка", [&](QPrinter &) { return asked = true; });
  }
  EXPECT_FALSE(asked);
  EXPECT_FALSE(none.Printed);
  EXPECT_TRUE(none.NoPrinter);
  EXPECT_EQ(cups->JobsAfter(before), QList<int>{});
}
