#pragma once
// The two pickers a device clock is set from: the date in the locale's short format,
// with a calendar, within the years the device's clock counts (2000 to 2099), and the
// time as hours, minutes and seconds with the locale's separator. Their values are
// naive clock readings.

class QDateTimeEdit;
class QRect;
class QWidget;

QDateTimeEdit *MakeDatePicker(QWidget *parent, const char *name, const QRect &bounds);
QDateTimeEdit *MakeTimePicker(QWidget *parent, const char *name, const QRect &bounds);
