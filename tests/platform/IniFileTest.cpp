/*
 * Puts small INI files into a temporary folder and checks what TIniFile reads from them and what
 * UpdateFile leaves on disk. The reading tests compare values with the passed defaults. The
 * writing tests compare the whole file byte for byte, after success and after failure.
 */
#include "platform/core/Cp1251.h"
#include "platform/core/IniFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

TEST(IniFile, FindsSectionsAndKeysWithoutRegardToCase) {
  TempDir dir;
  const QString path = dir.file("a.ini");
  ASSERT_TRUE(WriteFileBytes(path, "top=1\n[Form]\nTop = 5 \n[FORM]\nTop=6\n[Окно]\nЦвет=-3\r\n;Left=9\nLeft\n"
                                   "[Other]\nTop=7\nTop=8\n"));
  const TIniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("form", "TOP", 0), 5) << "first section of a name, blanks trimmed";
  EXPECT_EQ(ini.ReadInteger("Other", "top", 0), 7) << "first key of a name";
  // Both Left lines stand under [Окно], so Form has no such key and 42 comes back.
  EXPECT_EQ(ini.ReadInteger("Form", "Left", 42), 42);
  EXPECT_EQ(ini.ReadInteger("Missing", "Top", -1), -1);
  EXPECT_EQ(ini.ReadString("Form", "Top", "x"), "5");
}

TEST(IniFile, ReadsNumbersOrGivesTheDefault) {
  TempDir dir;
  const QString path = dir.file("a.ini");
  ASSERT_TRUE(WriteFileBytes(path, "[S]\nneg=-2147483643\nbig=2147483648\nhex=0x10\nword=abc\nmixed=12abc\nempty=\n"
                                   "b2=2\nb0=0\nbneg=-1\nf1=0,25\nf2=1.5e-3\nf3=1.000,5\nf4=nan\n"));
  const TIniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("S", "neg", 0), -2147483643);
  // 2147483648 is one above the largest int, and 12abc is refused whole rather than read as 12.
  for (const char *key : {"big", "hex", "word", "mixed", "empty"}) EXPECT_EQ(ini.ReadInteger("S", key, 9), 9) << key;
  EXPECT_TRUE(ini.ReadBool("S", "b2", false));
  EXPECT_TRUE(ini.ReadBool("S", "bneg", false));
  EXPECT_FALSE(ini.ReadBool("S", "b0", true));
  EXPECT_TRUE(ini.ReadBool("S", "word", true));
  EXPECT_FALSE(ini.ReadBool("S", "word", false));
  EXPECT_EQ(ini.ReadFloat("S", "f1", 0), 0.25);
  EXPECT_EQ(ini.ReadFloat("S", "f2", 0), 0.0015);
  // A comma or a point may mark the fraction, but 1.000,5 has both, so the default comes back.
  EXPECT_EQ(ini.ReadFloat("S", "f3", 7), 7);
  EXPECT_EQ(ini.ReadFloat("S", "f4", 7), 7);
}

TEST(IniFile, WritesWindows1251AndKeepsEveryOtherLine) {
  TempDir dir;
  const QString path = dir.file("a.ini");
  ASSERT_TRUE(WriteFileBytes(path, ToCp1251("; заметка\n[Вид]\nШрифт=Arial\n\n[Tail]\nX=1\n")));
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("вид", "шрифт", ""), "Arial");
  ini.WriteString("Вид", "Шрифт", "Таймс\r\nX=2");
  ini.WriteFloat("Вид", "Max", double(0.1f));
  ini.WriteFloat("Вид", "Min", 5.0);
  ini.WriteBool("New", "On", true);
  ASSERT_TRUE(ini.UpdateFile());
  // CR and LF each became a blank, hence the two before X=2. The widened 0.1f is written with 15
  // significant digits. New keys go above the blank line that ends their section, and a new
  // section goes to the end of the file.
  EXPECT_EQ(ReadFileBytes(path),
            ToCp1251("; заметка\r\n[Вид]\r\nШрифт=Таймс  X=2\r\nMax=0.100000001490116\r\nMin=5\r\n\r\n"
                     "[Tail]\r\nX=1\r\n\r\n[New]\r\nOn=1\r\n"));
  EXPECT_EQ(TIniFile(path).ReadInteger("Tail", "X", 0), 1) << "a value cannot smuggle in a line";

  EXPECT_FALSE(TIniFile(dir.file("missing/a.ini")).UpdateFile());
}

TEST(IniFile, UpdateThatCannotBeWrittenWholeKeepsTheFileAsItWas) {
  TempDir dir;
  const QString path = dir.file("a.ini");
  const QByteArray earlier = "[Form]\r\nTop=10\r\n";
  ASSERT_TRUE(WriteFileBytes(path, earlier));
  TIniFile ini(path);
  // 6000 one-byte characters cannot fit under the 4096-byte limit set below.
  ini.WriteString("Form", "Note", QString(6000, u'x'));
  // Starts as true so that only UpdateFile can make it false.
  bool updated = true;
  {
    FileSizeLimit limit(4096);
    updated = ini.UpdateFile();
  }
  EXPECT_FALSE(updated);
  EXPECT_EQ(ReadFileBytes(path), earlier);
}
