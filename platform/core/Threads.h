#pragma once
// Threads, events and critical sections in the class library's manner.
//
// The GUI thread is the thread of the QCoreApplication. A worker hands a call to it
// with TThread::Synchronize and waits until it has run. The GUI thread runs such
// calls from a posted event, whenever it processes events, and from inside
// TThread::WaitFor: a GUI thread that waits for a worker must go on serving the
// worker's synchronized calls, or the two would wait for each other.

#include "platform/core/WinTypes.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Suspends the calling thread.
void Sleep(DWORD Milliseconds);

// A plain mutex under the class library's names; also usable with std::lock_guard.
class TCriticalSection {
public:
  void Enter() { mutex_.lock(); }
  void Leave() { mutex_.unlock(); }
  void lock() { Enter(); }
  void unlock() { Leave(); }

private:
  std::mutex mutex_;
};

enum TWaitResult { wrSignaled, wrTimeout };

// An event object: a manual-reset event stays signalled until reset; an auto-reset
// event releases one waiter and resets itself.
class TEvent {
public:
  TEvent(bool ManualReset, bool InitialState) : manualReset_(ManualReset), signalled_(InitialState) {}
  TEvent(const TEvent &) = delete;
  TEvent &operator=(const TEvent &) = delete;

  void SetEvent();
  void ResetEvent();
  TWaitResult WaitFor(DWORD Timeout = INFINITE);

private:
  const bool manualReset_;
  bool signalled_;
  std::mutex mutex_;
  std::condition_variable changed_;
};

// A worker thread. A derived class overrides Execute and calls Start() as the last
// step of its constructor, so that the thread runs as soon as the object is complete
// (a thread created running). Delete it only after WaitFor has returned.
class TThread {
public:
  TThread(const TThread &) = delete;
  TThread &operator=(const TThread &) = delete;
  virtual ~TThread();

  // Asks Execute to end; Execute tests Terminated() at points of its choosing.
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  bool Finished() const;

  // Waits until Execute has returned. On the GUI thread the synchronized calls of
  // every worker are run meanwhile.
  void WaitFor();

  // Runs Call on the GUI thread and returns when it has run. On the GUI thread, or
  // when there is no application object, the call runs at once on the calling
  // thread. An exception thrown by the call is rethrown to the caller.
  static void Synchronize(std::function<void()> Call);

protected:
  TThread() = default;
  void Start();
  virtual void Execute() = 0;

private:
  void Run();

  std::thread thread_;
  std::atomic<bool> terminated_{false};
  bool finished_ = false; // guarded by the synchronization lock
};

// Runs the synchronized calls that are waiting; returns whether there were any.
// Meant for the GUI thread.
bool CheckSynchronize();
