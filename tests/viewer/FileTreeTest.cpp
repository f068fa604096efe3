/*
 * Checks how ListDataFolder sorts the contents of a data folder into folders and plain entries,
 * using real files in a temp folder. Lines flattens the result to text, + for a folder, - for an
 * entry and two spaces before a folder's child, so one comparison covers kind, name, order and
 * nesting.
 */
#include "tests/support/TempDir.h"
#include "viewer/core/FileTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace viewer;

namespace {
QStringList Lines(const std::vector<TDataFolderEntry> &entries) {
  QStringList lines;
  for (const TDataFolderEntry &e : entries) {
    lines << (e.IsFolder ? "+" : "-") + e.Name;
    for (const QString &child : e.Children) lines << "  " + child;
  }
  return lines;
}
} // namespace

TEST(FileTree, DeviceFoldersHoldTheirDataFilesAndEverythingElseIsAnEntry) {
  TempDir data;
  QDir().mkpath(data.file("Прибор №17"));
  WriteFileBytes(data.file("Прибор №17/15-05-07 12-34-56.dat"), "");
  WriteFileBytes(data.file("Прибор №17/notes.txt"), "");
  // The .dat suffix is matched in either case, so B.DAT is listed and notes.txt is not.
  WriteFileBytes(data.file("Прибор №17/B.DAT"), "");
  WriteFileBytes(data.file("Прибор №17/.hidden.dat"), "");
  QDir().mkpath(data.file("Прибор №17/sub.dat"));
  WriteFileBytes(data.file("a.txt"), "");
  WriteFileBytes(data.file("loose.dat"), "");
  QDir().mkpath(data.file(".git"));
  QDir().mkpath(data.file("empty"));
  // The link leads to a folder and still becomes a plain entry, as does the hidden .git.
  QFile::link(data.file("empty"), data.file("linked"));
  EXPECT_EQ(Lines(ListDataFolder(data.path())), QStringList({
                                                     "-.git",
                                                     "-a.txt",
                                                     "+empty",
                                                     "-linked",
                                                     "-loose.dat",
                                                     "+Прибор №17",
                                                     "  .hidden.dat",
                                                     "  15-05-07 12-34-56.dat",
                                                     "  B.DAT",
                                                     "  sub.dat",
                                                 }));
}

TEST(FileTree, AFolderTheUserCannotWriteToIsAnEntry) {
  if (geteuid() == 0) GTEST_SKIP() << "every folder is writable for root";
  TempDir data;
  QDir().mkpath(data.file("locked"));
  // Reading and entering stay allowed, so the missing write permission alone turns the folder into
  // an entry.
  QFile::setPermissions(data.file("locked"), QFile::ReadOwner | QFile::ExeOwner);
  EXPECT_EQ(Lines(ListDataFolder(data.path())), QStringList{"-locked"});
  QFile::setPermissions(data.file("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Both give an empty list, so a caller cannot tell a missing folder from an empty one by the
// result.
TEST(FileTree, AMissingOrEmptyDataFolderListsNothing) {
  TempDir data;
  EXPECT_TRUE(ListDataFolder(data.path()).empty());
  EXPECT_TRUE(ListDataFolder(data.file("missing")).empty());
}
