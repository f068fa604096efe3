// Printing the protocol through a real print system: a private CUPS scheduler whose
// default queue writes PDFs.
#include "tests/devtest_ui/DevtestUiSupport.h"

#include "devtest/core/TestProtocol.h"
#include "devtest/forms/ProtocolPrint.h"
#include "platform/core/Cp1251.h"
#include "tests/support/PdfFiles.h"
#include "tests/support/PrintSystemTest.h"

#include <QAction>
#include <QFileInfo>
#include <functional>

namespace {
class ProtocolPrint : public PrintSystemTest<DevtestWindowTest> {
protected:
  // The protocol of a ВСК-4М whose memory test failed on one page.
  void WriteProtocol() {
    TDeviceInfo device{};
    device.DeviceKind = 1;
    device.DeviceNumber = 1234;
    TTestResults results;
    results.Memory = {true, {"страница    7: запись байта 07h - Ошибка"}, "Память неисправна"};
    ASSERT_TRUE(WriteProtocolFile(folder.file("report.txt"), ProtocolBytes(device, results, "05.03.2009 07:08:09")));
  }
};
} // namespace

// The program hands the print system a document that holds every line, digits
// included, in a font the machine has. The printer's own PDF draws every line but
// holds only part of the text: this queue turns the document into PostScript, where a
// font comes out as two subsets of one name, one with the Latin letters, digits and
// signs, one with the rest, and the PDF writer at its end loses most of the first
// one's character codes. Its Cyrillic words come back.
TEST_F(ProtocolPrint, GoesToTheDefaultPrinterWithoutADialog) {
  WriteProtocol();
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

  const QString sent = PdfText(job.DocumentPath).simplified();
  for (const char *line : {"Протокол проверки ВСК-4М №1234 от 05.03.2009 07:08:09", "1. Тест RS232 не проводился.",
                           "страница 7: запись байта 07h - Ошибка", "8. Тест микросхемы термометра не проводился."})
    EXPECT_TRUE(sent.contains(line)) << line << "\n" << sent.toStdString();
  EXPECT_EQ(PdfFontNames(job.DocumentPath), QStringList{"LiberationMono"});
}

// A queue that refuses jobs: the failure box, and no job. With the printer removed or
// the scheduler stopped before Ctrl+P, the program finds no default printer.
TEST_F(ProtocolPrint, APrintThePrintSystemDoesNotTakeSaysSo) {
  struct Fault {
    const char *name;
    std::function<bool(TPrivateCups &, QString &)> cause;
    QString box;
    int flags;
  };
  const std::vector<Fault> faults = {
      {"the queue refuses jobs", [](TPrivateCups &c, QString &e) { return c.SetAccepting(false, e); },
       QString("Не удалось напечатать протокол на принтере «%1».").arg(cups->QueueName()), MB_OK | MB_ICONERROR},
      {"the queue is removed", [](TPrivateCups &c, QString &e) { return c.RemoveQueue(e); },
       "Принтер по умолчанию не найден. Протокол не напечатан.", MB_OK | MB_ICONWARNING},
      {"the scheduler stops",
       [](TPrivateCups &c, QString &) {
         c.StopScheduler();
         return true;
       },
       "Принтер по умолчанию не найден. Протокол не напечатан.", MB_OK | MB_ICONWARNING},
  };
  WriteProtocol();
  TFMain &w = Start();
  for (const Fault &fault : faults) {
    SCOPED_TRACE(fault.name);
    const int before = cups->LastJobId();
    boxes.clear();
    bool printed = false;
    {
      const TPrintSystemRestore restore(*cups);
      QString error;
      ASSERT_TRUE(fault.cause(*cups, error)) << error.toStdString();
      w.MenuFilePrint->trigger();
      printed = PrintProtocolFile(folder.file("report.txt"));
    }
    EXPECT_FALSE(printed);
    EXPECT_EQ(boxes.size(), 2u);
    for (const ShownBox &box : boxes) {
      EXPECT_EQ(box.text, fault.box);
      EXPECT_EQ(box.caption, "Печать");
      EXPECT_EQ(box.flags, fault.flags);
    }
    EXPECT_EQ(cups->JobsAfter(before), QList<int>{});
  }
}
