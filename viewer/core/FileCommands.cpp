/*
 * Builds the label and message texts for data files and carries out Save As. A caller should ask
 * IsRefusedSaveTarget before SaveDataFileAs, which makes no such test itself. The functions keep
 * no state and return their texts or results without showing anything.
 */
#include "viewer/core/FileCommands.h"

#include "platform/core/DataSet.h"
#include "platform/core/FileSystem.h"
#include "viewer/core/DataFile.h"

#include <QFileInfo>

namespace viewer {

QString FileLabelText(const QString &path) { return QStringLiteral("Файл ") + QFileInfo(path).fileName(); }

QString DeviceNumberText(int number) { return QStringLiteral("№") + QString::number(number); }

QString RecordingSpanText(int number, TDateTime first, TDateTime last) {
  const QString pattern = QStringLiteral("dd.MM.yy hh:mm:ss");
  return DeviceNumberText(number) + QStringLiteral("    с ") + FormatDateTime(pattern, first, true) +
         QStringLiteral(" по ") + FormatDateTime(pattern, last, true);
}

QString CannotOpenFileText(const QString &path) {
  return QStringLiteral("Не удалось открыть файл '%1'!").arg(QFileInfo(path).fileName());
}

QString IncompleteFileText(const QString &path, const TClientDataSet &dataSet) {
  const TDataSetLoad result = dataSet.LoadResult();
  // Other load results give an empty text, so the caller can use emptiness as the sign that there
  // is nothing to report.
  if (result != TDataSetLoad::RecordsMissing && result != TDataSetLoad::TooManyRecords) return {};
  return QStringLiteral("Файл '%1' прочитан не полностью: записей %2 из %3.")
      .arg(QFileInfo(path).fileName())
      .arg(dataSet.RecordCount())
      .arg(dataSet.HeaderCount());
}

bool HasDataExtension(const QString &name) {
  // Only the part from the last dot counts: "a.DAT" and ".dat" pass, "a.dat.bak" and "dat" do not.
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot >= 0 && name.mid(dot).toLower() == QStringLiteral(".dat");
}

namespace {
bool SamePlace(const QString &a, const QString &b) {
  // An empty path names no file, so without a shown file only the current-data path can refuse a
  // target.
  if (a.isEmpty() || b.isEmpty()) return false;
  return SameFile(a, b) || QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}
} // namespace

bool IsRefusedSaveTarget(const QString &target, const QString &shownFile, const QString &curDataPath) {
  return SamePlace(target, shownFile) || SamePlace(target, curDataPath);
}

bool SaveDataFileAs(const QString &source, const QString &target, int deviceNumber) {
  if (!CopyFileReplacing(source, target)) return false;
  // The trailer goes onto the copy, so the source stays as it was. The returned true speaks for
  // the copy alone.
  WriteDeviceTrailer(target, deviceNumber);
  return true;
}

} // namespace viewer
