/*
 * File helpers that report failure through their return value. Copies go to a QSaveFile, so the
 * target is replaced only once everything is written, and CommitSaveFile is the last step.
 */
#include "platform/core/FileSystem.h"

#include <QFile>
#include <QSaveFile>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

bool CopyFileReplacing(const QString &from, const QString &to) {
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) return false;
  QSaveFile target(to);
  if (!target.open(QIODevice::WriteOnly)) return false;
  QByteArray chunk(1 << 20, Qt::Uninitialized);
  for (;;) {
    // Zero means the end of the source and a negative count a read error, which must not commit a
    // shortened copy.
    const qint64 got = source.read(chunk.data(), chunk.size());
    if (got < 0) {
      target.cancelWriting();
      return false;
    }
    if (got == 0) break;
    if (target.write(chunk.constData(), got) != got) {
      target.cancelWriting();
      return false;
    }
  }
  return CommitSaveFile(target);
}

bool CommitSaveFile(QSaveFile &file) {
  // Flushing first brings out buffered write errors while the target can still be left alone.
  if (!file.flush()) {
    file.cancelWriting();
    file.commit(); // only removes the temporary file
    return false;
  }
  return file.commit();
}

bool SameFile(const QString &a, const QString &b) {
  std::error_code error;
  const bool same = std::filesystem::equivalent(QFile::encodeName(a).toStdString(),
                                                QFile::encodeName(b).toStdString(), error);
  // An error, such as a missing file, counts as not the same.
  return !error && same;
}

QDateTime FileCreationTime(const QString &path) {
  struct statx status {};
  if (statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_BTIME | STATX_CTIME, &status) != 0) return {};
  // stx_mask tells whether the file system supplied a birth time; otherwise the last status change
  // stands in.
  const struct statx_timestamp &stamp = (status.stx_mask & STATX_BTIME) ? status.stx_btime : status.stx_ctime;
  return QDateTime::fromSecsSinceEpoch(stamp.tv_sec, Qt::LocalTime);
}

QStringList FolderEntryNames(const QString &folder) {
  QStringList names;
  DIR *dir = opendir(QFile::encodeName(folder).constData());
  // A folder that cannot be opened gives the same empty list as an empty one.
  if (!dir) return names;
  while (const dirent *entry = readdir(dir)) {
    const char *name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    names << QFile::decodeName(QByteArray(name));
  }
  closedir(dir);
  return names;
}
