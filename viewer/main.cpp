// The program's entry: the application with its title, the four windows created in
// this order, the message loop, and the windows destroyed in reverse order (the
// information window stores its position before the main window writes the INI file).
#include "Application.h"
#include "UInfo.h"
#include "UMain.h"
#include "UPreview.h"
#include "URep.h"

using namespace viewer;

int main(int argc, char **argv) {
  TApplication application(argc, argv);
  SetApplicationTitle(ProgramTitle);
  application.setQuitOnLastWindowClosed(false);

  FMain = new TFMain;
  FInfo = new TFInfo;
  FPreview = new TFPreview;
  FRep = new TFRep;
  QObject::connect(FMain, &TFMain::FormClosed, &application, &QCoreApplication::quit);
  FMain->show();

  const int result = application.exec();

  delete FRep;
  FRep = nullptr;
  delete FPreview;
  FPreview = nullptr;
  delete FInfo;
  FInfo = nullptr;
  delete FMain;
  FMain = nullptr;
  return result;
}
