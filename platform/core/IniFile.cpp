/*
 * Holds an INI file as a list of lines, each with its raw text and, for headers and keys, the
 * parsed name and value. The constructor fills the list, and lookups walk it by index: first the
 * section's header, then the keys up to the next header. Writes change or insert single lines
 * through ParseLine, so raw text and parsed parts stay in step. UpdateFile then joins the raw
 * texts, which is why untouched lines keep their spelling and blanks.
 */
#include "platform/core/IniFile.h"

#include "platform/core/Cp1251.h"
#include "platform/core/FileSystem.h"

#include <QFile>
#include <QSaveFile>
#include <cmath>

namespace {
bool SameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
} // namespace

QString IniFloatText(double value) { return QString::number(value, 'g', 15); }

// Sets value only on success; ReadInteger relies on this to keep its default. A number beyond the
// int range fails too.
bool ParseIniInteger(const QString &text, int &value) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok, 10);
  if (ok) value = v;
  return ok;
}

bool ParseIniFloat(const QString &text, double &value) {
  QString t = text.trimmed();
  // A value with both separators is refused: "1.234,5" becomes "1.234.5", which is no number.
  t.replace(',', '.'); // a file written under a locale with the decimal comma
  bool ok = false;
  const double v = t.toDouble(&ok); // C locale: "." only, no group separators
  if (!ok || !std::isfinite(v)) return false;
  value = v;
  return true;
}

TIniFile::TIniFile(const QString &path) : path_(path) {
  QFile file(path);
  // A file that cannot be opened leaves the list empty, so reads give their defaults and writes
  // build the content from nothing.
  if (!file.open(QIODevice::ReadOnly)) return;
  const QString text = FromCp1251(file.readAll());
  QStringList lines = text.split('\n');
  // Text ending in a line end splits into one empty piece too many. Since UpdateFile ends every
  // line with CR LF, keeping that piece would add a blank line at each load and save.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast(); // the final line end
  for (QString &line : lines) {
    if (line.endsWith('\r')) line.chop(1);
    lines_.push_back(ParseLine(line));
  }
}

TIniFile::Line TIniFile::ParseLine(const QString &text) {
  Line line;
  line.text = text;
  const QString t = text.trimmed();
  if (t.startsWith('[')) {
    const qsizetype close = t.indexOf(']');
    line.kind = Line::Section;
    // A header without its closing bracket still counts: "[Form" names the section Form.
    line.name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
    return line;
  }
  if (t.startsWith(';') || t.startsWith('#')) return line;
  const qsizetype eq = t.indexOf('=');
  // A line without "=" or starting with it stays Other: it is kept and written back, but no lookup
  // finds it.
  if (eq <= 0) return line;
  line.kind = Line::Key;
  line.name = t.left(eq).trimmed();
  // Only the first "=" divides the line, so "a=b=c" is key "a" with value "b=c".
  line.value = t.mid(eq + 1).trimmed();
  if (line.name.isEmpty()) line.kind = Line::Other;
  return line;
}

int TIniFile::FindSection(const QString &section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Line::Section && SameName(lines_[i].name, section)) return int(i);
  return -1;
}

int TIniFile::FindKey(int sectionLine, const QString &key) const {
  for (std::size_t i = std::size_t(sectionLine) + 1; i < lines_.size() && lines_[i].kind != Line::Section; ++i)
    if (lines_[i].kind == Line::Key && SameName(lines_[i].name, key)) return int(i);
  return -1;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const {
  const int s = FindSection(section);
  const int k = s < 0 ? -1 : FindKey(s, key);
  return k < 0 ? defaultValue : lines_[std::size_t(k)].value;
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const {
  int value = defaultValue;
  // A missing key gives an empty text, which does not parse, so value keeps the default just as it
  // does for bad text.
  ParseIniInteger(ReadString(section, key, QString()), value);
  return value;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const {
  // A word such as "true" is no integer and so gives the default.
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString &section, const QString &key, double defaultValue) const {
  double value = defaultValue;
  ParseIniFloat(ReadString(section, key, QString()), value);
  return value;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &text) {
  QString value = text;
  value.replace('\r', ' ').replace('\n', ' '); // a value never spans lines
  int s = FindSection(section);
  if (s < 0) {
    // A new section is set off by one blank line, unless the list is empty or already ends in a
    // blank one.
    if (!lines_.empty() && !lines_.back().text.trimmed().isEmpty()) lines_.push_back(Line{});
    lines_.push_back(ParseLine('[' + section + ']'));
    s = int(lines_.size()) - 1;
  }
  const int k = FindKey(s, key);
  if (k >= 0) {
    Line &line = lines_[std::size_t(k)];
    line = ParseLine(line.name + '=' + value); // the key keeps the spelling it has in the file
    return;
  }
  // After the section's last key, so that blank lines and foreign text after it stay put.
  std::size_t at = std::size_t(s) + 1;
  // With the header at 3, keys at 4 and 5 and a blank line at 6, at ends as 6 and the new key goes
  // before the blank. A section without keys gets it right below its header.
  for (std::size_t i = at; i < lines_.size() && lines_[i].kind != Line::Section; ++i)
    if (lines_[i].kind == Line::Key) at = i + 1;
  lines_.insert(lines_.begin() + std::ptrdiff_t(at), ParseLine(key + '=' + value));
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value) {
  WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::WriteFloat(const QString &section, const QString &key, double value) {
  WriteString(section, key, IniFloatText(value));
}

bool TIniFile::UpdateFile() const {
  QString text;
  for (const Line &line : lines_) text += line.text + QStringLiteral("\r\n");
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = ToCp1251(text);
  // A short write is cancelled, so the unfinished temporary file never replaces the target.
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return CommitSaveFile(file);
}
