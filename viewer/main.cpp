// The program's entry: the application with its title, the windows, the message loop,
// and the windows destroyed again.
#include "platform/widgets/Application.h"
#include "viewer/forms/ProgramWindows.h"
#include "viewer/forms/UMain.h"

using namespace viewer;

int main(int argc, char **argv) {
  TApplication application(argc, argv);
  SetApplicationTitle(ProgramTitle);
  application.setQuitOnLastWindowClosed(false);

  CreateProgramWindows();
  QObject::connect(FMain, &TFMain::FormClosed, &application, &QCoreApplication::quit);
  FMain->show();

  const int result = application.exec();

  DestroyProgramWindows();
  return result;
}
