/*
 * Checks file copying, file identity and creation time on real files in a temporary folder, and
 * the translation of dialog filters into Qt's form. The copy tests hold one rule: the target ends
 * as the whole new content or stays exactly as it was. They therefore write a known "old" target
 * first and read it back after the call.
 */
#include "platform/core/FileSystem.h"
#include "platform/widgets/FileDialog.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(FileSystem, CopyReplacesTheTargetOnlyWithAWholeCopy) {
  TempDir dir;
  const QByteArray big(3 << 20, 'x'); // more than one chunk
  ASSERT_TRUE(WriteFileBytes(dir.file("source"), big + "end"));
  ASSERT_TRUE(WriteFileBytes(dir.file("target"), "old"));
  EXPECT_TRUE(CopyFileReplacing(dir.file("source"), dir.file("target")));
  EXPECT_EQ(ReadFileBytes(dir.file("target")), big + "end");

  ASSERT_TRUE(WriteFileBytes(dir.file("target"), "old"));
  EXPECT_FALSE(CopyFileReplacing(dir.file("missing"), dir.file("target")));
  EXPECT_EQ(ReadFileBytes(dir.file("target")), "old");
  EXPECT_FALSE(CopyFileReplacing(dir.file("source"), dir.file("no folder/target")));
}

TEST(FileSystem, CopyThatCannotBeWrittenWholeLeavesTheTargetAsItWas) {
  // Small enough to wait in the file's buffer, so the failure shows only as it goes out.
  for (const qsizetype size : {qsizetype(6000), qsizetype(3 << 20)}) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.file("source"), QByteArray(size, 'x')));
    ASSERT_TRUE(WriteFileBytes(dir.file("target"), "old"));
    bool copied = true;
    {
      // Set only after both files are written, since even the 6000-byte source exceeds 4096, and
      // lifted at the end of the block before the checks.
      FileSizeLimit limit(4096);
      copied = CopyFileReplacing(dir.file("source"), dir.file("target"));
    }
    EXPECT_FALSE(copied) << size;
    EXPECT_EQ(ReadFileBytes(dir.file("target")), "old") << size;
    // Hidden files are counted too, so a leftover with a leading dot would show; the two expected
    // are source and target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file is left";
  }
}

TEST(FileSystem, SameFileSeesThroughLinks) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir.file("a"), "a"));
  // Same content as "a", so comparing bytes would wrongly call the two one file.
  ASSERT_TRUE(WriteFileBytes(dir.file("b"), "a"));
  ASSERT_TRUE(QFile::link(dir.file("a"), dir.file("link")));
  EXPECT_TRUE(SameFile(dir.file("a"), dir.file("link")));
  EXPECT_TRUE(SameFile(dir.file("a"), dir.path() + "/./a"));
  EXPECT_FALSE(SameFile(dir.file("a"), dir.file("b")));
  EXPECT_FALSE(SameFile(dir.file("a"), dir.file("missing")));
}

TEST(FileSystem, ANewFileWasCreatedNowAMissingOneNever) {
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir.file("new"), ""));
  const QDateTime created = FileCreationTime(dir.file("new"));
  ASSERT_TRUE(created.isValid());
  EXPECT_LE(std::abs(created.secsTo(QDateTime::currentDateTime())), 60);
  // The time is in whole seconds, so it can lie slightly before the real moment of creation.
  EXPECT_EQ(created.time().msec(), 0);
  EXPECT_FALSE(FileCreationTime(dir.file("missing")).isValid());
}

TEST(FileDialog, FiltersBecomeQtNameFilters) {
  // The caption is kept whole even when it already names the pattern, so "(*.dat)" appears twice;
  // in the next case the semicolon between patterns becomes a space.
  EXPECT_EQ(QtNameFilters("Файлы с данными(*.dat)|*.dat"), QStringList{"Файлы с данными(*.dat) (*.dat)"});
  EXPECT_EQ(QtNameFilters("Текст|*.txt;*.csv|Все|*.*"), QStringList({"Текст (*.txt *.csv)", "Все (*.*)"}));
  EXPECT_TRUE(QtNameFilters("").isEmpty());
}
