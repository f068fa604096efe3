// The protocol commands of the main window: writing "report.txt" beside the program,
// handing it to the desktop's viewer, and what they say when there is no protocol.
#include "DevtestUiSupport.h"

#include "Cp1251.h"

#include <QAction>
#include <QTimer>
#include <QDesktopServices>
#include <QFile>
#include <QUrl>

namespace {
// Catches what the window hands to the desktop instead of starting a viewer.
class DesktopCatcher : public QObject {
  Q_OBJECT
public:
  DesktopCatcher() { QDesktopServices::setUrlHandler("file", this, "Open"); }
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
  ASSERT_TRUE(DeviceConnected);
  w.Timer1->stop();
  CurrentDevice.BytesSent = 40;
  CurrentDevice.BytesReceived = 52;
  CurrentDevice.BadPackets = 0;

  w.ButtonNewProtClick();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Файл-протокол создан");
  QFile file(ReportPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = FromCp1251(file.readAll());
  EXPECT_TRUE(text.startsWith("Протокол проверки ВСК-4М №1234 от ")) << text.left(60).toStdString();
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

#include "ProtocolMenuTest.moc"
