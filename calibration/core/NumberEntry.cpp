#include "calibration/core/NumberEntry.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace calibration {

namespace {
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The digits and the separator in the C locale's form, read independently of the
// process's own locale.
double ParsePlain(const std::string &plain) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
  return strtod_l(plain.c_str(), nullptr, cLocale);
}
} // namespace

bool NumberKeyPasses(QChar key, QChar decimalSeparator) {
  return IsDigit(key) || key == u'\b' || key == decimalSeparator;
}

TLeadingNumber LeadingNumber(const QString &text, QChar decimalSeparator) {
  std::string plain;
  int digits = 0;
  bool separatorSeen = false;
  qsizetype end = 0; // just after the last digit taken
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (IsDigit(c)) {
      plain += char(c.unicode());
      ++digits;
      end = i + 1;
    } else if (c == decimalSeparator && !separatorSeen) {
      plain += '.';
      separatorSeen = true;
      if (digits > 0) end = i + 1; // "12," reads as 12
    } else {
      break;
    }
  }
  if (digits == 0) return {};
  return {ParsePlain(plain), end};
}

double LimitPressFromText(const QString &text, QChar decimalSeparator) {
  return LeadingNumber(text, decimalSeparator).Value;
}

} // namespace calibration
