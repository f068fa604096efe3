#pragma once
// The calibration program's part of the device parameters window: the device's two
// recording intervals in spin edits, read at opening and written with "Запись"; the
// two further words of the recording parameters are written back as read.

#include "devicelink/forms/UParam.h"

class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;

namespace calibration {

class TRecordIntervals : public TParamPart {
public:
  int ClientHeight() const override { return 354; }
  void CreateControls(QWidget *form, std::function<void()> askWrite) override;
  int Read(TDeviceInfo &device) override;
  void ShowRead(int result) override;
  // Only after a read: zeros never overwrite the device's four words.
  bool CanWrite() const override { return ParamsRead; }
  int Write(TDeviceInfo &device) override;
  void ShowWritten(int result) override;

  QFrame *Bevel2 = nullptr;
  QLabel *Label1 = nullptr, *Label3 = nullptr; // storing interval and its unit
  QLabel *Label2 = nullptr, *Label4 = nullptr; // port-output interval and its unit
  QSpinBox *CSpinEdit1 = nullptr;              // storing interval, seconds
  QSpinBox *CSpinEdit2 = nullptr;              // port-output interval, seconds
  QPushButton *ButtonWriteParam = nullptr;

private:
  // The four words as the device reads and writes them: the two intervals in seconds
  // and two more that are written back as read.
  struct TRecordParams {
    int SaveInterval = 0, OutputInterval = 0, Word3 = 0, Word4 = 0;
  };
  TRecordParams Fetched;    // as the last read left them
  TRecordParams Params;     // as read; the two intervals as last written
  bool ParamsRead = false;
};

} // namespace calibration
