// The program's entry: the main window and then the information window, the message
// loop, and the windows destroyed in reverse order (the information window stores its
// position before the main window writes the INI file).
#include "calibration/forms/UMain.h"
#include "devicelink/forms/UInfo.h"
#include "platform/widgets/Application.h"
#include "serial/CommPort.h"

#include <QFileInfo>

using namespace calibration;

int main(int argc, char **argv) {
  TApplication application(argc, argv);
  // No title of its own: boxes that name the program carry the program file's name.
  SetApplicationTitle(QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName());
  application.setQuitOnLastWindowClosed(false);

  TCommPort port(nullptr); // the main window's port, which outlives it
  FMain = new TFMain(port);
  FInfo = new TFInfo(nullptr, TInfoKinds::IndicatorOnly);
  QObject::connect(FMain, &TFMain::FormClosed, &application, &QCoreApplication::quit);
  FMain->show();

  const int result = application.exec();

  delete FInfo;
  FInfo = nullptr;
  delete FMain;
  FMain = nullptr;
  return result;
}
