/*
 * Follows a program's version strings from the block in its file to the text of the about dialog.
 * ReadVersionInfo fills a FILEVERINFO from the running program or from a named file, AboutLines
 * turns that into four lines within the box's room, and TFAbout shows them in Memo1. The reading
 * is checked against this test program's own block and against small ELF files built in a
 * temporary folder. The dialog's text is compared with what the first two steps give for the
 * running program.
 */
#include "devicelink/forms/UAbout.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/VersionBlock.h"
#include "tests/devicelink_ui/DialogTestSupport.h"
#include "tests/support/ElfTestFile.h"
#include "tests/support/TempDir.h"

#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>

namespace {
// This test program's own version block, embedded by its build.
const QString OwnProduct = "Диалоги связи";
const QString OwnDescription = "Проверка общих диалогов";
const QString OwnCompany = "Разработчик ПО";

// The fields start as "x", so an empty field afterwards proves that a failed read cleared it and
// did not just leave it alone.
FILEVERINFO Read(const QString &file) {
  FILEVERINFO info{"x", "x", "x", "x"}; // every field is emptied first
  ReadVersionInfo(info, file);
  return info;
}

// Matches the form of toPlainText, with one line feed between lines, which also count towards the
// room.
QString Joined(const QStringList &lines) { return lines.join('\n'); }
} // namespace

TEST(ReadVersionInfo, ReadsTheRunningProgramsOwnStrings) {
  FILEVERINFO info;
  ReadVersionInfo(info);
  EXPECT_EQ(info.ProductName, OwnProduct);
  EXPECT_EQ(info.FileVersion, "1.0.0.0");
  EXPECT_EQ(info.FileDescription, OwnDescription);
  EXPECT_EQ(info.CompanyName, OwnCompany);
}

TEST(ReadVersionInfo, BuildsTheTableKeyFromTheFirstTranslation) {
  // Each number becomes four upper-case hex digits with leading zeros, language first: 0x000A and
  // 0xFFFF give 000AFFFF.
  EXPECT_EQ(VersionTableKey(0x0419, 0x04E3), "041904E3");
  EXPECT_EQ(VersionTableKey(0x0409, 0x04B0), "040904B0");
  EXPECT_EQ(VersionTableKey(0x000A, 0xFFFF), "000AFFFF");

  // Strings filed under another translation are found through that translation.
  TempDir dir;
  const QString file = dir.file("english");
  ASSERT_TRUE(WriteFileBytes(file, MakeElf64File(BlockBytes(version_block::MakeBlock(
                                       0x0409, 0x04B0, "Product", "2.0.0.1", "Description", "Maker")))));
  const FILEVERINFO info = Read(file);
  EXPECT_EQ(info.ProductName, "Product");
  EXPECT_EQ(info.FileVersion, "2.0.0.1");
  EXPECT_EQ(info.FileDescription, "Description");
  EXPECT_EQ(info.CompanyName, "Maker");
}

TEST(ReadVersionInfo, AFileWithoutAUsableBlockGivesEmptyFields) {
  TempDir dir;
  QByteArray noTranslation = BlockBytes(version_block::MakeBlock(0x0419, 0x04E3, "P", "1", "D", "C"));
  noTranslation[8] = 0; // the strings are there, but no translation names their table
  // Three different failures: no program at all, a real program cut off after 4096 bytes, and a
  // complete file whose strings cannot be reached.
  const struct {
    const char *name;
    QByteArray bytes;
  } files[] = {{"text", "Это не программа\n"},
               {"cut", ReadFileBytes(ProgramFilePath()).left(4096)},
               {"no translation", MakeElf64File(noTranslation)}};
  for (const auto &f : files) {
    SCOPED_TRACE(f.name);
    ASSERT_TRUE(WriteFileBytes(dir.file(f.name), f.bytes));
    const FILEVERINFO info = Read(dir.file(f.name));
    EXPECT_EQ(QStringList({info.ProductName, info.FileVersion, info.FileDescription, info.CompanyName}),
              QStringList({"", "", "", ""}));
  }
  EXPECT_TRUE(Read(dir.file("missing")).FileDescription.isEmpty());
}

TEST(AboutLines, DescriptionVersionEmptyLineAndMaker) {
  // The fields are product, version, description and company. The product name appears in none of
  // the lines.
  const QStringList lines = AboutLines({"Kalvero", "1.0.0.0", "Просмотр данных ВСК-4М и ТРМД", "Фирма"});
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], "Просмотр данных ВСК-4М и ТРМД");
  EXPECT_EQ(lines[1], "Версия 1.0.0.0");
  EXPECT_EQ(lines[2], "");
  EXPECT_FALSE(lines[3].isEmpty());
  // The line stays in the list as an empty one, so the maker keeps index 3.
  EXPECT_EQ(AboutLines({}).at(1), ""); // no version string, no version line
}

TEST(AboutLines, LongStringsAreCutToTheBoxsRoom) {
  // 540 characters here and 161 in the version below, so the two also have to share the room when
  // both are long.
  const QString longDescription = QString("Описание ").repeated(60);
  const QString longVersion = QString("1.").repeated(80) + "0";
  const struct {
    const char *name;
    FILEVERINFO info;
  } cases[] = {{"long description", {"", "1.0.0.0", longDescription, ""}},
               {"long version", {"", longVersion, "Просмотр", ""}},
               {"both long", {"", longVersion, longDescription, ""}},
               {"astral characters", {"", "1.0", QString::fromUtf8("\xF0\x9F\x93\x88").repeated(200), ""}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QStringList lines = AboutLines(c.info);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_LE(Joined(lines).size(), AboutTextRoom);
    // The size counts UTF-16 units and the three line feeds. The 200 astral characters take 400
    // units.
    EXPECT_TRUE(c.info.FileDescription.startsWith(lines[0]));
    EXPECT_FALSE(lines[0].isEmpty());
    EXPECT_TRUE(lines[1].startsWith("Версия 1."));
    // Cutting between the two halves of a surrogate pair would leave a broken character at the
    // end.
    EXPECT_TRUE(lines[0].isEmpty() || !lines[0].back().isHighSurrogate());
  }
  // Short strings are never cut.
  const QStringList whole = AboutLines({"", "1.0.0.0", "Просмотр", ""});
  EXPECT_EQ(whole[0], "Просмотр");
  EXPECT_EQ(whole[1], "Версия 1.0.0.0");
}

using About = DialogTest;

TEST_F(About, ShowsTheProgramsVersionTextAndClosesWithOk) {
  TFAbout form;
  EXPECT_EQ(form.windowTitle(), "О программе");
  EXPECT_EQ(form.size(), QSize(312, 161));
  // Equal limits keep the user from resizing the form.
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  EXPECT_EQ(form.ButtonOk->text(), "OK");
  EXPECT_EQ(form.Image1->pixmap().size(), QSize(32, 32));
  EXPECT_TRUE(form.Memo1->isReadOnly());
  EXPECT_EQ(form.Memo1->focusPolicy(), Qt::NoFocus);

  FILEVERINFO own;
  ReadVersionInfo(own);
  EXPECT_EQ(form.Memo1->toPlainText(), Joined(AboutLines(own)));
  EXPECT_TRUE(form.Memo1->toPlainText().startsWith(OwnDescription + "\nВерсия 1.0.0.0\n\n"));
  EXPECT_EQ(form.Memo1->document()->defaultTextOption().alignment(), Qt::AlignHCenter);

  // The click has to come from inside the modal run. OK ends the dialog with mrCancel, as there is
  // nothing to confirm.
  EXPECT_EQ(RunModal(form, [&](QDialog *) { form.ButtonOk->click(); }), mrCancel);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(About, AProgramCanSetAFixedText) {
  TFAbout form;
  // The given lines replace the version text, and an empty string stays as a blank line.
  form.SetAboutLines({"Первая", "", "Третья"});
  EXPECT_EQ(form.Memo1->toPlainText(), "Первая\n\nТретья");
}
