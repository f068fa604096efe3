#pragma once
// The user's number and date conventions, as the programs show them: separators
// from the default locale (tests set it with QLocale::setDefault).

#include <QString>

QString LocaleDateSeparator();
QString LocaleTimeSeparator();
QChar LocaleDecimalSeparator();

// value with a fixed number of decimals and the locale's separator ("0.0" is 1).
QString FormatFixed(double value, int decimals);

// The general 15-significant-digit form: trailing zeros dropped, no exponent for
// ordinary magnitudes, the locale's decimal separator (12,5; 0; 513).
QString FormatGeneral(double value);
