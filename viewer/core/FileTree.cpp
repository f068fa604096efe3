/*
 * Reads the data folder and, one level below it, the device folders, and returns them as sorted
 * entries. ListDataFolder takes the names, sorts them, and has IsDeviceFolder decide for each
 * whether its children are listed too. Each call reads the disk anew and keeps nothing between
 * calls.
 */
#include "viewer/core/FileTree.h"

#include "devicelink/core/LinkSession.h"
#include "platform/core/FileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace viewer {

namespace {
// Sorts names without regard to case; each name is folded once, not at every comparison.
void SortByName(QStringList &names) {
  std::vector<std::pair<QString, QString>> keyed;
  keyed.reserve(std::size_t(names.size()));
  // std::move is only a cast here; the string is moved inside emplace_back, after the folded copy
  // exists. The list holds emptied strings until the last loop refills it.
  for (QString &name : names) keyed.emplace_back(name.toCaseFolded(), std::move(name));
  std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
    const int order = QString::compare(a.first, b.first, Qt::CaseSensitive);
    // Names that differ only in case are ordered by their exact spelling, so "A.dat" comes before
    // "a.dat" on every run.
    return order != 0 ? order < 0 : a.second < b.second;
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) names[qsizetype(i)] = std::move(keyed[i].second);
}

// "*.dat" in any case.
bool IsDataFileName(const QString &name) { return name.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive); }

// A device folder's data files: their names are all the tree needs.
QStringList DataFileNames(const QString &folder) {
  QStringList names = FolderEntryNames(folder);
  names.erase(std::remove_if(names.begin(), names.end(), [](const QString &n) { return !IsDataFileName(n); }),
              names.end());
  SortByName(names);
  return names;
}
} // namespace

bool IsDeviceFolder(const QFileInfo &entry) {
  // isDir follows links, so a link to a directory would pass without the isSymLink test.
  return entry.isDir() && !entry.isSymLink() && !entry.fileName().startsWith(u'.') && entry.isWritable();
}

std::vector<TDataFolderEntry> ListDataFolder(const QString &dataFolder) {
  QStringList names = FolderEntryNames(dataFolder);
  SortByName(names);
  std::vector<TDataFolderEntry> entries;
  entries.reserve(std::size_t(names.size()));
  for (const QString &name : names) {
    TDataFolderEntry entry;
    entry.Name = name;
    entry.IsFolder = IsDeviceFolder(QFileInfo(dataFolder + u'/' + name));
    // Plain entries keep an empty child list, even when they are folders that failed the test.
    if (entry.IsFolder) entry.Children = DataFileNames(dataFolder + u'/' + name);
    entries.push_back(std::move(entry));
  }
  return entries;
}

} // namespace viewer
