// Pictures of the calibration window for docs/screenshots, taken only when
// KALVERO_SCREENSHOT_DIR names the folder.
#include "tests/calibration_ui/CalibUiSupport.h"

#include "calibration/forms/UPoint.h"
#include "calibration/forms/UTabClbr.h"
#include "devicelink/forms/UParam.h"
#include "tests/support/Screenshots.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {
// Takes pictures of the calibration window and its dialogs, and skips each test when no output
// folder is given. The tests run the window against an in-memory device: the INI file is written
// before Start, the device is added before ConnectThrough, and readings are sent before a point is
// added.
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
  // Set before the dialog is constructed; mode 0 prompts for a load, mode 1 for the relay level.
  PointDialogMode = 0;
  TFPoint dialog;
  dialog.Edit1->setText("12,3");
  dialog.show();
  SaveShot(&dialog, "calibration-point");
}

TEST_F(CalibScreenshots, TwoPointsWithTheRelayLineTheStoredTableAndTheParameters) {
  InMemoryDevice &sim = AddIndicator(3, 1234);
  ASSERT_TRUE(WriteFileBytes(ProgramIniPath(), "[Form]\r\nLimitPress=16\r\n"));
  TFMain &w = Start();
  w.show();
  ConnectThrough(w, 3);
  AddPoint(sim, w, 1200, "12,3");
  AddPoint(sim, w, 2000, "25,0");
  // AddPoint's handler has used up its one answer, so the limit prompt needs its own.
  AnswerPointDialogs({"12,3"});
  w.MenuManagerLimitClick();
  // 1600 lies between the two points' codes, 1200 and 2000.
  Measure(sim, w, 1600);
  SaveShot(&w, "calibration-points");

  // Without a queued answer, a yes/no question gets No.
  answers = {IDYES};
  w.MenuManagerConnectClick();
  ConnectThrough(w, 3);
  // Replaces the point-dialog handler, which would cancel these dialogs without a picture.
  SetModalHandler([&](QDialog *dialog) {
    dialog->show();
    if (qobject_cast<TFTablClbr *>(dialog)) SaveShot(dialog, "calibration-stored-table");
    if (auto *param = qobject_cast<TFParam *>(dialog)) {
      Tick(param->Timer1); // its clock's first tick
      EXPECT_FALSE(param->StaticTextDateTime->text().isEmpty());
      SaveShot(dialog, "calibration-parameters");
    }
    return int(mrCancel);
  });
  w.MenuManagerReadCalibrClick();
  w.MenuManagerInitClick();
}
