/*
 * Supplies waitable events, threads, and a way for a worker to run a call on the GUI thread.
 * Synchronize queues a pointer to its call and sleeps; CheckSynchronize, run from the event loop
 * or from a GUI thread's WaitFor, takes the calls in order and marks each done. The queue, the
 * done marks and the finished flags share syncLock, and every change a thread may wait for is
 * announced through syncChanged.
 */
#include "platform/core/Threads.h"

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <deque>
#include <exception>

namespace {
struct PendingCall {
  std::function<void()> call;
  bool done = false;
  std::exception_ptr error;
};

// One lock and one condition for every thread's end and every synchronized call, so
// that a waiting GUI thread wakes for either.
std::mutex syncLock;
std::condition_variable syncChanged;
std::deque<PendingCall *> pendingCalls;

bool IsGuiThread() {
  const QCoreApplication *app = QCoreApplication::instance();
  return app && app->thread() == QThread::currentThread();
}
} // namespace

void Sleep(DWORD Milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
}

void TEvent::SetEvent() {
  std::lock_guard lock(mutex_);
  // The signal stays set when nobody waits, so the next WaitFor returns at once. Signals are not
  // counted: two in a row before a wait release an auto-reset event once.
  signalled_ = true;
  if (manualReset_) changed_.notify_all();
  else changed_.notify_one();
}

void TEvent::ResetEvent() {
  std::lock_guard lock(mutex_);
  signalled_ = false;
}

TWaitResult TEvent::WaitFor(DWORD Timeout) {
  std::unique_lock lock(mutex_);
  const auto isSignalled = [this] { return signalled_; };
  if (Timeout == INFINITE) changed_.wait(lock, isSignalled);
  else if (!changed_.wait_for(lock, std::chrono::milliseconds(Timeout), isSignalled)) return wrTimeout;
  // An auto-reset event is used up by the waiter it releases, still under the lock, so no second
  // waiter sees the same signal.
  if (!manualReset_) signalled_ = false;
  return wrSignaled;
}

TThread::~TThread() {
  // Destroying a std::thread that is still joinable ends the program, so the thread is waited for
  // and joined first.
  if (thread_.joinable()) {
    Terminate();
    WaitFor();
  }
}

void TThread::Start() { thread_ = std::thread(&TThread::Run, this); }

void TThread::Run() {
  try {
    Execute();
  } catch (...) {
    // The thread ends like any other; nobody is there to report to.
  }
  std::lock_guard lock(syncLock);
  // Set after an exception too, or WaitFor would never return.
  finished_ = true;
  syncChanged.notify_all();
}

bool TThread::Finished() const {
  std::lock_guard lock(syncLock);
  return finished_;
}

void TThread::WaitFor() {
  if (!thread_.joinable()) return;
  const bool onGuiThread = IsGuiThread();
  std::unique_lock lock(syncLock);
  while (!finished_) {
    // The worker may itself be waiting in Synchronize for this thread. Running its call here keeps
    // the two from waiting for each other forever.
    if (onGuiThread && !pendingCalls.empty()) {
      // CheckSynchronize takes syncLock itself, and the mutex is not recursive.
      lock.unlock();
      CheckSynchronize();
      lock.lock();
      continue;
    }
    syncChanged.wait(lock);
  }
  lock.unlock();
  thread_.join();
}

void TThread::Synchronize(std::function<void()> Call) {
  QCoreApplication *app = QCoreApplication::instance();
  if (!app || IsGuiThread()) {
    Call();
    return;
  }
  // Lives on this thread's stack while the queue points to it, so this function must not return
  // before done is set.
  PendingCall pending;
  pending.call = std::move(Call);
  {
    std::lock_guard lock(syncLock);
    pendingCalls.push_back(&pending);
    syncChanged.notify_all();
  }
  // Serves a GUI thread that is in its event loop. If WaitFor has already run the call, this one
  // finds the queue empty and does nothing.
  QMetaObject::invokeMethod(app, [] { CheckSynchronize(); }, Qt::QueuedConnection);
  std::unique_lock lock(syncLock);
  syncChanged.wait(lock, [&] { return pending.done; });
  // An exception from the call surfaces in the thread that asked for it.
  if (pending.error) std::rethrow_exception(pending.error);
}

// Runs the calls on whichever thread enters it, so it belongs on the GUI thread.
bool CheckSynchronize() {
  bool ranAny = false;
  for (;;) {
    PendingCall *pending = nullptr;
    {
      std::lock_guard lock(syncLock);
      if (pendingCalls.empty()) return ranAny;
      pending = pendingCalls.front();
      pendingCalls.pop_front();
    }
    try {
      // Runs without the lock and already off the queue, so the call may itself wait for a thread
      // or synchronize.
      pending->call();
    } catch (...) {
      pending->error = std::current_exception();
    }
    ranAny = true;
    std::lock_guard lock(syncLock);
    // The last use of pending: once the lock is released, the waiting thread may return and its
    // stack object is gone.
    pending->done = true;
    syncChanged.notify_all();
  }
}
