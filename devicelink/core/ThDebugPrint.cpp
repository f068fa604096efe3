#include "devicelink/core/ThDebugPrint.h"

#include "devicelink/core/LinkSession.h"
#include "devicelink/core/TraceRing.h"
#include "platform/core/ProgramFolder.h"

#include <QFile>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>

DebugPrint::DebugPrint(bool CreateSuspended, const QString &LogName)
    : ring_(Link().Trace), logPath_(ProgramFolder() + "/" + LogName),
      encodedPath_(QFile::encodeName(logPath_).toStdString()) {
  if (!CreateSuspended) Start();
}

DebugPrint::~DebugPrint() {
  Terminate();
  WaitFor();
}

void DebugPrint::Start() {
  if (!thread_.joinable()) thread_ = std::thread([this] { Execute(); });
}

void DebugPrint::Terminate() {
  terminated_.store(true, std::memory_order_release);
  ring_.Wake();
}

void DebugPrint::WaitFor() {
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

// Opened and closed for every batch, as an editor or a copy of the log may want it.
bool DebugPrint::AppendToLog(const std::string &bytes) const {
  const int fd = ::open(encodedPath_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return false;
  const char *p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break; // disk full or the like: this batch is lost, the next may fit
    p += n;
    left -= std::size_t(n);
  }
  ::close(fd);
  return true;
}

void DebugPrint::Execute() {
  const int created = ::open(encodedPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // An unusable log loses the trace for the rest of the run, silently.
  bool writing = created >= 0;
  if (created >= 0) ::close(created);

  std::string batch;
  while (!terminated_.load(std::memory_order_acquire)) {
    ring_.WaitForData(-1);
    // Without a log the bytes are still taken, so that waiting stays a sleep.
    if (ring_.Take(batch) == 0) continue;
    if (writing) writing = AppendToLog(batch);
    // A short pause gathers a burst of lines into one open, write and close.
    if (!terminated_.load(std::memory_order_acquire)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (ring_.Take(batch) > 0 && writing) AppendToLog(batch);
}
