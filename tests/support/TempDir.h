#pragma once
// A scratch folder for one test, removed with the object.

#include <QString>
#include <QTemporaryDir>

class TempDir {
public:
  TempDir() : dir_(QDir::tempPath() + "/kalvero-test-XXXXXX") {}
  QString path() const { return dir_.path(); }
  QString file(const QString &name) const { return dir_.filePath(name); }

private:
  QTemporaryDir dir_;
};

// Writes bytes to a file, creating folders on the way; returns false on failure.
bool WriteFileBytes(const QString &path, const QByteArray &bytes);
QByteArray ReadFileBytes(const QString &path);
