#pragma once
// A file opened by descriptor, read and written at explicit offsets: what the data
// files need (count rewritten in place, records appended, growth detected).

#include <QString>
#include <cstddef>
#include <cstdint>
#include <sys/types.h>

class TRawFile {
public:
  enum Mode { ReadOnly, ReadWrite, CreateTruncate };

  // Which file a path named when it was opened; a recreated file is another file.
  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity &) const = default;
  };

  TRawFile() = default;
  ~TRawFile();
  TRawFile(const TRawFile &) = delete;
  TRawFile &operator=(const TRawFile &) = delete;

  // ReadWrite never creates; CreateTruncate creates or empties for writing.
  bool Open(const QString &path, Mode mode);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  std::int64_t Size() const; // -1 when unknown
  Identity FileIdentity() const;

  // Reads up to n bytes at offset; returns the count read (short only at the end of
  // the file) or -1 on an error.
  std::int64_t ReadAt(std::int64_t offset, void *buffer, std::size_t n) const;
  bool ReadExactly(std::int64_t offset, void *buffer, std::size_t n) const {
    return ReadAt(offset, buffer, n) == std::int64_t(n);
  }
  bool WriteAt(std::int64_t offset, const void *data, std::size_t n);
  bool Truncate(std::int64_t size);

private:
  int fd_ = -1;
};

// Removes a file; false when it exists and cannot be removed.
bool RemoveFileIfExists(const QString &path);
