#pragma once
// What the file tree lists: the entries of the data folder, device folders with their
// data files and everything else as plain entries.
//
// A device folder is an entry that is a real directory (not a symbolic link), whose
// name does not start with '.', and that the user may write to; every other entry
// (files, links, hidden or read-only folders) is listed as a plain entry without
// children. A device folder's children are its entries named "*.dat" in any case.
// Both levels are in name order, without regard to case.

#include <QString>
#include <QStringList>
#include <vector>

class QFileInfo;

namespace viewer {

struct TDataFolderEntry {
  QString Name;
  bool IsFolder = false;  // a device folder
  QStringList Children;   // its "*.dat" entries
};

bool IsDeviceFolder(const QFileInfo &entry);

std::vector<TDataFolderEntry> ListDataFolder(const QString &dataFolder);

} // namespace viewer
