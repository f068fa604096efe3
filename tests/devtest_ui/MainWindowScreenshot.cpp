// Pictures of the connected main window and of the test panel for both device kinds,
// for the documentation.
// Opt-in: runs only when KALVERO_SCREENSHOT_DIR names the folder to write them to.
#include "tests/devtest_ui/DevtestUiSupport.h"

#include "devicelink/core/LinkSession.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/ValueLabel.h"

#include "tests/support/Screenshots.h"

#include <QDir>
#include <QLabel>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

namespace {
// Brings the window into a state worth showing, through the same buttons and handlers a person
// uses, and saves it as a picture. Each test adds its device before the connect, then stops the
// timers so that no poll or test tick changes the window while it is drawn. SetUp skips the test
// when no folder is given, before any window is built.
class DevtestScreenshots : public DevtestWindowTest {
protected:
  void SetUp() override {
    DevtestWindowTest::SetUp();
    if (ShotFolder().isEmpty()) GTEST_SKIP() << "set KALVERO_SCREENSHOT_DIR to write the pictures";
    QDir().mkpath(ShotFolder());
  }
};
} // namespace

TEST_F(DevtestScreenshots, ConnectedToAnIndicator) {
  InMemoryDevice &sim = AddDevice(3, TestModeIndicator(1234, "ver 1.02 Co sim"));
  TDateTime clock = 0;
  ASSERT_TRUE(TryEncodeDateTime({2009, 3, 5, 14, 7, 9, 0}, clock));
  SetSimDeviceClock(sim.state(), clock);
  TFMain &w = Start();
  w.show();
  ConnectThrough(3);
  ASSERT_TRUE(Link().DeviceConnected);
  // One poll by hand brings the device's date and time into the picture.
  Tick(w.Timer1);
  ASSERT_FALSE(w.StaticTextDateTime->text().isEmpty());
  w.Timer1->stop();
  SaveShot(&w, "devtest-vsk");
}

TEST_F(DevtestScreenshots, ConnectedToAUnit) {
  AddDevice(4, Unit(77, {{17, 0x80}, {25, 0x00}}));
  TFMain &w = Start();
  w.show();
  ConnectThrough(4);
  ASSERT_TRUE(Link().DeviceConnected);
  w.Timer1->stop();
  SaveShot(&w, "devtest-trmd");
}

TEST_F(DevtestScreenshots, IndicatorTestsPanel) {
  AddDevice(3, TestModeIndicator(1234, "ver 1.02 Co sim"));
  TFMain &w = Start();
  w.show();
  ConnectThrough(3);
  ASSERT_TRUE(Link().DeviceConnected);
  w.Timer1->stop();
  w.BitBtnStartTestMode->click();
  w.Timer2->stop();
  w.ButtonStartInd->click();
  // Tags 41 to 46 light segments a to f of the leftmost digit, a 0. Tags 31 to 34, 36 and 37 leave
  // out segment e of the next digit, a 9. Tag 18 is the rightmost decimal point and 51 the upper
  // lamp.
  for (int tag : {41, 42, 43, 44, 45, 46, 31, 32, 33, 34, 36, 37, 18, 51}) w.Shape11MouseDown(tag);
  w.CheckBoxIndOk->setChecked(true);
  // Stopped a second time, because a test command switches Timer2 on again when it is done.
  w.Timer2->stop();
  SaveShot(&w, "devtest-tests-vsk");
}

TEST_F(DevtestScreenshots, UnitTestsPanel) {
  AddDevice(4, Unit(77, {{17, 0x80}, {25, 0x00}}));
  TFMain &w = Start();
  w.show();
  ConnectThrough(4);
  ASSERT_TRUE(Link().DeviceConnected);
  w.Timer1->stop();
  w.BitBtnStartTestMode->click();
  w.Timer2->stop();
  // The unit's tests sit on PageControl1, the indicator's on PageControl2.
  w.PageControl1->setCurrentWidget(w.TabSheet9);
  w.ButtonLampPusk->click();
  w.ShapeLampGreenMouseDown(1);
  SaveShot(&w, "devtest-tests-trmd");
}

TEST_F(DevtestScreenshots, MemoryTestUnderWay) {
  SimDeviceState device = TestModeIndicator(1234, "ver 1.02 Co sim");
  device.memoryTest.every = std::chrono::milliseconds(1);
  device.memoryTest.failingPages = {377};
  device.memoryTest.stopAfterPage = 400; // then silent: the picture holds still
  AddDevice(3, device);
  TFMain &w = Start();
  w.show();
  ConnectThrough(3);
  ASSERT_TRUE(Link().DeviceConnected);
  w.Timer1->stop();
  w.BitBtnStartTestMode->click();
  w.PageControl2->setCurrentWidget(w.TabSheet5);
  const TDateTime now = Now();
  w.Session.Clock = [now] { return now; }; // no silence ends it while the picture is taken
  w.ButtonMemoryStart->click();
  // Waiting for the page and not for a time makes the picture repeatable. Page 377, which fails,
  // has gone by then.
  ASSERT_TRUE(PassUntil([&] { return main->Session.Memory.Page == 400; }, std::chrono::seconds(10)));
  w.Timer2->stop();
  SaveShot(&w, "devtest-memory");
  // The device stays silent after page 400, so the test would not end by itself. In state tsMemory
  // the window refuses to disconnect or close, so the state is cleared by hand.
  main->Session.State = tsNone;
}
