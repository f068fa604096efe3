/*
 * Exercises worker threads and events: calls handed from a worker to the GUI thread, the end of a
 * worker, and the two reset modes of an event. A synchronized call needs the GUI thread to serve
 * it, which happens either inside WaitFor or in the event loop, and there is a test for each.
 */
#include "platform/core/Threads.h"

#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {
// A worker that hands a number of calls to the GUI thread and ends.
class SyncingThread final : public TThread {
public:
  // Start stands in the constructor body, when calls_ and ranOn are already built; the class is
  // final, so no derived part is still missing when Execute runs.
  explicit SyncingThread(int calls) : calls_(calls) { Start(); }
  ~SyncingThread() override = default;
  std::vector<std::thread::id> ranOn; // touched on the GUI thread only

protected:
  void Execute() override {
    for (int i = 0; i < calls_; ++i) Synchronize([this] { ranOn.push_back(std::this_thread::get_id()); });
  }

private:
  const int calls_;
};

class WaitingThread final : public TThread {
public:
  explicit WaitingThread(TEvent &event) : event_(event) { Start(); }
  ~WaitingThread() override = default;

protected:
  // A wake alone only sends the loop round again; it ends when Terminated is true at the next
  // check.
  void Execute() override {
    while (!Terminated()) event_.WaitFor(INFINITE);
  }

private:
  // Held by reference, so the event must outlive the thread; the test declares it first for that
  // reason.
  TEvent &event_;
};
} // namespace

TEST(Threads, WaitForOnTheGuiThreadRunsTheWorkersSynchronizedCalls) {
  SyncingThread worker(3);
  worker.WaitFor(); // would wait for ever if the calls were left to the event loop
  ASSERT_EQ(worker.ranOn.size(), 3u);
  for (std::thread::id id : worker.ranOn) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(Threads, TheEventLoopRunsSynchronizedCalls) {
  SyncingThread worker(1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return worker.ranOn.size() == 1; }, 5000));
  // Checked separately, because the synchronized call has run before Execute returns.
  EXPECT_TRUE(QTest::qWaitFor([&] { return worker.Finished(); }, 5000));
  worker.WaitFor();
}

TEST(Threads, SynchronizeOnTheGuiThreadRunsAtOnce) {
  bool ran = false;
  TThread::Synchronize([&] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST(Threads, AWorkerEndsWhenTerminatedAndWoken) {
  TEvent wake(false, false);
  WaitingThread worker(wake);
  // Terminate comes before the wake: the other way round, the worker could use up the auto-reset
  // signal, find itself not terminated and wait again for ever.
  worker.Terminate();
  wake.SetEvent();
  worker.WaitFor();
  EXPECT_TRUE(worker.Finished());
}

TEST(Threads, AutoResetReleasesOneWaitManualResetStaysSignalled) {
  TEvent autoReset(false, false);
  autoReset.SetEvent();
  EXPECT_EQ(autoReset.WaitFor(0), wrSignaled);
  EXPECT_EQ(autoReset.WaitFor(0), wrTimeout);

  // The second argument is the initial state, so this event is signalled without a SetEvent.
  TEvent manualReset(true, true);
  EXPECT_EQ(manualReset.WaitFor(0), wrSignaled);
  EXPECT_EQ(manualReset.WaitFor(0), wrSignaled);
  manualReset.ResetEvent();
  EXPECT_EQ(manualReset.WaitFor(0), wrTimeout);
}
