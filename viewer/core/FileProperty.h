#pragma once
// The properties of a tree entry that the property dialog shows: of a data file or
// the current data (place, size, creation time, device number, first and last time
// stamp, number of records) or of a device folder (place, number of files, creation
// time).

#include "platform/core/DateTime.h"

#include <QString>
#include <cstdint>

class TClientDataSet;

namespace viewer {

struct INFOFILEPROPERTY {
  std::int32_t Kind = 0;          // 0 data file, 1 device folder, 2 current data
  QString Name;                   // the entry's name; empty for the current data
  QString Folder;                 // the folder that holds it; empty for the current data
  TDateTime FileTime = 0;         // creation time, local, whole seconds
  std::int32_t Size = 0;          // bytes (low 32 bits); of a folder, its files in the tree
  std::int32_t DeviceNumber = 0;  // from the trailer; of the current data, the connected device's
  TDateTime FirstDate = 0;        // first and last Date in Date order
  TDateTime LastDate = 0;
  std::int32_t RecordCount = 0;   // records read
  std::uint32_t CountedRecords = 0; // records the file's header counts; more than read in a file cut short
};

// The one record the main window fills and the dialog shows.
extern INFOFILEPROPERTY FileProperty;

enum class TPropertyNodeKind { CurrentData, DeviceFolder, Entry };

// A tree node as the property command sees it.
struct TPropertyNode {
  TPropertyNodeKind Kind = TPropertyNodeKind::Entry;
  QString Text;
  QString ParentText;   // empty for a root node
  int ChildCount = 0;
};

enum class TPropertyResult {
  Collected,
  NotADataFile,   // an entry whose extension is not ".dat": nothing to show
  FolderMissing,  // "Папка '%s' не существует!"
  FileMissing,    // "Файл '%s' не существует!"
  NoDataFile,     // "Не удалось открыть файл '%s'!": unreadable, or no data file
};

// Fills info from the node (info is cleared first). A data file is read into
// dataSet, ordered by Date, and closed again.
TPropertyResult CollectFileProperty(const TPropertyNode &node, const QString &dataFolder, const QString &curDataPath,
                                    std::int32_t currentDeviceNumber, TClientDataSet &dataSet,
                                    INFOFILEPROPERTY &info);

// The texts of the property dialog.
struct TPropFileTexts {
  QString Caption;
  QString Type;
  QString Place;
  QString SizeCaption;
  QString Size;
  QString Created;
  QString DeviceNumber;
  QString FirstDate;
  QString LastDate;
  QString RecordCount; // "100 из 600" when the file holds fewer records than it counts
  bool DataRowsShown = true; // device number, dates and record count
};

TPropFileTexts PropFileTexts(const INFOFILEPROPERTY &info);

} // namespace viewer
