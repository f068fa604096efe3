// The program's entry: the application, the main window, the message loop.
#include "devtest/forms/UMain.h"
#include "platform/widgets/Application.h"

using namespace devtest;

int main(int argc, char **argv) {
  TApplication application(argc, argv);
  SetApplicationTitle("devtest");
  application.setQuitOnLastWindowClosed(false);

  FMain = new TFMain;
  QObject::connect(FMain, &TFMain::FormClosed, &application, &QCoreApplication::quit);
  FMain->show();

  const int result = application.exec();

  delete FMain;
  FMain = nullptr;
  return result;
}
