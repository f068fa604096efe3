#pragma once
// A part of the device parameters window for the window's own tests: the storing
// interval of the device's parameter block in a read-only edit, and a write of one
// word with a command of the test's; it keeps the results the window handed it.

#include "devicelink/core/Commands.h"
#include "devicelink/core/Link.h"
#include "devicelink/forms/UParam.h"
#include "platform/widgets/FormControls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <vector>

class TTestPart : public TParamPart {
public:
  static constexpr std::uint8_t WriteCommand = 0x16;

  explicit TTestPart(int clientHeight = 300) : clientHeight_(clientHeight) {}

  int ClientHeight() const override { return clientHeight_; }

  void CreateControls(QWidget *form, std::function<void()> askWrite) override {
    Label = NewLabel(form, "LabelValue", "Интервал", {Margin, ClockGroupBottom + 9, InnerWidth, 16});
    Edit = new QLineEdit(form);
    Edit->setObjectName("EditValue");
    Edit->setReadOnly(true);
    Edit->setAccessibleName(Label->text());
    Edit->setGeometry(Margin, ClockGroupBottom + 27, 73, 21);
    Button = NewButton(form, "ButtonPartWrite", "Записать", {Margin, ClockGroupBottom + 56, 75, 25});
    QObject::connect(Button, &QPushButton::clicked, form, std::move(askWrite));
  }

  int Read(TDeviceInfo &device) override {
    int output = 0, limit = 0;
    return ReadDeviceParams(device, value_, output, limit);
  }

  void ShowRead(int result) override {
    ShownReads.push_back(result);
    Edit->setText(QString::number(value_));
  }

  bool CanWrite() const override { return Writable; }

  int Write(TDeviceInfo &device) override {
    const std::uint8_t data[2] = {std::uint8_t(Value), std::uint8_t(Value >> 8)};
    ++Writes;
    return SendToDevice(device, WriteCommand, data, 2, 500, true);
  }

  void ShowWritten(int result) override { ShownWrites.push_back(result); }

  QLabel *Label = nullptr;
  QLineEdit *Edit = nullptr;
  QPushButton *Button = nullptr;
  bool Writable = true;
  int Value = 0x1234; // what Write sends
  int Writes = 0;
  std::vector<int> ShownReads, ShownWrites;

private:
  int clientHeight_;
  int value_ = 0;
};
