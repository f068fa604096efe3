#pragma once
// An INI file of sections and key=value lines, read whole when the object is made
// and written back whole by UpdateFile.
//
// - The file is Windows-1251 text; lines end in CR LF when written (LF alone is read too).
// - Sections and keys are found without regard to case; the first of duplicates counts.
//   Keys and values are taken without surrounding blanks.
// - Reading a missing key, or a value that is no number where a number is asked for,
//   gives the caller's default. Integers are signed decimal; booleans are integers
//   (0 false, any other number true) and are written as 1 or 0; floats are read with
//   "." or "," as decimal separator and written with "." in the general form of 15
//   significant digits.
// - Writing keeps every other line (foreign sections and keys, comments, blank lines)
//   where it was: a known key is rewritten in its line, a new key goes after the last
//   key of its section, a new section at the end of the file. A new file therefore
//   gets its sections and keys in the order they were first written.

#include <QString>
#include <vector>

class TIniFile {
public:
  explicit TIniFile(const QString &path);

  const QString &FileName() const { return path_; }

  QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
  int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
  bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
  double ReadFloat(const QString &section, const QString &key, double defaultValue) const;

  void WriteString(const QString &section, const QString &key, const QString &value);
  void WriteInteger(const QString &section, const QString &key, int value);
  void WriteBool(const QString &section, const QString &key, bool value);
  void WriteFloat(const QString &section, const QString &key, double value);

  // Writes the file (replacing it only once the whole text is written); false on failure.
  bool UpdateFile() const;

private:
  struct Line {
    enum Kind { Other, Section, Key } kind = Other;
    QString text; // the line as it stands in the file
    QString name; // section or key name
    QString value;
  };

  // Index of the section's header line, or -1.
  int FindSection(const QString &section) const;
  // Index of the key's line in the section starting at sectionLine, or -1.
  int FindKey(int sectionLine, const QString &key) const;
  static Line ParseLine(const QString &text);

  QString path_;
  std::vector<Line> lines_;
};

// The number forms of the file, for callers that format values themselves.
QString IniFloatText(double value);
bool ParseIniInteger(const QString &text, int &value);
bool ParseIniFloat(const QString &text, double &value);
