// The program's entry: the application, the main window, the message loop.
#include "devtest/forms/UMain.h"
#include "platform/widgets/Application.h"
#include "serial/CommPort.h"

using namespace devtest;

int main(int argc, char **argv) {
  TApplication application(argc, argv);
  SetApplicationTitle("devtest");
  application.setQuitOnLastWindowClosed(false);

  // The main window's port, which outlives it: COM2 at 9600 baud until a connect
  // opens the device's line.
  TCommPort port;
  port.SetComNumber(2);
  port.SetIBuffSize(2048);
  port.SetOBuffSize(4096);
  port.SetBaud(9600);
  port.SetDataBits(8);
  FMain = new TFMain(port);
  QObject::connect(FMain, &TFMain::FormClosed, &application, &QCoreApplication::quit);
  FMain->show();

  const int result = application.exec();

  delete FMain;
  FMain = nullptr;
  return result;
}
