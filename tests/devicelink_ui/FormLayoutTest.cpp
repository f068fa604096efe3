// The forms have fixed pixel layouts: every fixed caption must fit its control.

#include "CaptionFit.h"
#include "DialogTestSupport.h"
#include "LinkSession.h"
#include "ParamTestPart.h"
#include "UAbout.h"
#include "UInfo.h"
#include "UParam.h"
#include "USelConnect.h"
#include "USetupCOM.h"

#include <memory>

using FormLayout = DialogTest;

TEST_F(FormLayout, EveryFixedCaptionFitsItsControl) {
  Link().CurrentDevice.DeviceKind = 2; // the longer caption of Label2
  AddFound(MakeDevice(1, "COM3", 1));
  std::unique_ptr<QWidget> forms[] = {std::make_unique<TFSelConnect>(),
                                      std::make_unique<TFSelConnect>(nullptr, TSelConnectVariant::Fixed),
                                      std::make_unique<TFSetupCOM>(), std::make_unique<TFInfo>(),
                                      std::make_unique<TFParam>(nullptr, std::make_shared<TTestPart>()),
                                      std::make_unique<TFAbout>()};
  for (const auto &form : forms) {
    form->show();
    ProcessMessages();
    EXPECT_EQ(ClippedCaptions(form.get()), "") << form->objectName().toStdString();
    form->hide();
  }
}
