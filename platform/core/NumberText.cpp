#include "platform/core/NumberText.h"

#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace {
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Leading and trailing blanks only; a blank inside the number makes it no number.
QString WithoutBlanks(const QString &text) {
  qsizetype from = 0, to = text.size();
  while (from < to && text.at(from) == u' ') ++from;
  while (to > from && text.at(to - 1) == u' ') --to;
  return text.mid(from, to - from);
}
} // namespace

bool TextToInt(const QString &text, int &value) {
  const QString s = WithoutBlanks(text);
  qsizetype i = 0;
  bool negative = false;
  if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-')) negative = s.at(i++) == u'-';
  if (i == s.size()) return false;
  long long n = 0;
  for (; i < s.size(); ++i) {
    if (!IsDigit(s.at(i))) return false;
    n = n * 10 + (s.at(i).unicode() - u'0');
    if (n > std::numeric_limits<int>::max() + 1LL) return false;
  }
  if (negative) n = -n;
  if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
  value = int(n);
  return true;
}

bool TextToFloat(const QString &text, QChar decimalSeparator, double &value) {
  const QString s = WithoutBlanks(text);
  // Rewritten into the C locale's form for strtod once it is known to be a number.
  std::string plain;
  qsizetype i = 0;
  if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-')) plain += char(s.at(i++).unicode());
  int mantissaDigits = 0;
  for (; i < s.size() && IsDigit(s.at(i)); ++i, ++mantissaDigits) plain += char(s.at(i).unicode());
  if (i < s.size() && s.at(i) == decimalSeparator) {
    plain += '.';
    for (++i; i < s.size() && IsDigit(s.at(i)); ++i, ++mantissaDigits) plain += char(s.at(i).unicode());
  }
  if (mantissaDigits == 0) return false;
  if (i < s.size() && (s.at(i) == u'e' || s.at(i) == u'E')) {
    plain += 'e';
    ++i;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-')) plain += char(s.at(i++).unicode());
    int exponentDigits = 0;
    for (; i < s.size() && IsDigit(s.at(i)); ++i, ++exponentDigits) plain += char(s.at(i).unicode());
    if (exponentDigits == 0) return false;
  }
  if (i != s.size()) return false;
  // The program runs under the user's C locale, whose separator may be a comma.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
  value = strtod_l(plain.c_str(), nullptr, cLocale); // out of range: infinity, or 0 and denormals
  return true;
}
