// Pictures of the converter and thermometer tabs while their frames come in, for the
// documentation. Opt-in: runs only when KALVERO_SCREENSHOT_DIR names the folder.
#include "tests/devtest_ui/DevtestUiSupport.h"

#include "devicelink/core/LinkSession.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/ValueLabel.h"
#include "tests/support/Screenshots.h"

#include <QDir>
#include <QPushButton>
#include <QTimer>

using namespace std::chrono_literals;

namespace {
// Puts a device with fixed samples into tests mode, starts one streamed test, waits for its result
// text and saves the window as a picture. InTestsMode does the shared part and must come first,
// since the start buttons belong to tests mode. Without a picture folder SetUp skips the test
// before its body runs.
class AdcScreenshots : public DevtestWindowTest {
protected:
  void SetUp() override {
    DevtestWindowTest::SetUp();
    if (ShotFolder().isEmpty()) GTEST_SKIP() << "set KALVERO_SCREENSHOT_DIR to write the pictures";
    QDir().mkpath(ShotFolder());
  }

  TFMain &InTestsMode() {
    SimDeviceState state = TestModeIndicator(1234, "ver 1.02 Co sim");
    state.testSecond = 20ms;
    state.converterSamples = {1003, 1001, 1002, 1000, 999, 1001, 1003, 1002, 1000, 1001, 1002, 1004, 1001, 1000, 999, 1002};
    state.thermometerRaw = 637;
    AddDevice(3, state);
    TFMain &w = Start();
    w.show();
    ConnectThrough(3);
    // EXPECT and not ASSERT, whose bare return does not compile in a function that returns a
    // reference.
    EXPECT_TRUE(Link().DeviceConnected);
    w.Timer1->stop();
    w.BitBtnStartTestMode->click();
    return w;
  }
};
} // namespace

TEST_F(AdcScreenshots, ConverterTab) {
  TFMain &w = InTestsMode();
  w.PageControl2->setCurrentWidget(w.TabSheet6);
  w.ButtonADCStart->click();
  ASSERT_TRUE(PassUntil([&] { return !w.StaticTextADCRes->text().isEmpty(); }, 3s));
  // The start switched the test timer on; stopped here, it cannot change the tab while the picture
  // is taken.
  w.Timer2->stop();
  SaveShot(&w, "devtest-tests-converter");
  w.ButtonStopADC->click();
}

TEST_F(AdcScreenshots, ThermometerTab) {
  TFMain &w = InTestsMode();
  w.PageControl2->setCurrentWidget(w.TabSheet7);
  w.ButtonTermoStart->click();
  ASSERT_TRUE(PassUntil([&] { return !w.StaticTextTermo->text().isEmpty(); }, 3s));
  w.Timer2->stop();
  SaveShot(&w, "devtest-tests-thermometer");
  w.ButtonTermoStop->click();
}
