#pragma once
// The file operations of the data files that Qt does not offer as such.

#include <QDateTime>
#include <QSaveFile>
#include <QString>
#include <QStringList>

// Copies a file onto another name, replacing a file that is there. The target is
// replaced only once the whole copy has been written: on any failure the target is
// left as it was and the result is false.
bool CopyFileReplacing(const QString &from, const QString &to);

// Puts a save file in place only when every byte written to it reached the disk, and
// otherwise removes the temporary file and keeps the target as it was. Qt's own commit
// renames the file even when the last buffered bytes could not be written (a full disk),
// which would replace the target with a cut copy.
bool CommitSaveFile(QSaveFile &file);

// True when both paths name one existing file (through links too).
bool SameFile(const QString &a, const QString &b);

// When the file or folder was created, as the local clock showed it: the file
// system's birth time, or, where the file system keeps none, the time of the last
// change of the entry itself (its status change time). Invalid when the path cannot
// be examined.
QDateTime FileCreationTime(const QString &path);

// The names of every entry of a folder (hidden ones too, not "." and ".."), in the
// order the system gives them; nothing is examined beyond the name, so a folder of
// thousands of files is listed at once. Empty when the folder cannot be read.
QStringList FolderEntryNames(const QString &folder);
