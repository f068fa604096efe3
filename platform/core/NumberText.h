#pragma once
// Numbers typed by the user, read as the class library read them: a whole number for
// the spin edits and up-down controls, a decimal number with the locale's separator
// for fields such as the load-axis maximum. Both refuse what is not wholly a number.

#include <QChar>
#include <QString>

// Blanks around the text, an optional sign and decimal digits; false for anything else
// or a number outside the 32-bit range.
bool TextToInt(const QString &text, int &value);

// Blanks around the text, an optional sign, digits with at most one decimal separator
// (digits may stand on either side of it only: "12," and ",5" are numbers), and an
// optional exponent ("E", sign, digits). Numbers too large for a double give infinity.
bool TextToFloat(const QString &text, QChar decimalSeparator, double &value);
