/*
 * Reads the version strings of a program file and shows them in a small fixed-size dialog. The
 * constructor creates the controls before it calls FormCreate, which reads the strings, has
 * AboutLines arrange them as four lines and passes these to SetAboutLines. The strings come from
 * the table that the first translation entry of the version block names. When the block cannot be
 * read they stay empty, and the dialog still opens with its fixed last line.
 */
#include "devicelink/forms/UAbout.h"

#include "platform/core/ProgramFolder.h"
#include "platform/core/VersionInfo.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextEdit>
#include <cmath>
#include <cstring>
#include <memory>

namespace {
constexpr int AboutWidth = 312, AboutHeight = 161;
constexpr int VersionLineRoom = 40;

// The year and maker under the version.
const QString MakerLine = "2026 г. Разработчик ПО";

// At most room characters of text, never half of a surrogate pair.
QString Cut(const QString &text, int room) {
  // Without this test a room of 0 would make the surrogate check below read before the start of
  // the text.
  if (room <= 0) return {};
  if (text.size() <= room) return text;
  qsizetype end = room;
  // The partner of a high surrogate in the last kept place lies beyond the cut, so the result
  // becomes one character shorter.
  if (text.at(end - 1).isHighSurrogate()) --end;
  return text.left(end);
}

// The program's picture: a load dial with its pointer.
QPixmap ProgramPicture() {
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x1F, 0x4E, 0x8C), 2));
  p.setBrush(QColor(0xF4, 0xF7, 0xFB));
  p.drawEllipse(QRectF(2, 2, 28, 28));
  p.setPen(QPen(QColor(0x1F, 0x4E, 0x8C), 1.5));
  const QPointF centre(16, 17);
  for (int tick = 0; tick <= 6; ++tick) {
    // Seven ticks run clockwise from 210 to -30 degrees in steps of 40. The sine is negated
    // because y grows downwards.
    const double angle = (210.0 - tick * 40.0) * M_PI / 180.0;
    const QPointF direction(std::cos(angle), -std::sin(angle));
    p.drawLine(centre + direction * 9.5, centre + direction * 12.5);
  }
  p.setPen(QPen(QColor(0xC6, 0x28, 0x28), 2, Qt::SolidLine, Qt::RoundCap));
  // 50 degrees is the direction of tick 4 (210 - 4 * 40), so the needle points exactly at a tick.
  const double needle = 50.0 * M_PI / 180.0;
  p.drawLine(centre, centre + QPointF(std::cos(needle), -std::sin(needle)) * 10.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x1F, 0x4E, 0x8C));
  p.drawEllipse(centre, 2.5, 2.5);
  return picture;
}

// An entry that is not found gives an empty string. The text is copied, so it outlives the block
// that ReadVersionInfo frees.
QString Query(const unsigned char *block, const QString &path) {
  const void *value = nullptr;
  std::uint32_t length = 0;
  if (!VerQueryValue(block, path, &value, &length)) return {};
  return QString::fromUtf8(static_cast<const char *>(value), length);
}
} // namespace

QString VersionTableKey(std::uint16_t language, std::uint16_t codePage) {
  // Padding to four digits keeps the key at eight characters: 0x0419 and 0x04E3 give 041904E3.
  // arg() writes hex digits in lower case, hence toUpper().
  return QString("%1%2").arg(language, 4, 16, QChar('0')).arg(codePage, 4, 16, QChar('0')).toUpper();
}

void ReadVersionInfo(FILEVERINFO &Info) { ReadVersionInfo(Info, ProgramFilePath()); }

void ReadVersionInfo(FILEVERINFO &Info, const QString &FileName) {
  // Emptied first, so that an early return leaves no strings from an earlier call.
  Info = FILEVERINFO{};
  const std::uint32_t size = GetFileVersionInfoSize(FileName);
  if (size == 0) return;
  const auto block = std::make_unique<unsigned char[]>(size);
  if (!GetFileVersionInfo(FileName, size, block.get())) return;

  QString key;
  const void *translation = nullptr;
  std::uint32_t length = 0;
  // Four bytes are one pair of 16-bit words, language and then code page; further pairs are
  // ignored. The words are copied out because the pointer carries no promise of alignment.
  if (VerQueryValue(block.get(), "\\VarFileInfo\\Translation", &translation, &length) && length >= 4) {
    std::uint16_t words[2];
    std::memcpy(words, translation, sizeof words);
    key = VersionTableKey(words[0], words[1]);
  }
  const QString table = "\\StringFileInfo\\" + key + "\\";
  Info.ProductName = Query(block.get(), table + "ProductName");
  Info.FileVersion = Query(block.get(), table + "FileVersion");
  Info.FileDescription = Query(block.get(), table + "FileDescription");
  Info.CompanyName = Query(block.get(), table + "CompanyName");
}

QStringList AboutLines(const FILEVERINFO &Info) {
  // Three line breaks, an empty third line and the fixed fourth take their share
  // first; the version line is kept short and the description gets the rest.
  const int room = AboutTextRoom - 3 - int(MakerLine.size());
  const QString version = Info.FileVersion.isEmpty() ? QString() : Cut("Версия " + Info.FileVersion, VersionLineRoom);
  // The version line is cut first because its length decides what remains: with 22 characters in
  // MakerLine, a version line of 14 leaves 255 - 3 - 22 - 14 = 216, and the longest, 40, still
  // leaves 190.
  const QString description = Cut(Info.FileDescription, room - int(version.size()));
  return {description, version, QString(), MakerLine};
}

TFAbout::TFAbout(QWidget *parent) : TModalForm(parent) {
  setObjectName("FAbout");
  UseFormFont(this);
  setWindowTitle("О программе");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(AboutWidth, AboutHeight);

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(8, 8, 32, 32);
  Image1->setPixmap(ProgramPicture());
  Image1->setScaledContents(true);

  Memo1 = new QTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setAccessibleName(windowTitle());
  Memo1->setReadOnly(true);
  Memo1->setFrameShape(QFrame::NoFrame);
  Memo1->setFocusPolicy(Qt::NoFocus);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette face = Memo1->palette();
  face.setColor(QPalette::Base, face.color(QPalette::Button));
  Memo1->setPalette(face);
  // The height is 161 - 8 - 8 - 25 - 8 = 112, so the text ends at 120, 8 pixels above the button.
  Memo1->setGeometry(48, 8, AboutWidth - 48 - 8, AboutHeight - 8 - 8 - 25 - 8);

  ButtonOk = new QPushButton("OK", this); // Latin letters
  ButtonOk->setObjectName("ButtonOk");
  ButtonOk->setGeometry(AboutWidth - 8 - 75, AboutHeight - 8 - 25, 75, 25);
  ButtonOk->setDefault(true);
  connect(ButtonOk, &QPushButton::clicked, this, &TFAbout::ButtonOkClick);

  FormCreate();
  CentreOnDesktop(this);
}

void TFAbout::FormCreate() {
  FILEVERINFO info;
  ReadVersionInfo(info);
  SetAboutLines(AboutLines(info));
}

void TFAbout::SetAboutLines(const QStringList &lines) {
  // The alignment is set on the document as a whole, so no line needs a format of its own.
  Memo1->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
  Memo1->setPlainText(lines.join('\n'));
}

void TFAbout::ButtonOkClick() { close(); }
