// A picture of the main window with a recording open, for the documentation. Opt-in:
// runs only when KALVERO_SCREENSHOT_DIR names the folder to write it to.
#include "tests/viewer_ui/ViewerUiSupport.h"

#include "platform/widgets/DBGrid.h"
#include "tests/support/Screenshots.h"

#include <QDir>

using MainWindowScreenshot = MainWindowTest;

TEST_F(MainWindowScreenshot, SavesTheWindowWithARecordingOpen) {
  if (ShotFolder().isEmpty()) GTEST_SKIP() << "set KALVERO_SCREENSHOT_DIR to write the picture";
  QDir().mkpath(ShotFolder());
  MakeDataFolder();
  QDir().mkpath(DataPath("Прибор №102345"));
  WriteRecording(DataPath("Прибор №102345") + "/02-06-07 09-15-00.dat", {{Stamp(9, 15, 0), 4.2}}, 102345);
  TFMain &w = Start();
  w.resize(1000, 620);
  w.show();
  Select(Node(DeviceFolder, TenMinutesFile));
  w.TreeView1DblClick();
  Node(DeviceFolder)->setExpanded(true);
  w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(3, 0));
  SaveShot(&w, "main-window");
}
