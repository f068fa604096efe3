/*
 * Holds a pseudo-terminal pair and offers its slave under a symbolic link, so that a program
 * opening the link talks to the holder of the master. Opening comes before publishing, since the
 * link needs the slave's path, and hanging up withdraws the link before it closes the pair.
 * Without a pty both descriptors are -1, the state that the reads and writes check first.
 */
#include "tools/devsim/PtyPort.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PtyPort::PtyPort(const QString &folder, int number) : folder_(folder), number_(number) {
  if (open()) publish();
}

PtyPort::~PtyPort() {
  unpublish();
  close();
}

QString PtyPort::linkPath() const { return QDir(folder_).filePath(name()); }

bool PtyPort::open() {
  char path[256] = {};
  if (openpty(&master_, &slave_, path, nullptr, nullptr) != 0) {
    master_ = slave_ = -1;
    return false;
  }
  termios raw{};
  tcgetattr(master_, &raw);
  cfmakeraw(&raw);
  tcsetattr(master_, TCSANOW, &raw);
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  slavePath_ = QString::fromLocal8Bit(path);
  return true;
}

void PtyPort::close() {
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
  master_ = slave_ = -1;
}

void PtyPort::publish() {
  if (!isValid()) return;
  // A link cannot be made over an existing name, and reopen() comes here with the old entry still
  // in place.
  QFile::remove(linkPath());
  published_ = QFile::link(slavePath_, linkPath());
}

void PtyPort::unpublish() {
  if (published_) QFile::remove(linkPath());
  published_ = false;
}

void PtyPort::hangUp() {
  unpublish();
  close();
}

bool PtyPort::reopen() {
  close();
  if (!open()) return false;
  publish();
  return true;
}

bool PtyPort::writeAll(const void *data, std::size_t size) {
  const auto *p = static_cast<const unsigned char *>(data);
  while (size > 0 && master_ >= 0) {
    const ssize_t n = ::write(master_, p, size);
    if (n > 0) {
      p += n;
      size -= std::size_t(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      // The master is non-blocking, so a full buffer waits here up to 100 ms for room before the
      // next try.
      pollfd pfd{master_, POLLOUT, 0};
      poll(&pfd, 1, 100);
    } else {
      return false;
    }
  }
  return size == 0;
}

std::size_t PtyPort::read(void *buffer, std::size_t size, int timeoutMs) {
  if (master_ < 0 || size == 0) return 0;
  pollfd pfd{master_, POLLIN, 0};
  // A timeout, a poll error and a hang-up without data all return 0.
  if (poll(&pfd, 1, timeoutMs) <= 0 || !(pfd.revents & POLLIN)) return 0;
  const ssize_t n = ::read(master_, buffer, size);
  return n > 0 ? std::size_t(n) : 0;
}
