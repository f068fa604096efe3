#pragma once
// Points the system's port list at a folder for the life of the object.

#include <QString>
#include <QtGlobal>

class SerialCommDir {
public:
  explicit SerialCommDir(const QString &path) { qputenv("SERIALCOMM_DIR", path.toLocal8Bit()); }
  ~SerialCommDir() { qunsetenv("SERIALCOMM_DIR"); }
  SerialCommDir(const SerialCommDir &) = delete;
  SerialCommDir &operator=(const SerialCommDir &) = delete;
};
