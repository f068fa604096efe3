/*
 * Wraps one POSIX descriptor, with fd_ at -1 meaning closed. Open accepts regular files only, and
 * reads and writes pass their own offset to pread and pwrite, so no file position is shared
 * between calls. Interrupted calls are repeated and partial transfers continued until the request
 * is met, the file ends or an error occurs.
 */
#include "platform/core/RawFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TRawFile::~TRawFile() { Close(); }

bool TRawFile::Open(const QString &path, Mode mode) {
  // An object can be reopened; without this the earlier descriptor would leak.
  Close();
  int flags = O_CLOEXEC;
  switch (mode) {
  case ReadOnly: flags |= O_RDONLY; break;
  case ReadWrite: flags |= O_RDWR; break;
  case CreateTruncate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
  }
  const QByteArray name = QFile::encodeName(path);
  do {
    fd_ = ::open(name.constData(), flags, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) return false;
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) { // folders and devices are no data files
    Close();
    return false;
  }
  return true;
}

void TRawFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  // Marks the object closed, so a second Close, as from the destructor, does nothing.
  fd_ = -1;
}

std::int64_t TRawFile::Size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

TRawFile::Identity TRawFile::FileIdentity() const {
  struct stat st {};
  // A closed file gives the zero identity, and two of those compare equal.
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return {};
  return {st.st_dev, st.st_ino};
}

std::int64_t TRawFile::ReadAt(std::int64_t offset, void *buffer, std::size_t n) const {
  if (fd_ < 0 || offset < 0) return -1;
  auto *out = static_cast<char *>(buffer);
  std::size_t done = 0;
  while (done < n) {
    // Each round continues where the last stopped: for 100 bytes at offset 40, a first read of 60
    // leaves 40 to read at offset 100.
    const ssize_t got = ::pread(fd_, out + done, n - done, off_t(offset + std::int64_t(done)));
    if (got < 0 && errno == EINTR) continue;
    // An error discards the count, even when earlier rounds had filled part of the buffer.
    if (got < 0) return -1;
    if (got == 0) break;
    done += std::size_t(got);
  }
  return std::int64_t(done);
}

bool TRawFile::WriteAt(std::int64_t offset, const void *data, std::size_t n) {
  if (fd_ < 0 || offset < 0) return false;
  const auto *in = static_cast<const char *>(data);
  std::size_t done = 0;
  while (done < n) {
    const ssize_t put = ::pwrite(fd_, in + done, n - done, off_t(offset + std::int64_t(done)));
    if (put < 0 && errno == EINTR) continue;
    // Bytes from earlier rounds stay in the file when a later one fails.
    if (put <= 0) return false;
    done += std::size_t(put);
  }
  return true;
}

// A size beyond the present end lengthens the file with zero bytes.
bool TRawFile::Truncate(std::int64_t size) { return fd_ >= 0 && ::ftruncate(fd_, off_t(size)) == 0; }

bool RemoveFileIfExists(const QString &path) {
  const QByteArray name = QFile::encodeName(path);
  // A file that was not there counts as removed.
  return ::unlink(name.constData()) == 0 || errno == ENOENT;
}
