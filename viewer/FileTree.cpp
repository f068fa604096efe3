/*
 * Lists the content of a data folder as one flat, name-sorted vector in which files and folders
 * mix, and fills in the children of those folders that IsDeviceFolder accepts. A folder that does
 * not exist gives an empty vector.
 */
#include "FileTree.h"

#include <QDir>
#include <QFileInfo>

namespace {
constexpr QDir::Filters EveryEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
constexpr QDir::SortFlags ByName = QDir::Name | QDir::IgnoreCase;
} // namespace

bool IsDeviceFolder(const QFileInfo &entry) {
  return entry.isDir() && !entry.isSymLink() && !entry.fileName().startsWith(u'.') && entry.isWritable();
}

std::vector<TDataFolderEntry> ListDataFolder(const QString &dataFolder) {
  std::vector<TDataFolderEntry> entries;
  const QFileInfoList found = QDir(dataFolder).entryInfoList(EveryEntry, ByName);
  entries.reserve(std::size_t(found.size()));
  for (const QFileInfo &info : found) {
    TDataFolderEntry entry;
    entry.Name = info.fileName();
    entry.IsFolder = IsDeviceFolder(info);
    // Other folders stay in the list but get no children. The name filter ignores case, so "A.DAT"
    // is found as well.
    if (entry.IsFolder)
      entry.Children = QDir(info.filePath()).entryList({QStringLiteral("*.dat")}, EveryEntry, ByName);
    entries.push_back(std::move(entry));
  }
  return entries;
}
