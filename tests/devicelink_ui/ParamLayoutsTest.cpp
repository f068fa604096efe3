// The parameter window's calibration layout against a device in memory: the two
// intervals read through the program's command and written back with the two further
// words as read, the link-error box the program gave, and what the two layouts share.
#include "Commands.h"
#include "DialogTestSupport.h"
#include "Link.h"
#include "LinkSession.h"
#include "SimulatedPorts.h"
#include "UParam.h"
#include "WaitUntil.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {
constexpr std::uint8_t ReadRecordCommand = 0x15, WriteRecordCommand = 0x16;

// A program's link-error box with a text for the device's error 7 beside the common ones.
const TLinkErrorBox ProgramLinkErrors{
    {{lrNoAnswer, NoLinkText}, {lrBadChecksum, TransferErrorText}, {DeviceErrorResult(7), "точка не принята"}}, false};

// The calibration program's commands as the window's hooks call them.
TParamHooks CalibrationHooks() {
  TParamHooks hooks;
  hooks.ReadRecordParams = [](TDeviceInfo &device, TRecordParams &params) -> int {
    const int result = SendToDevice(device, ReadRecordCommand, nullptr, 0, 500, true);
    if (result != lrOk) return result;
    const auto word = [](int k) { return AnswerDataByte(Link().LinkAnswer, k) | AnswerDataByte(Link().LinkAnswer, k + 1) << 8; };
    params = {word(0), word(2), word(4), word(6)};
    return lrOk;
  };
  hooks.WriteRecordParams = [](TDeviceInfo &device, const TRecordParams &params) {
    std::uint8_t data[8];
    const int words[] = {params.SaveInterval, params.OutputInterval, params.Word3, params.Word4};
    for (int i = 0; i < 4; ++i) {
      data[2 * i] = std::uint8_t(words[i]);
      data[2 * i + 1] = std::uint8_t(words[i] >> 8);
    }
    return SendToDevice(device, WriteRecordCommand, data, 8, 500, true);
  };
  return hooks;
}

class ParamLayouts : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    sim.setEcho(ReadRecordCommand, {0x3C, 0x00, 0x01, 0x00, 0x07, 0x00, 0x00, 0x80});
    sim.setEcho(WriteRecordCommand, {});
    port.OpenLine(3, 115200);
    Link().Port = &port;
    Link().CurrentDevice = MakeDevice(1, "COM3", 1234);
    Link().DeviceConnected = true;
    SetLinkErrorBox(ProgramLinkErrors);
    SetMessageBoxHandler([this](const QString &text, const QString &caption, int) {
      boxes.push_back(caption + ": " + text);
      return IDOK;
    });
  }
  void TearDown() override {
    SetMessageBoxHandler({});
    Link().Port = nullptr;
    Link().DeviceConnected = false;
    SetLinkErrorBox(LinkErrorTexts);
    DialogTest::TearDown();
  }

  std::vector<SimRequest> RequestsOf(std::uint8_t command) const {
    std::vector<SimRequest> found;
    for (const SimRequest &r : sim.requests())
      if (r.command() == command) found.push_back(r);
    return found;
  }

  SimulatedPorts ports;
  InMemoryDevice &sim = ports.add(3);
  SimulatedPort port{ports};
  std::vector<QString> boxes;
};

TEST_F(ParamLayouts, TheCalibrationLayoutEditsAndWritesTheTwoIntervals) {
  TFParam param(nullptr, {TParamLayout::EditableIntervals, 354}, CalibrationHooks());
  EXPECT_EQ(param.size(), QSize(231, 354));
  ASSERT_NE(param.CSpinEdit1, nullptr);
  EXPECT_EQ(param.Edit1, nullptr);
  EXPECT_EQ(param.Edit2, nullptr);
  EXPECT_EQ(param.Edit3, nullptr);
  EXPECT_EQ(param.CSpinEdit1->value(), 60);
  EXPECT_EQ(param.CSpinEdit2->value(), 1);
  EXPECT_EQ(param.CSpinEdit1->maximum(), 65535);
  EXPECT_EQ(param.CSpinEdit1->accessibleName(), "Интервал сохранения данных в памяти");
  EXPECT_EQ(param.CSpinEdit2->accessibleName(), "Интервал выдачи данных  в порт");
  EXPECT_EQ(param.ButtonWriteParam->text(), "Запись");
  EXPECT_TRUE(param.Bevel2->geometry().contains(param.ButtonWriteParam->geometry()));
  EXPECT_TRUE(param.Bevel2->geometry().contains(param.CSpinEdit2->geometry()));
  EXPECT_TRUE(RequestsOf(0x3F).empty()); // the viewer's parameter block is not read

  param.CSpinEdit1->setValue(120);
  param.ButtonWriteParam->click();
  const auto writes = RequestsOf(WriteRecordCommand);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].data(), (std::vector<std::uint8_t>{0x78, 0x00, 0x01, 0x00, 0x07, 0x00, 0x00, 0x80}));
  EXPECT_TRUE(boxes.empty());

  // A failed write: the program's box under "Ошибка"; a failed clock write too, under "Запись".
  sim.queueReply(SimReply::DeviceError(7), 3);
  param.ButtonWriteParam->click();
  param.CheckBoxCur->setChecked(true);
  sim.queueReply(SimReply::WrongChecksum(), 3);
  param.ButtonWrite->click();
  EXPECT_EQ(boxes, (std::vector<QString>{
                       "Ошибка: точка не принята",
                       "Запись: Ошибка при передаче данных"}));
  // The shared clock group runs here too, and reads as it is painted.
  ASSERT_TRUE(WaitServing([&] { return !param.StaticTextDateTime->text().isEmpty(); }, 3000));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(param.StaticTextDateTime)->text(QAccessible::Name),
            param.StaticTextDateTime->text());
}

TEST_F(ParamLayouts, AFailedReadIsToldAndNeverWritesZerosOverTheDevicesWords) {
  sim.queueReply(SimReply::NoAnswer(), 3);
  TFParam param(nullptr, {TParamLayout::EditableIntervals, 354}, CalibrationHooks());
  EXPECT_EQ(param.CSpinEdit1->value(), 0);
  EXPECT_EQ(param.CSpinEdit2->value(), 0);
  EXPECT_EQ(boxes, (std::vector<QString>{"Ошибка: Нет связи с прибором"}));
  EXPECT_FALSE(param.ButtonWriteParam->isEnabled());
  param.ButtonWriteParam->click();
  EXPECT_TRUE(RequestsOf(WriteRecordCommand).empty());
}

TEST_F(ParamLayouts, TheViewersLayoutKeepsItsReadOnlyValues) {
  TFParam param(nullptr, {TParamLayout::ReadOnlyValues, 375});
  EXPECT_EQ(param.size(), QSize(231, 375));
  EXPECT_EQ(param.CSpinEdit1, nullptr);
  EXPECT_EQ(param.ButtonWriteParam, nullptr);
  ASSERT_NE(param.Edit2, nullptr);
  EXPECT_EQ(param.Edit2->text(), "60"); // the simulated device's stored block
  EXPECT_EQ(RequestsOf(0x3F).size(), 1u);
  EXPECT_TRUE(RequestsOf(ReadRecordCommand).empty());
  // Both show the device clock.
  ASSERT_TRUE(WaitServing([&] { return !param.StaticTextDateTime->text().isEmpty(); }, 3000));
}
} // namespace
