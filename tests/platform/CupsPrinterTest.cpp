// The default printer through a real print system: a private CUPS scheduler whose
// default queue writes PDFs.
#include "Printer.h"
#include "PdfFiles.h"
#include "PrivateCups.h"

#include <QFileInfo>
#include <QPainter>
#include <gtest/gtest.h>

TEST(DefaultPrinter, PrintsOnTheSystemsDefaultQueue) {
  QString whyNot;
  TPrivateCups *cups = SharedCups(whyNot);
  if (!cups && !TPrivateCups::Unavailable().isEmpty()) GTEST_SKIP() << whyNot.toStdString();
  ASSERT_NE(cups, nullptr) << whyNot.toStdString();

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
