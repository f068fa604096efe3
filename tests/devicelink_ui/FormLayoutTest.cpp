// The forms have fixed pixel layouts: every fixed caption must fit its control.

#include "DialogTestSupport.h"
#include "LinkSession.h"
#include "UAbout.h"
#include "UInfo.h"
#include "UParam.h"
#include "USelConnect.h"
#include "USetupCOM.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <memory>

namespace {
// A push button's own size hint has a minimum width of its own, so its room is
// measured from the text, the icon and the style's bevel.
int PushButtonNeeds(const QPushButton *button) {
  int width = button->fontMetrics().horizontalAdvance(button->text()) + 12;
  if (!button->icon().isNull()) width += button->iconSize().width() + 4;
  return width;
}

std::string ClippedCaptions(const QWidget *form) {
  QStringList clipped;
  for (const QLabel *label : form->findChildren<QLabel *>()) {
    if (!label->objectName().startsWith("Label")) continue;
    const bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                        : label->sizeHint().width() <= label->width();
    if (!fits) clipped << label->text();
  }
  for (const QCheckBox *box : form->findChildren<QCheckBox *>())
    if (box->sizeHint().width() > box->width()) clipped << box->text();
  for (const QPushButton *button : form->findChildren<QPushButton *>())
    if (PushButtonNeeds(button) > button->width()) clipped << button->text();
  return clipped.join(" | ").toStdString();
}
} // namespace

using FormLayout = DialogTest;

TEST_F(FormLayout, EveryFixedCaptionFitsItsControl) {
  Link().CurrentDevice.DeviceKind = 2; // the longer caption of Label2
  AddFound(MakeDevice(1, "COM3", 1));
  std::unique_ptr<QWidget> forms[] = {std::make_unique<TFSelConnect>(),
                                      std::make_unique<TFSelConnect>(nullptr, TSelConnectVariant::Fixed),
                                      std::make_unique<TFSetupCOM>(), std::make_unique<TFInfo>(),
                                      std::make_unique<TFParam>(nullptr, TParamLayout{TParamLayout::ReadOnlyValues, 375}),
                                      std::make_unique<TFParam>(nullptr, TParamLayout{TParamLayout::EditableIntervals, 354}),
                                      std::make_unique<TFAbout>()};
  for (const auto &form : forms) {
    form->show();
    ProcessMessages();
    EXPECT_EQ(ClippedCaptions(form.get()), "") << form->objectName().toStdString();
    form->hide();
  }
}
