#pragma once
// The viewer's part of the device parameters window: the two recording intervals and
// the relay load limit of the device's stored parameter block, read once at opening
// and shown read-only.

#include "devicelink/forms/UParam.h"

class QLabel;
class QLineEdit;

namespace viewer {

class TParamBlockValues : public TParamPart {
public:
  int ClientHeight() const override { return 375; }
  void CreateControls(QWidget *form, std::function<void()> askWrite) override;
  int Read(TDeviceInfo &device) override;
  void ShowRead(int result) override;

  QLabel *Label1 = nullptr, *Label3 = nullptr; // storing interval and its unit
  QLabel *Label2 = nullptr, *Label4 = nullptr; // port-output interval and its unit
  QLabel *Label5 = nullptr;
  QLineEdit *Edit2 = nullptr; // storing interval, seconds
  QLineEdit *Edit3 = nullptr; // port-output interval, seconds
  QLineEdit *Edit1 = nullptr; // relay load limit, kN

private:
  int SaveInterval = 0, OutputInterval = 0, Limit = 0; // as the last read left them
};

} // namespace viewer
