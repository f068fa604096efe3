// The protocol commands of the main window: writing "report.txt" beside the program,
// handing it to the desktop's viewer, and what they say when there is no protocol.
#include "tests/devtest_ui/DevtestUiSupport.h"

#include "devicelink/core/LinkSession.h"
#include "devtest/forms/ProtocolPrint.h"
#include "platform/core/Cp1251.h"
#include "tests/support/PdfFiles.h"

#include <QAction>
#include <QTimer>
#include <QDesktopServices>
#include <QFile>
#include <QPrinter>
#include <QUrl>

namespace {
// Catches what the window hands to the desktop instead of starting a viewer.
class DesktopCatcher : public QObject {
  Q_OBJECT
public:
  // Qt calls the handler by its slot name, so the string must match Open below and the class needs
  // Q_OBJECT.
  DesktopCatcher() { QDesktopServices::setUrlHandler("file", this, "Open"); }
  // The registration is global to the process: left in place, a later file URL would go to a
  // destroyed object.
  ~DesktopCatcher() override { QDesktopServices::unsetUrlHandler("file"); }
  QList<QUrl> opened;
public slots:
  void Open(const QUrl &url) { opened << url; }
};

class ProtocolMenu : public DevtestWindowTest {
protected:
  QString ReportPath() const { return folder.file("report.txt"); }
};
} // namespace

TEST_F(ProtocolMenu, WritesTheProtocolOfTheConnectedDeviceBesideTheProgram) {
  AddDevice(3, TestModeIndicator(1234));
  TFMain &w = Start();
  ConnectThrough(3);
  ASSERT_TRUE(Link().DeviceConnected);
  // With Timer1 stopped, none of its ticks comes between setting the counters and writing the
  // report.
  w.Timer1->stop();
  // Sent and received differ, 40 against 52, so a report that swapped them would fail below.
  Link().CurrentDevice.BytesSent = 40;
  Link().CurrentDevice.BytesReceived = 52;
  Link().CurrentDevice.BadPackets = 0;

  w.ButtonNewProtClick();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Файл-протокол создан");
  QFile file(ReportPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The file holds CP1251 bytes, decoded here so that they compare with the Unicode literals.
  const QString text = FromCp1251(file.readAll());
  // Only the beginning is compared, as the time stamp after it changes with each run.
  EXPECT_TRUE(text.startsWith("Протокол проверки ВСК-4М №1234 от ")) << text.left(60).toStdString();
  // One literal spans two sections, which also pins their order, the blank line between them and
  // the space after each number.
  EXPECT_TRUE(text.contains("\r\n\r\n1. Тест RS232.\r\nКанал исправен.\r\nПередано байт: 40 \r\nПринято байт: 52 \r\n"
                            "Ошибочных пакетов: 0 \r\n\r\n2. Тест индикаторов не проводился.\r\n"));
  EXPECT_TRUE(text.endsWith("8. Тест микросхемы термометра не проводился.\r\n\r\n"));
}

TEST_F(ProtocolMenu, ViewHandsTheFileToTheDesktop) {
  DesktopCatcher desktop;
  TFMain &w = Start();
  ASSERT_TRUE(WriteFileBytes(ReportPath(), ToCp1251("Протокол проверки ТРМД\r\n")));
  w.MenuFilePreview->trigger();
  EXPECT_TRUE(boxes.empty());
  // An assert, since the next line indexes the list.
  ASSERT_EQ(desktop.opened.size(), 1);
  EXPECT_EQ(desktop.opened[0], QUrl::fromLocalFile(ReportPath()));
}

TEST_F(ProtocolMenu, NoProtocolToViewOrPrint) {
  DesktopCatcher desktop;
  TFMain &w = Start();
  w.MenuFilePreview->trigger();
  w.MenuFilePrint->trigger();
  EXPECT_TRUE(desktop.opened.isEmpty());
  ASSERT_EQ(boxes.size(), 2u);
  for (const ShownBox &box : boxes) {
    EXPECT_EQ(box.text, "Файл протокола не найден");
    EXPECT_EQ(box.caption, "Ошибка");
    EXPECT_EQ(box.flags, MB_ICONERROR);
  }
}

TEST_F(ProtocolMenu, PrintsEveryLineInAFixedPitch) {
  TDeviceInfo device{};
  device.DeviceKind = 1;
  device.DeviceNumber = 1234;
  TTestResults results;
  // Pages 0 to 119, each number padded to four places: page 7 gives three blanks and "7".
  for (int page = 0; page < 120; ++page) // a memory test with many failing pages
    results.Memory.FailedLines << QString("страница %1: запись байта 07h - Ошибка").arg(page, 4);
  results.Memory.Run = true;
  results.Memory.Verdict = "Память неисправна";
  // Blank lines of the protocol stay in the list as empty strings.
  const QStringList lines = ProtocolText(device, results, "05.03.2009 07:08:09").split("\r\n");

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(folder.file("protocol.pdf"));
  ASSERT_TRUE(PaintProtocolLines(printer, lines));
  const QString text = PdfText(folder.file("protocol.pdf"));
  // The text tool keeps the words and their order; runs of blanks come out as it lays them.
  const QString words = text.simplified();
  // simplified() folds padding and line ends into single blanks, so page 7 is sought with one
  // blank, and the verdict can be matched together with the section title that follows it.
  for (const char *line : {"Протокол проверки ВСК-4М №1234 от 05.03.2009 07:08:09",
                           "страница 7: запись байта 07h - Ошибка", "страница 119: запись байта 07h - Ошибка",
                           "Память неисправна 7. Тест АЦП не проводился.",
                           "8. Тест микросхемы термометра не проводился."})
    EXPECT_TRUE(words.contains(line)) << line;
  // Counted in text, not in words, where simplified() has already turned form feeds into blanks.
  EXPECT_GE(text.count('\f'), 2); // the lines run over onto further pages
}

#include "ProtocolMenuTest.moc"
