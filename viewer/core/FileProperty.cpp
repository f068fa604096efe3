/*
 * Gathers the properties of a tree node and turns them into dialog texts. CollectFileProperty
 * resolves the node to a path, checks it step by step and, for a data file, loads it through the
 * caller's data set. PropFileTexts then works from the filled INFOFILEPROPERTY alone, without
 * touching the disk. Kind links the two: it decides which fields carry meaning and which rows are
 * shown.
 */
#include "viewer/core/FileProperty.h"

#include "platform/core/DataSet.h"
#include "platform/core/FileSystem.h"
#include "viewer/core/DataFile.h"
#include "viewer/core/FileCommands.h"

#include <QFileInfo>

namespace viewer {

INFOFILEPROPERTY FileProperty;

namespace {
TDateTime CreationTime(const QString &path) {
  const QDateTime created = FileCreationTime(path);
  // An invalid time becomes 0, the same as the field's default.
  return created.isValid() ? FromQDateTime(created) : 0;
}

// The low 32 bits of the file's size.
std::int32_t SizeLow32(const QString &path) {
  // Goes through unsigned types so that higher bits simply drop out: 4,294,967,301 bytes give 5.
  return std::int32_t(std::uint32_t(std::uint64_t(QFileInfo(path).size())));
}

void ReadRecords(const QString &path, TClientDataSet &dataSet, INFOFILEPROPERTY &info) {
  dataSet.Close();
  dataSet.SetFileName(path);
  // With the records in Date order, First and Last land on the earliest and latest stamp, whatever
  // order they have in the file.
  dataSet.SetOrder(TDataSetOrder::ByDate);
  dataSet.Open();
  info.RecordCount = dataSet.RecordCount();
  info.CountedRecords = dataSet.HeaderCount();
  dataSet.First();
  info.FirstDate = dataSet.DateValue();
  dataSet.Last();
  info.LastDate = dataSet.DateValue();
  // Everything needed has been copied into info by now; the caller gets its data set back closed,
  // with this file name and order still set.
  dataSet.Close();
}

QString DateText(TDateTime value) { return FormatDateTime(QStringLiteral("dd.MM.yy hh:mm:ss"), value, true); }
} // namespace

TPropertyResult CollectFileProperty(const TPropertyNode &node, const QString &dataFolder, const QString &curDataPath,
                                    std::int32_t currentDeviceNumber, TClientDataSet &dataSet,
                                    INFOFILEPROPERTY &info) {
  // Clearing first keeps values of an earlier node from showing through. On a later failure, info
  // holds what was set up to that point.
  info = INFOFILEPROPERTY{};
  QString path;
  if (node.Kind == TPropertyNodeKind::DeviceFolder) {
    info.Kind = 1;
    info.Name = node.Text;
    info.Folder = dataFolder;
    // For a folder Size is the number of child nodes in the tree, not bytes; PropFileTexts labels
    // it accordingly.
    info.Size = node.ChildCount;
    path = info.Folder + u'/' + info.Name;
    if (!QFileInfo(path).isDir()) return TPropertyResult::FolderMissing;
  } else {
    if (node.Kind == TPropertyNodeKind::CurrentData) {
      info.Kind = 2;
      path = curDataPath;
      info.DeviceNumber = currentDeviceNumber;
    } else {
      if (!HasDataExtension(node.Text)) return TPropertyResult::NotADataFile;
      info.Kind = 0;
      // A root entry lies directly in the data folder, others one level down: "data/x.dat" against
      // "data/25/x.dat".
      info.Folder = node.ParentText.isEmpty() ? dataFolder : dataFolder + u'/' + node.ParentText;
      info.Name = node.Text;
      path = info.Folder + u'/' + info.Name;
    }
    if (!QFileInfo(path).isFile()) return TPropertyResult::FileMissing;
    if (!IsDataFile(path)) return TPropertyResult::NoDataFile;
    // Asking for the trailer first keeps the connected device's number, set above for the current
    // data, from being replaced by the 0 that ReadDeviceTrailer gives without one.
    if (HasDeviceTrailer(path)) info.DeviceNumber = ReadDeviceTrailer(path);
    ReadRecords(path, dataSet, info);
    info.Size = SizeLow32(path);
  }
  info.FileTime = CreationTime(path);
  return TPropertyResult::Collected;
}

TPropFileTexts PropFileTexts(const INFOFILEPROPERTY &info) {
  TPropFileTexts t;
  if (info.Kind == 2) {
    t.Caption = QStringLiteral("Свойства: текущие данные");
  } else {
    t.Caption = QStringLiteral("Свойства: ") + QFileInfo(info.Name).fileName();
    t.Place = info.Folder;
  }
  t.SizeCaption = QStringLiteral("Размер:");
  if (info.Kind == 0 || info.Kind == 2) {
    t.Type = QStringLiteral("файл данных");
    // 0 means that no date is known, and its text stays empty.
    if (info.FirstDate != 0) t.FirstDate = DateText(info.FirstDate);
    if (info.LastDate != 0) t.LastDate = DateText(info.LastDate);
    t.RecordCount = QString::number(info.RecordCount);
    // Compared as unsigned because the header count may exceed the int32 range; 100 read of 600
    // counted gives "100 из 600".
    if (std::uint32_t(info.RecordCount) < info.CountedRecords)
      t.RecordCount += QStringLiteral(" из ") + QString::number(info.CountedRecords);
    t.DeviceNumber = QString::number(info.DeviceNumber);
    // Size holds only the low 32 bits, so -1 arises for a file of 4,294,967,295 bytes, for
    // example; the text then stays empty.
    if (info.Size != -1) t.Size = QString::number(info.Size) + QStringLiteral(" байт");
  } else if (info.Kind == 1) {
    t.Type = QStringLiteral("папка с данными");
    t.DataRowsShown = false;
    t.SizeCaption = QStringLiteral("Содержит файлов");
    t.Size = QString::number(info.Size);
  }
  t.Created = DateText(info.FileTime);
  return t;
}

} // namespace viewer
