#pragma once
// The About box and the reader of the program's version strings.

#include "platform/widgets/ModalForm.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class QLabel;
class QPushButton;
class QTextEdit;

// The version strings of a program file; each empty when its block lacks it.
struct FILEVERINFO {
  QString ProductName;
  QString FileVersion;
  QString FileDescription;
  QString CompanyName;
};

// Reads the running program's version strings, or those of another program file.
void ReadVersionInfo(FILEVERINFO &Info);
void ReadVersionInfo(FILEVERINFO &Info, const QString &FileName);

// The key of a string table: language and code page as eight upper-case hex digits,
// language first (041904E3).
QString VersionTableKey(std::uint16_t language, std::uint16_t codePage);

// The box has room for this many characters of text, line breaks included.
constexpr int AboutTextRoom = 255;

// The About text of a program: its description, its version, an empty line and the
// year with the maker; long strings are cut so that the whole stays within the room.
QStringList AboutLines(const FILEVERINFO &Info);

class TFAbout : public TModalForm {
  Q_OBJECT

public:
  // Shows the running program's own version strings.
  explicit TFAbout(QWidget *parent = nullptr);

  QLabel *Image1;
  QTextEdit *Memo1;
  QPushButton *ButtonOk;

  // Replaces the whole text, one entry per centred line (a program with a fixed
  // About text sets its own).
  void SetAboutLines(const QStringList &lines);

private:
  void FormCreate();
  void ButtonOkClick();
};
