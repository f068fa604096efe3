/*
 * Turns numbers into text with the default locale's decimal separator and picks the date and time
 * separators out of its short formats. QLocale() is built anew in each call, so a changed default
 * takes effect at once.
 */
#include "platform/core/LocaleFormat.h"

#include <QLocale>
#include <cmath>

namespace {
// The first character of a format that is not a pattern letter is its separator.
QString SeparatorIn(const QString &format, const QString &fallback) {
  // "dd.MM.yyyy" gives "." and "h:mm AP" gives ":"; blanks and quotes are passed over.
  for (QChar c : format)
    if (!c.isLetter() && c != '\'' && !c.isSpace()) return QString(c);
  return fallback;
}
} // namespace

QString LocaleDateSeparator() { return SeparatorIn(QLocale().dateFormat(QLocale::ShortFormat), "."); }

QString LocaleTimeSeparator() { return SeparatorIn(QLocale().timeFormat(QLocale::ShortFormat), ":"); }

QChar LocaleDecimalSeparator() {
  const QString d = QLocale().decimalPoint();
  // QLocale may give a string here; only its first character is used.
  return d.isEmpty() ? QChar('.') : d.at(0);
}

QString FormatFixed(double value, int decimals) {
  QString s = QString::number(value, 'f', decimals);
  if (s.startsWith('-') && s.count('0') == s.size() - 2) s.remove(0, 1); // "-0.0" reads as "0.0"
  return s.replace('.', LocaleDecimalSeparator());
}

QString FormatGeneral(double value) {
  if (!std::isfinite(value)) return QString::number(value);
  QString s = QString::number(value, 'g', 15);
  return s.replace('.', LocaleDecimalSeparator());
}
