#include "FileCommands.h"

#include "DataFile.h"
#include "FileSystem.h"

#include <QFileInfo>

namespace viewer {

QString FileLabelText(const QString &path) { return QStringLiteral("Файл ") + QFileInfo(path).fileName(); }

QString DeviceNumberText(int number) { return QStringLiteral("№") + QString::number(number); }

QString RecordingSpanText(int number, TDateTime first, TDateTime last) {
  const QString pattern = QStringLiteral("dd.MM.yy hh:mm:ss");
  return DeviceNumberText(number) + QStringLiteral("    с ") + FormatDateTime(pattern, first, true) +
         QStringLiteral(" по ") + FormatDateTime(pattern, last, true);
}

bool HasDataExtension(const QString &name) {
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot >= 0 && name.mid(dot).toLower() == QStringLiteral(".dat");
}

namespace {
bool SamePlace(const QString &a, const QString &b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  return SameFile(a, b) || QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}
} // namespace

bool IsRefusedSaveTarget(const QString &target, const QString &shownFile, const QString &curDataPath) {
  return SamePlace(target, shownFile) || SamePlace(target, curDataPath);
}

bool SaveDataFileAs(const QString &source, const QString &target, int deviceNumber) {
  if (!CopyFileReplacing(source, target)) return false;
  WriteDeviceTrailer(target, deviceNumber);
  return true;
}

} // namespace viewer
