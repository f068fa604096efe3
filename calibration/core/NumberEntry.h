#pragma once
// The number fields of the calibration program (the pressure sensor's limit on the
// main window, the load of the point dialog): which typed characters they take, and
// how the limit's text reads as a number with the locale's decimal separator.

#include <QChar>
#include <QString>

namespace calibration {

// Digits, Backspace ('\b') and the decimal separator pass; every other character is
// dropped.
bool NumberKeyPasses(QChar key, QChar decimalSeparator);

// The longest leading part of text that forms a number — digits with at most one
// decimal separator among or after them, at least one digit — and its length; no sign,
// no blanks, no exponent.
struct TLeadingNumber {
  double Value = 0.0;
  qsizetype Length = 0; // 0: the text starts with no number
};
TLeadingNumber LeadingNumber(const QString &text, QChar decimalSeparator);

// The pressure limit of the main window's edit: its longest leading number, 0 for an
// empty text or one that starts with no number.
double LimitPressFromText(const QString &text, QChar decimalSeparator);

} // namespace calibration
