// Pictures of the calibration window for docs/screenshots, taken only when
// KALVERO_SCREENSHOT_DIR names the folder.
#include "CalibUiSupport.h"

#include "Screenshots.h"
#include "UPoint.h"

#include <QLineEdit>

namespace {
class CalibScreenshots : public CalibWindowTest {
protected:
  void SetUp() override {
    if (ShotFolder().isEmpty()) GTEST_SKIP() << "KALVERO_SCREENSHOT_DIR is not set";
    CalibWindowTest::SetUp();
  }
};
} // namespace

TEST_F(CalibScreenshots, ConnectedMainWindow) {
  AddIndicator(3, 1234);
  ASSERT_TRUE(WriteFileBytes(ProgramIniPath(), "[Form]\r\nLimitPress=16\r\n"));
  TFMain &w = Start();
  w.show();
  ConnectThrough(w, 3);
  SaveShot(&w, "calibration-main");
}

TEST_F(CalibScreenshots, PointDialog) {
  PointDialogMode = 0;
  TFPoint dialog;
  dialog.Edit1->setText("12,3");
  dialog.show();
  SaveShot(&dialog, "calibration-point");
}
