// The forms have fixed pixel layouts: every fixed caption must fit its control.

#include "devicelink/core/LinkSession.h"
#include "devicelink/forms/UAbout.h"
#include "devicelink/forms/UInfo.h"
#include "devicelink/forms/UParam.h"
#include "devicelink/forms/USelConnect.h"
#include "devicelink/forms/USetupCOM.h"
#include "tests/devicelink_ui/CaptionFit.h"
#include "tests/devicelink_ui/DialogTestSupport.h"
#include "tests/devicelink_ui/ParamTestPart.h"

#include <memory>

using FormLayout = DialogTest;

// The link state is filled before the forms are built, because TFInfo chooses its Label2 caption
// from the record's kind in its constructor. Kind 2 gives "Номера приборов" where kind 1 gives
// "Номер прибора".
TEST_F(FormLayout, EveryFixedCaptionFitsItsControl) {
  Link().CurrentDevice.DeviceKind = 2; // the longer caption of Label2
  AddFound(MakeDevice(1, "COM3", 1));
  // TFSelConnect and its Fixed variant are separate entries, so the captions of both are measured.
  std::unique_ptr<QWidget> forms[] = {std::make_unique<TFSelConnect>(),
                                      std::make_unique<TFSelConnect>(nullptr, TSelConnectVariant::Fixed),
                                      std::make_unique<TFSetupCOM>(), std::make_unique<TFInfo>(),
                                      std::make_unique<TFParam>(nullptr, std::make_shared<TTestPart>()),
                                      std::make_unique<TFAbout>()};
  for (const auto &form : forms) {
    form->show();
    ProcessMessages();
    // An empty string means that no caption was clipped. The object name tells which form failed,
    // since one loop serves them all.
    EXPECT_EQ(ClippedCaptions(form.get()), "") << form->objectName().toStdString();
    form->hide();
  }
}
