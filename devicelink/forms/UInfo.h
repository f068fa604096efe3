#pragma once
// The device information window: the record of the connected device, refilled
// within a second whenever any byte of it changes. Created once, closing only hides it.

#include "DeviceInfo.h"

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

class TFInfo : public QWidget {
  Q_OBJECT

public:
  explicit TFInfo(QWidget *parent = nullptr);
  ~TFInfo() override;

  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10;
  QLabel *StaticText1, *StaticText2, *StaticText3, *StaticText4, *StaticText5, *StaticText6, *StaticText7,
      *StaticText8, *StaticText9;
  QFrame *Bevel1, *Bevel2, *Bevel3;
  QPushButton *ButtonCancel;
  QTimer *Timer1;

  // Fills every value field from CurrentDevice.
  void ShowInfo();

protected:
  void showEvent(QShowEvent *event) override;

private:
  void FormCreate();
  void Timer1Timer();
  void ButtonCancelClick();
  void FormDestroy();

  TDeviceInfo InfoSnapshot{}; // the record as last shown
};
