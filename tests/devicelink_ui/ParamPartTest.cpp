// The parameter window with a program's part, against a device in memory: the part
// sets the window's height and puts its controls below the clock group; its write and
// the window's clock write each tell their own failures, through the program's
// link-error box; the clock group runs beside the part.
#include "devicelink/forms/UParam.h"
#include "tests/devicelink_ui/ParamInMemory.h"
#include "tests/devicelink_ui/ParamTestPart.h"
#include "tests/devicelink_ui/ParamTiming.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using ParamPart = ParamInMemoryTest;

TEST_F(ParamPart, ThePartSetsTheHeightAndHasItsControlsBelowTheClock) {
  for (const int height : {354, 375}) {
    SCOPED_TRACE(height);
    const auto part = std::make_shared<TTestPart>(height);
    TFParam param(nullptr, part);
    EXPECT_EQ(param.size(), QSize(231, height));
    EXPECT_EQ(param.findChild<QLineEdit *>("EditValue"), part->Edit);
    EXPECT_EQ(part->Edit->text(), "60"); // the simulated device's stored block
    EXPECT_GE(part->Label->geometry().top(), param.Bevel1->geometry().bottom());
    EXPECT_EQ(param.ButtonExit->geometry().bottom(), height - 8 - 1);
  }
  EXPECT_EQ(RequestsOf(0x3F).size(), 2u);
  EXPECT_TRUE(RequestsOf(ReadRecordCommand).empty());
}

TEST_F(ParamPart, ThePartsWriteAndTheClockWriteEachTellTheirOwnFailure) {
  const auto part = std::make_shared<TTestPart>();
  TFParam param(nullptr, part);
  part->Button->click();
  ASSERT_EQ(RequestsOf(TTestPart::WriteCommand).size(), 1u);
  EXPECT_EQ(RequestsOf(TTestPart::WriteCommand)[0].data(), (std::vector<std::uint8_t>{0x34, 0x12}));

  // A failed part write goes to the part; a failed clock write is the window's box
  // under "Запись", in the program's texts.
  sim.queueReply(SimReply::DeviceError(7), 3);
  part->Button->click();
  param.CheckBoxCur->setChecked(true);
  sim.queueReply(SimReply::WrongChecksum(), 3);
  param.ButtonWrite->click();
  EXPECT_EQ(part->ShownWrites, (std::vector<int>{lrOk, DeviceErrorResult(7)}));
  EXPECT_EQ(boxes, (std::vector<QString>{"Запись: Ошибка при передаче данных"}));
  // The shared clock group runs beside the part, and reads as it is painted.
  TimerTick(param);
  ASSERT_FALSE(param.StaticTextDateTime->text().isEmpty());
  EXPECT_EQ(QAccessible::queryAccessibleInterface(param.StaticTextDateTime)->text(QAccessible::Name),
            param.StaticTextDateTime->text());
}
} // namespace
