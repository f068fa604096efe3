// Printing the protocol through a real print system: a private CUPS scheduler whose
// default queue writes PDFs.
#include "DevtestUiSupport.h"

#include "Cp1251.h"
#include "PdfFiles.h"
#include "PrintSystemTest.h"
#include "TestProtocol.h"

#include <QAction>
#include <QFileInfo>

using ProtocolPrint = PrintSystemTest<DevtestWindowTest>;

// The printed page is whole, but on its way through PostScript this print system keeps
// the text of Cyrillic letters only: the Latin letters, digits and signs of the same
// font are drawn without their character codes. What the program itself prints, every
// character with its code, is shown on a PDF printer (ProtocolMenu.PrintsEveryLineInAFixedPitch).
TEST_F(ProtocolPrint, GoesToTheDefaultPrinterWithoutADialog) {
  TDeviceInfo device{};
  device.DeviceKind = 1;
  device.DeviceNumber = 1234;
  TTestResults results;
  results.Memory = {true, {"страница    7: запись байта 07h - Ошибка"}, "Память неисправна"};
  ASSERT_TRUE(WriteProtocolFile(folder.file("report.txt"), ProtocolBytes(device, results, "05.03.2009 07:08:09")));

  TFMain &w = Start();
  const int before = cups->LastJobId();
  w.MenuFilePrint->trigger();
  EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
  const TPrintedJob job = cups->WaitForOnlyJobAfter(before);
  ASSERT_TRUE(job.Completed) << job.Outcome.toStdString();
  ASSERT_TRUE(QFileInfo::exists(job.PdfPath));
  const QString text = PdfText(job.PdfPath);
  for (const char *words : {"Протокол проверки ВСК-", "Тест индикаторов не проводился", "Память неисправна",
                            "Тест микросхемы термометра не проводился"})
    EXPECT_TRUE(text.contains(words)) << words << "\n" << text.toStdString();
}
