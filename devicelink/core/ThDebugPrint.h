#pragma once
// The log writer of debug mode: a thread that truncates the program's log file when it
// starts and then appends whatever TracePrint puts into the trace ring of the link
// session in force when it was made.

#include "devicelink/core/TraceRing.h"

#include <QString>
#include <atomic>
#include <string>
#include <thread>

class DebugPrint {
public:
  // The log is ProgramFolder()/LogName, the program's own name for it. Unless CreateSuspended, the thread runs at once.
  DebugPrint(bool CreateSuspended, const QString &LogName);
  // Terminates and waits: whatever was traced before is in the log afterwards.
  ~DebugPrint();
  DebugPrint(const DebugPrint &) = delete;
  DebugPrint &operator=(const DebugPrint &) = delete;

  void Start();      // runs a suspended thread; no effect once started
  void Terminate();  // the thread writes what the ring holds and ends
  void WaitFor();

  QString LogPath() const { return logPath_; }

private:
  void Execute();
  bool AppendToLog(const std::string &bytes) const;

  TTraceRing &ring_;
  QString logPath_;
  std::string encodedPath_;
  std::thread thread_;
  std::atomic<bool> terminated_{false};
};
