/*
 * Builds the date and time editors through one helper for their common settings; they differ in
 * display format, and only the date editor gets a calendar and a range.
 */
#include "devicelink/forms/ClockPickers.h"

#include "platform/core/LocaleFormat.h"

#include <QDateTimeEdit>
#include <QLocale>

namespace {
// UTC keeps Qt from shifting the naive readings.
QDateTimeEdit *MakePicker(QWidget *parent, const char *name, const QString &format, const QString &accessibleName,
                          const QRect &bounds) {
  auto *picker = new QDateTimeEdit(parent);
  picker->setObjectName(name);
  picker->setTimeSpec(Qt::UTC);
  picker->setDisplayFormat(format);
  picker->setAccessibleName(accessibleName);
  picker->setGeometry(bounds);
  return picker;
}
} // namespace

QDateTimeEdit *MakeDatePicker(QWidget *parent, const char *name, const QRect &bounds) {
  QDateTimeEdit *picker = MakePicker(parent, name, QLocale().dateFormat(QLocale::ShortFormat), "Дата", bounds);
  picker->setCalendarPopup(true);
  picker->setDateRange(QDate(2000, 1, 1), QDate(2099, 12, 31)); // two BCD digits from 2000
  return picker;
}

QDateTimeEdit *MakeTimePicker(QWidget *parent, const char *name, const QRect &bounds) {
  // arg() replaces both %1 marks at once, so a colon as separator gives HH:mm:ss. HH without an
  // AM/PM mark counts the hours from 00 to 23.
  return MakePicker(parent, name, QString("HH%1mm%1ss").arg(LocaleTimeSeparator()), "Время", bounds);
}
