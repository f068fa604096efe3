#pragma once
// The far end of a serial port for tests and the device simulator: a pseudo-terminal
// whose slave is published as COMn in a folder that SERIALCOMM_DIR can name.
//
// The master is raw from the start (a fresh pty echoes and buffers lines), and the
// slave stays open here so that the master never sees a hang-up while the program
// has the port closed.

#include <QString>
#include <cstddef>
#include <cstdint>

class PtyPort {
public:
  // Opens a pty and publishes it as folder/COM<number>; check isValid().
  PtyPort(const QString &folder, int number);
  ~PtyPort();
  PtyPort(const PtyPort &) = delete;
  PtyPort &operator=(const PtyPort &) = delete;

  bool isValid() const { return master_ >= 0; }
  int masterFd() const { return master_; }
  QString name() const { return "COM" + QString::number(number_); }
  QString linkPath() const;   // folder/COMn
  QString slavePath() const { return slavePath_; }

  // Removes the COMn entry (the port leaves the system's list) and puts it back.
  void unpublish();
  void publish();
  bool isPublished() const { return published_; }

  // Closes the master: the program's open slave hangs up and /dev/pts/N goes.
  // reopen() makes a new pty and publishes it under the same name.
  void hangUp();
  bool reopen();

  // Raw master I/O. writeAll loops until every byte is written or the pty fails.
  bool writeAll(const void *data, std::size_t size);
  // Reads what is there within timeoutMs (0: only what is already there).
  std::size_t read(void *buffer, std::size_t size, int timeoutMs);

private:
  bool open();
  void close();

  QString folder_;
  int number_;
  int master_ = -1;
  int slave_ = -1;
  QString slavePath_;
  bool published_ = false;
};
