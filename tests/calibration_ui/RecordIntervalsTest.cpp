// The calibration program's part of the parameter window against a device in memory:
// the two intervals read with the program's command and written back with the two
// further words as read, its failures told in the program's link-error box, and
// never zeros over the device's words after a failed read.
#include "calibration/forms/RecordIntervals.h"
#include "devicelink/forms/UParam.h"
#include "tests/devicelink_ui/CaptionFit.h"
#include "tests/devicelink_ui/ParamInMemory.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace {

using calibration::TRecordIntervals;
using RecordIntervals = ParamInMemoryTest;

TEST_F(RecordIntervals, EditsAndWritesTheTwoIntervals) {
  const auto part = std::make_shared<TRecordIntervals>();
  TFParam param(nullptr, part);
  EXPECT_EQ(param.size(), QSize(231, 354));
  for (const char *readOnlyValue : {"Edit1", "Edit2", "Edit3"}) EXPECT_EQ(param.findChild<QLineEdit *>(readOnlyValue), nullptr);
  EXPECT_EQ(part->CSpinEdit1->value(), 60);
  EXPECT_EQ(part->CSpinEdit2->value(), 1);
  EXPECT_EQ(part->CSpinEdit1->maximum(), 65535);
  EXPECT_EQ(part->CSpinEdit1->accessibleName(), "Интервал сохранения данных в памяти");
  EXPECT_EQ(part->CSpinEdit2->accessibleName(), "Интервал выдачи данных  в порт");
  EXPECT_EQ(part->Label3->text(), "сек.");
  EXPECT_EQ(part->Label4->text(), "сек.");
  EXPECT_EQ(part->ButtonWriteParam->text(), "Запись");
  EXPECT_TRUE(part->Bevel2->geometry().contains(part->ButtonWriteParam->geometry()));
  EXPECT_TRUE(part->Bevel2->geometry().contains(part->CSpinEdit2->geometry()));
  EXPECT_EQ(param.findChild<QSpinBox *>("CSpinEdit1"), part->CSpinEdit1);
  EXPECT_TRUE(RequestsOf(0x3F).empty()); // the stored parameter block is not read
  param.show();
  EXPECT_EQ(ClippedCaptions(&param), "");

  part->CSpinEdit1->setValue(120);
  part->ButtonWriteParam->click();
  const auto writes = RequestsOf(WriteRecordCommand);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].data(), (std::vector<std::uint8_t>{0x78, 0x00, 0x01, 0x00, 0x07, 0x00, 0x00, 0x80}));
  EXPECT_TRUE(boxes.empty());

  // A failed write: the program's box under "Ошибка"; a failed clock write too, under "Запись".
  sim.queueReply(SimReply::DeviceError(7), 3);
  part->ButtonWriteParam->click();
  param.CheckBoxCur->setChecked(true);
  sim.queueReply(SimReply::WrongChecksum(), 3);
  param.ButtonWrite->click();
  EXPECT_EQ(boxes, (std::vector<QString>{
                       "Ошибка: точка не принята",
                       "Запись: Ошибка при передаче данных"}));
  // The shared clock group runs here too (its timer ticked by the test), and reads as
  // it is painted.
  ASSERT_TRUE(param.Timer1->isActive());
  QMetaObject::invokeMethod(param.Timer1, "timeout", Qt::DirectConnection);
  ASSERT_FALSE(param.StaticTextDateTime->text().isEmpty());
  EXPECT_EQ(QAccessible::queryAccessibleInterface(param.StaticTextDateTime)->text(QAccessible::Name),
            param.StaticTextDateTime->text());
}

TEST_F(RecordIntervals, AFailedReadIsToldAndNeverWritesZerosOverTheDevicesWords) {
  sim.queueReply(SimReply::NoAnswer(), 3);
  const auto part = std::make_shared<TRecordIntervals>();
  TFParam param(nullptr, part);
  EXPECT_EQ(part->CSpinEdit1->value(), 0);
  EXPECT_EQ(part->CSpinEdit2->value(), 0);
  EXPECT_EQ(boxes, (std::vector<QString>{"Ошибка: Нет связи с прибором"}));
  EXPECT_FALSE(part->ButtonWriteParam->isEnabled());
  EXPECT_FALSE(part->CanWrite());
  part->ButtonWriteParam->click();
  EXPECT_TRUE(RequestsOf(WriteRecordCommand).empty());
}
} // namespace
