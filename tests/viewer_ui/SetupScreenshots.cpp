// Pictures of the settings dialog (both pages) and of the page setup dialog, for the
// documentation. Opt-in: runs only when KALVERO_SCREENSHOT_DIR names the folder.
#include "tests/viewer_ui/SetupSupport.h"

#include "tests/support/Screenshots.h"
#include "viewer/forms/USetup.h"
#include "viewer/forms/USetupPage.h"

#include <QDir>
#include <QTabWidget>

using SetupScreenshots = SetupDialogTest;

TEST_F(SetupScreenshots, SavesBothDialogs) {
  if (ShotFolder().isEmpty()) GTEST_SKIP() << "set KALVERO_SCREENSHOT_DIR to write the pictures";
  QDir().mkpath(ShotFolder());
  ProgramSettings.Graph[0].GradientVisible = 1;
  ProgramSettings.Graph[0].ColorStart = 0x00FFF8F0;
  ProgramSettings.Graph[0].ColorEnd = 0x00E0C0A0;
  ProgramSettings.ColorGrid = 1;
  ProgramSettings.PageNumVisible = 1;
  ProgramSettings.Orientation = 0;

  TFSetup setup;
  Activate(setup);
  SaveShot(&setup, "settings-charts");
  setup.PageControl1->setCurrentIndex(1);
  SaveShot(&setup, "settings-table");

  TFSetupPage page;
  Activate(page);
  SaveShot(&page, "page-setup");
}
