#pragma once
// The device information window: the record of the connected device, refilled
// within a second whenever any byte of it changes. Created once, closing only hides it.
// A program that serves the ВСК-4М alone shows that kind only.

#include "devicelink/core/DeviceInfo.h"

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

enum class TInfoKinds {
  Both,          // ВСК-4М and ТРМД
  IndicatorOnly, // ВСК-4М: a record of another kind shows no kind, version or number
};

class TFInfo : public QWidget {
  Q_OBJECT

public:
  explicit TFInfo(QWidget *parent = nullptr, TInfoKinds kinds = TInfoKinds::Both);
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

  const TInfoKinds Kinds;
  TDeviceInfo InfoSnapshot{}; // the record as last shown
};
