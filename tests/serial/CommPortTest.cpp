/*
 * Drives a TCommPort against a pseudo-terminal, so that what the port does to its line can be seen
 * from the master end without hardware. Bytes written to the master come back through the port's
 * input ring, and bytes put into the port are read from the master. Opening starts worker threads
 * while the handlers run on the GUI thread, so tests wait with qWaitFor, which keeps the event
 * loop turning, before they check a result. Two tests stop a worker at a chosen point with a Gate,
 * to make a rare interleaving happen each time.
 */
#include "platform/core/MessageBox.h"
#include "serial/CommPort.h"
#include "tests/support/SerialCommDir.h"
#include "tests/support/ShownBox.h"
#include "tests/support/TempDir.h"
#include "tools/devsim/PtyPort.h"

#include <QDir>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
constexpr int PortNumber = 5;

// Linux lists one directory per thread under /proc/self/task. Differences between two counts show
// the workers a port has started or left behind.
int ThreadCount() { return int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

double ProcessCpuSeconds() {
  rusage usage{};
  // RUSAGE_SELF sums up all threads of the process, so a worker that spins shows here although the
  // GUI thread sleeps.
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// CPU time the whole process uses while the GUI thread idles in its event loop.
double CpuSecondsWhileIdle(int milliseconds) {
  const double before = ProcessCpuSeconds();
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
  return ProcessCpuSeconds() - before;
}

// The step of 7 shares no factor with 256, so each byte value comes once before the sequence
// repeats: seed 1 gives 1, 8, 15 and so on. A lost, doubled or swapped byte therefore breaks the
// comparison, and different seeds tell one burst from the next.
QByteArray Pattern(int size, int seed) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (int i = 0; i < size; ++i) bytes[i] = char((i * 7 + seed) & 0xFF);
  return bytes;
}

// Holds a worker thread in one of the port's seams until the test lets it go.
class Gate {
public:
  // On the worker: the first pass after Arm() stays here until Release() (at most 10 s).
  void PassOrHold() {
    std::unique_lock lock(mutex_);
    if (!armed_) return;
    // Disarmed before the wait, so only one pass is held and later passes of the same worker run
    // straight through.
    armed_ = false;
    held_ = true;
    // Waiting gives up the mutex, which lets Held() and Release() in from the test's thread. The
    // predicate covers spurious wake-ups, and the time limit lets the worker go on when a failed
    // test never calls Release().
    changed_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
    held_ = false;
  }
  void Arm() {
    std::lock_guard lock(mutex_);
    armed_ = true;
    // Without this reset, the release of an earlier round would let the next armed pass through at
    // once.
    released_ = false;
  }
  bool Held() {
    std::lock_guard lock(mutex_);
    return held_;
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool armed_ = false, held_ = false, released_ = false;
};

// Gives each test its own serial folder with one pseudo-terminal in it, a closed port set to that
// number, and a list that takes the message boxes.
class CommPortTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running without a terminal.
    ASSERT_TRUE(pty.isValid());
    RecordShownBoxes(boxes);
    port.SetComNumber(PortNumber);
  }
  void TearDown() override {
    // The handlers of a test use its locals, which are gone by now.
    port.OnRxDSignal = nullptr;
    port.OnDataReceived = nullptr;
    port.OnOpen = nullptr;
    port.OnClose = nullptr;
    // Closed after the handlers are cleared, so this close calls no OnClose.
    port.ClosePort();
    SetMessageBoxHandler({});
  }

  // The settings the programs make before every open.
  void SetUpAsThePrograms() {
    port.SetBaud(115200);
    port.SetStopBits(sb2_0);
    port.SetDataBits(8);
  }

  // On Linux the master end reports the terminal settings of the pair, so what the port sets on
  // its own end can be read here.
  termios MasterSettings() const {
    termios t{};
    tcgetattr(pty.masterFd(), &t);
    return t;
  }

  // Collects pieces, since the writer need not deliver everything at once. After 10 s it returns
  // what it has, and the caller's comparison fails. It may return more than count, which also
  // makes surplus bytes visible.
  QByteArray ReadFromMaster(int count) {
    QByteArray bytes;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (bytes.size() < count && std::chrono::steady_clock::now() < deadline) {
      char buffer[4096];
      const std::size_t n = pty.read(buffer, sizeof buffer, 100);
      bytes.append(buffer, qsizetype(n));
    }
    return bytes;
  }

  // Waits until the ring holds count bytes, then cuts the result to what GetBlock really gave.
  // Bytes beyond count stay in the ring for the next call.
  QByteArray TakeReceived(int count) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return port.InBuffUsed() >= unsigned(count); }, 10000));
    QByteArray bytes(count, '\0');
    bytes.resize(qsizetype(port.GetBlock(bytes.data(), unsigned(count))));
    return bytes;
  }

  // The order of these members matters: the folder must exist before the two that use its path,
  // and the port, declared last, is destroyed first, while the gate its workers may call still
  // exists.
  TempDir dir;
  SerialCommDir env{dir.path()};
  PtyPort pty{dir.path(), PortNumber};
  std::vector<ShownBox> boxes;
  Gate gate;
  TCommPort port;
};
} // namespace

TEST_F(CommPortTest, AFreshPortOpensAtItsDefaults) {
  EXPECT_EQ(port.Baud(), 9600);
  EXPECT_EQ(port.StopBits(), sb1_0);
  port.SetOpen(true);
  ASSERT_TRUE(port.Open());
  const termios t = MasterSettings();
  EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
  EXPECT_EQ(t.c_cflag & (CSTOPB | PARENB | CRTSCTS), 0u);
  EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(CommPortTest, TheProgramsSettingsReachTheLineAndCloseRestoresTheOldOnes) {
  // Gives the line settings that differ from the port's in echo, line mode and speed, so that
  // restoring them can be told from leaving them alone.
  termios cooked = MasterSettings();
  cooked.c_lflag |= ICANON | ECHO;
  cfsetspeed(&cooked, B4800);
  ASSERT_EQ(tcsetattr(pty.masterFd(), TCSANOW, &cooked), 0);
  // Read back rather than taken from cooked, because the driver may not accept each bit as asked.
  const termios before = MasterSettings();
  const int threadsBefore = ThreadCount();

  SetUpAsThePrograms();
  port.SetOpen(true);
  ASSERT_TRUE(port.Open());
  // Opening adds five threads, and the count after closing shows that all of them have ended.
  EXPECT_EQ(ThreadCount(), threadsBefore + 5);
  const termios t = MasterSettings();
  EXPECT_EQ(cfgetospeed(&t), speed_t(B115200));
  EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
  EXPECT_EQ(t.c_cflag & CSTOPB, tcflag_t(CSTOPB));
  EXPECT_EQ(t.c_cflag & (PARENB | CRTSCTS), 0u);
  // Any of these input flags could swallow or change bytes of binary data, as ICRNL does by
  // turning a carriage return into a line feed.
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | INPCK), 0u);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);

  // Leaves traffic in both directions at the moment of closing. Afterwards both rings must count
  // as empty, whatever had been moved by then.
  ASSERT_EQ(port.PutBlock("left", 4), 4u);
  ASSERT_TRUE(pty.writeAll("unread", 6));
  port.SetOpen(false);
  EXPECT_FALSE(port.Open());
  EXPECT_FALSE(port.IsEnabled());
  EXPECT_EQ(ThreadCount(), threadsBefore);
  EXPECT_EQ(port.InBuffUsed(), 0u);
  EXPECT_EQ(port.OutBuffUsed(), 0u);
  EXPECT_EQ(port.PutBlock("x", 1), 0u);
  char c = 0;
  EXPECT_EQ(port.GetBlock(&c, 1), 0u);
  const termios after = MasterSettings();
  // On Linux c_cflag also carries the speed bits, so this covers the return to 4800 baud.
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
}

// Starts from 115200 baud and two stop bits, so each of the setters has something to change on the
// open line.
TEST_F(CommPortTest, SettersOnAnOpenPortChangeTheLineAtOnce) {
  SetUpAsThePrograms();
  port.SetOpen(true);
  ASSERT_TRUE(port.Open());
  port.SetBaud(57600);
  port.SetStopBits(sb1_0);
  port.SetComControl(ccSoft);
  const termios t = MasterSettings();
  EXPECT_EQ(cfgetospeed(&t), speed_t(B57600));
  EXPECT_EQ(t.c_cflag & CSTOPB, 0u);
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF), tcflag_t(IXON | IXOFF));
}

TEST_F(CommPortTest, APortThatIsMissingOrHeldStaysClosedWithoutOnOpen) {
  int opens = 0;
  port.OnOpen = [&](TObject *, int) { ++opens; };
  const int threadsBefore = ThreadCount();

  port.SetComNumber(PortNumber + 1); // not listed
  port.SetOpen(true);
  EXPECT_FALSE(port.Open());

  // A second port object holds the same terminal, so the next open must be refused.
  auto holder = std::make_unique<TCommPort>();
  holder->SetComNumber(PortNumber);
  holder->SetOpen(true);
  ASSERT_TRUE(holder->Open());
  const int threadsWithHolder = ThreadCount();
  port.SetComNumber(PortNumber);
  port.OpenPort();
  EXPECT_FALSE(port.Open());
  EXPECT_FALSE(port.IsEnabled());
  // The refused open must leave no worker behind: the count is still the one with the holder
  // alone.
  EXPECT_EQ(ThreadCount(), threadsWithHolder);
  EXPECT_EQ(opens, 0);

  holder.reset(); // its destructor closes the port
  EXPECT_EQ(ThreadCount(), threadsBefore);
  port.OpenPort(); // tries again
  EXPECT_TRUE(port.Open());
  EXPECT_EQ(opens, 1);
}

TEST_F(CommPortTest, OnOpenFollowsOpeningAndOnCloseFollowsClosing) {
  // Each list records both the number of calls and the state seen in them, so {true} means exactly
  // one call, made when the port was already open.
  std::vector<bool> openSeenByOnOpen, openSeenByOnClose;
  port.OnOpen = [&](TObject *sender, int) {
    EXPECT_EQ(sender, &port);
    openSeenByOnOpen.push_back(port.Open());
  };
  port.OnClose = [&](TObject *) { openSeenByOnClose.push_back(port.Open()); };
  port.ClosePort(); // closed already: nothing
  port.SetOpen(true);
  port.SetOpen(false);
  EXPECT_EQ(openSeenByOnOpen, std::vector<bool>{true});
  EXPECT_EQ(openSeenByOnClose, std::vector<bool>{false});
}

TEST_F(CommPortTest, SetComNumberClosesAndNeverReopens) {
  int opens = 0, closes = 0;
  port.OnOpen = [&](TObject *, int) { ++opens; };
  port.OnClose = [&](TObject *) { ++closes; };
  port.SetOpen(true);
  ASSERT_TRUE(port.Open());
  // Even the number already set closes the port. A caller has to open it again itself.
  port.SetComNumber(PortNumber); // the same number
  EXPECT_FALSE(port.Open());
  EXPECT_EQ(port.ComNumber(), PortNumber);
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(closes, 1);
}

TEST_F(CommPortTest, QueuedBytesReachTheLineInOrderAcrossTheRingsEnd) {
  SetUpAsThePrograms();
  port.SetOpen(true);
  ASSERT_TRUE(port.Open());
  const QByteArray first = Pattern(3000, 1);
  ASSERT_EQ(port.PutBlock(first.constData(), 3000), 3000u);
  EXPECT_EQ(ReadFromMaster(3000), first);
  // The master can have the bytes before the ring counts them as sent. With 3000 still counted
  // only 1096 of 4096 would be free, and the next PutBlock would be cut short.
  ASSERT_TRUE(QTest::qWaitFor([&] { return port.OutBuffUsed() == 0; }, 10000));

  // Starts at 3000 of 4096: 1096 bytes up to the end, 1904 from the start.
  const QByteArray second = Pattern(3000, 2);
  ASSERT_EQ(port.PutBlock(second.constData(), 3000), 3000u);
  EXPECT_EQ(ReadFromMaster(3000), second);

  port.PutString("end");
  port.PutChar('!');
  EXPECT_EQ(ReadFromMaster(4), QByteArray("end!"));
}

TEST_F(CommPortTest, ReceivedBytesComeOutOfGetBlockAndRaiseFewEventsOnTheGuiThread) {
  // Filled without a lock, which relies on the handlers running on the GUI thread. The loop at the
  // end checks this for OnRxDSignal.
  std::vector<std::thread::id> rxCalls;
  std::vector<DWORD> dataCounts;
  port.OnRxDSignal = [&](TObject *sender) {
    EXPECT_EQ(sender, &port);
    rxCalls.push_back(std::this_thread::get_id());
  };
  port.OnDataReceived = [&](TObject *, DWORD count) { dataCounts.push_back(count); };
  SetUpAsThePrograms();
  port.SetOpen(true);
  ASSERT_TRUE(port.Open());

  const QByteArray first = Pattern(1500, 3);
  ASSERT_TRUE(pty.writeAll(first.constData(), 1500));
  EXPECT_EQ(TakeReceived(1500), first);
  // Starts at 1500 of 2048: the reader and GetBlock both go round the end.
  const QByteArray second = Pattern(1500, 4);
  // 548 bytes fill the ring up to its end and the other 952 go on from its start.
  ASSERT_TRUE(pty.writeAll(second.constData(), 1500));
  EXPECT_EQ(TakeReceived(1500), second);

  // The bytes can be taken from the ring before the handlers have run, so their calls are awaited
  // separately.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !rxCalls.empty() && !dataCounts.empty(); }, 10000));
  EXPECT_LE(rxCalls.size(), 10u) << "3000 bytes in two bursts";
  for (std::thread::id id : rxCalls) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(CommPortTest, FlushInBufferDropsWhatWasReceived) {
  port.SetOpen(true);
  ASSERT_TRUE(pty.writeAll("abc", 3));
  ASSERT_TRUE(QTest::qWaitFor([&] { return port.InBuffUsed() == 3; }, 10000));
  port.FlushInBuffer();
  EXPECT_EQ(port.InBuffUsed(), 0u);
  EXPECT_FALSE(port.CharReady());
  // The whole ring is free again, and the bytes that follow must come out without any of the
  // dropped ones.
  EXPECT_EQ(port.InBuffFree(), 2048u);
  ASSERT_TRUE(pty.writeAll("xyz", 3));
  EXPECT_EQ(TakeReceived(3), QByteArray("xyz"));
}

TEST_F(CommPortTest, GetCharOnAnEmptyRingReturnsZeroAtOnce) {
  EXPECT_EQ(port.GetChar(), 0); // closed
  port.SetOpen(true);
  ASSERT_TRUE(port.Open());
  EXPECT_FALSE(port.CharReady());
  // The same zero would come from a received zero byte, so only CharReady() tells the two apart.
  EXPECT_EQ(port.GetChar(), 0);
  ASSERT_TRUE(pty.writeAll("Z", 1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return port.CharReady(); }, 10000));
  EXPECT_EQ(port.GetChar(), 'Z');
}

// Under hardware flow control a pseudo-terminal never shows CTS, so the writer keeps
// everything queued: the ring can be filled.
TEST_F(CommPortTest, AFullOutputRingTakesWhatFitsAndKeepsItQueued) {
  port.SetComControl(ccHard);
  port.SetOpen(true);
  ASSERT_TRUE(port.Open());
  const QByteArray bytes = Pattern(4090, 5);
  // Leaves 6 of the 4096 places free, so the next block of 10 is taken only in part and PutBlock
  // returns 6.
  ASSERT_EQ(port.PutBlock(bytes.constData(), 4090), 4090u);
  EXPECT_EQ(port.PutBlock("0123456789", 10), 6u);
  EXPECT_EQ(port.OutBuffUsed(), 4096u);
  EXPECT_EQ(port.OutBuffFree(), 0u);
  EXPECT_EQ(port.PutChar('x'), 0u);
  char buffer[16];
  // Confirms that the writer really held everything back, which the counts above rest on.
  EXPECT_EQ(pty.read(buffer, sizeof buffer, 200), 0u);

  port.FlushOutBuffer();
  EXPECT_EQ(port.OutBuffUsed(), 0u);
  EXPECT_EQ(port.OutBuffFree(), 4096u);
}

TEST_F(CommPortTest, SetXoffLimKeepsItWithinTheInputRing) {
  struct Case {
    unsigned long inSize;
    unsigned short value, kept;
  };
  // The limit is the smaller of the value and the ring's size. 70000 does not fit 16 bits: cut to
  // an unsigned short it would be 4464 and wrongly lower 5000, so the comparison has to be made in
  // the wider type.
  for (const Case &c : {Case{2048, 5000, 2048}, Case{70000, 5000, 5000}, Case{70000, 65535, 65535},
                        Case{100, 50, 50}}) {
    port.SetIBuffSize(c.inSize);
    port.SetXoffLim(c.value);
    EXPECT_EQ(port.XoffLim(), c.kept) << c.inSize << " " << c.value;
  }
}

TEST_F(CommPortTest, InvalidBitCombinationsWarnAndKeepTheValues) {
  struct Case {
    unsigned short dataBits;
    TStopBits stopBits;
    const char *warning; // nullptr: none
  };
  const Case cases[] = {
      {5, sb2_0, "Invalid combination (5 data bits with 2 stop bits)"},
      {8, sb1_5, "Invalid combination (6,7 or 8 data bits with 1.5 stop bits)"},
      {6, sb1_5, "Invalid combination (6,7 or 8 data bits with 1.5 stop bits)"},
      {5, sb1_5, nullptr},
      {5, sb1_0, nullptr},
      {8, sb2_0, nullptr},
  };
  for (const Case &c : cases) {
    port.SetDataBits(8);
    port.SetStopBits(sb1_0);
    // Cleared after the reset, because going back from a case such as 8 data bits with 1.5 stop
    // bits can itself raise a warning.
    boxes.clear();
    port.SetDataBits(c.dataBits);
    port.SetStopBits(c.stopBits);
    EXPECT_EQ(port.DataBits(), c.dataBits);
    EXPECT_EQ(port.StopBits(), c.stopBits);
    // Fatal, because back() on an empty list below would be undefined.
    ASSERT_FALSE(boxes.empty() && c.warning) << c.dataBits << "/" << c.stopBits;
    if (!c.warning) continue;
    EXPECT_EQ(boxes.back().text, c.warning);
    EXPECT_EQ(boxes.back().caption, "COM port warning");
    EXPECT_EQ(boxes.back().flags, 0x30);
  }
  // Values outside 5 to 8 are ignored. The 8 expected here is left by the last case above, so a
  // case added after it must also end with 8 data bits.
  for (unsigned short outside : {9, 4, 0}) {
    port.SetDataBits(outside);
    EXPECT_EQ(port.DataBits(), 8);
  }
}

TEST_F(CommPortTest, SetBaudTakesExactlyTheNumbersOfTheTable) {
  // The order is part of the check: the index of each number is cast to TBaudRate, so the list
  // must follow the enumerators from 0 on.
  const int numbers[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                         19200, 38400, 56000, 57600, 115200, 128000, 256000};
  for (int i = 0; i < int(std::size(numbers)); ++i) {
    port.SetBaud(numbers[i]);
    EXPECT_EQ(port.BaudRate(), TBaudRate(i));
    EXPECT_EQ(port.GetBaud(), numbers[i]);
  }
  port.SetBaud(115200);
  // Not in the table, so the rate set just before stays.
  port.SetBaud(100000);
  EXPECT_EQ(port.BaudRate(), cbr115200);
  EXPECT_EQ(port.GetBaud(), 115200);
}

TEST_F(CommPortTest, ModemLinesOfAPseudoTerminalFailQuietly) {
  port.SetOpen(true);
  ASSERT_TRUE(port.Open());
  port.SetDTR(true); // the tty has no DTR: the property stays
  EXPECT_FALSE(port.DTR());
  for (int line = 0; line <= 5; ++line) EXPECT_FALSE(port.GetModemState(line));
  EXPECT_TRUE(port.SetBreak(true));
  EXPECT_TRUE(port.SetBreak(false));
  EXPECT_EQ(port.OutQueCount(), 0);
  port.SetOpen(false);
  // Without an open line a break cannot be sent and the call reports failure, while SetDTR still
  // keeps its value.
  EXPECT_FALSE(port.SetBreak(true));
  port.SetDTR(true); // closed: only stored
  EXPECT_TRUE(port.DTR());
}

TEST_F(CommPortTest, AnIdleOpenPortCostsNoCpu) {
  SetUpAsThePrograms();
  port.SetOpen(true);
  ASSERT_TRUE(port.Open());
  const int intervalMs = 2000;
  const double cpu = CpuSecondsWhileIdle(intervalMs);
  std::printf("[ measured ] idle open port: %.1f ms CPU in %d ms\n", cpu * 1000, intervalMs);
  // The limit is a tenth of one core, 0.2 s of CPU time in 2 s. A single spinning worker would use
  // about 2 s.
  EXPECT_LT(cpu, 0.1 * intervalMs / 1000);
}

TEST_F(CommPortTest, AVanishedPeerCostsNoCpuRaisesNothingAndClosingStillEnds) {
  int rxCalls = 0;
  port.OnRxDSignal = [&](TObject *) { ++rxCalls; };
  SetUpAsThePrograms();
  port.SetOpen(true);
  ASSERT_TRUE(port.Open());
  ASSERT_TRUE(pty.writeAll("hello", 5));
  EXPECT_EQ(TakeReceived(5), QByteArray("hello"));
  // The event for "hello" has to be counted before the hang-up, or it could be mistaken for one
  // raised by the vanished peer.
  ASSERT_TRUE(QTest::qWaitFor([&] { return rxCalls > 0; }, 10000));
  const int rxBefore = rxCalls;

  // Reads on a hung-up terminal return at once instead of waiting, so a worker that simply tried
  // again would keep a core busy.
  pty.hangUp();
  port.PutBlock("lost", 4); // the writer keeps failing on the dead tty
  const int intervalMs = 2000;
  const double cpu = CpuSecondsWhileIdle(intervalMs);
  std::printf("[ measured ] open port, peer gone: %.1f ms CPU in %d ms\n", cpu * 1000, intervalMs);
  EXPECT_LT(cpu, 0.1 * intervalMs / 1000);
  EXPECT_EQ(rxCalls, rxBefore);

  const auto start = std::chrono::steady_clock::now();
  port.ClosePort();
  EXPECT_FALSE(port.Open());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(CommPortTest, ClosingEndsAWriteThatThePeerNeverTakes) {
  // The ring of 1048576 bytes is far larger than what a pseudo-terminal buffers, so the writer
  // gets stuck with most of it unsent.
  port.SetOBuffSize(1 << 20);
  port.SetOpen(true);
  ASSERT_TRUE(port.Open());
  const QByteArray bytes = Pattern(1 << 20, 6);
  ASSERT_EQ(port.PutBlock(bytes.constData(), 1 << 20), 1u << 20);
  // Nobody reads the master: the writer stops once the pseudo-terminal is full.
  unsigned long last = 0;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const unsigned long now = port.OutBuffUsed();
        // Two polls in a row must show the same level below the full 1048576, so the time before
        // the writer's first piece does not pass for a stall.
        const bool stalled = now == last && now < (1u << 20);
        last = now;
        return stalled;
      },
      10000));
  const auto start = std::chrono::steady_clock::now();
  // Closing must break off the stuck write instead of waiting for the ring to drain, which would
  // never happen here.
  port.ClosePort();
  EXPECT_FALSE(port.Open());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// The writer has taken a piece of the old frame when the flush and the next frame come:
// the piece goes out as one already being written would, and the next frame once.
TEST_F(CommPortTest, AFlushWhileTheWriterHoldsAPieceSendsTheNextFrameOnce) {
  port.OnWriterPieceTaken = [this] { gate.PassOrHold(); };
  SetUpAsThePrograms();
  port.SetOpen(true);
  ASSERT_TRUE(port.Open());
  const QByteArray old("AAAAAAAA"), next("BBBB");
  // Armed before the block is queued, so the first piece the writer takes is the one that is held.
  gate.Arm();
  ASSERT_EQ(port.PutBlock(old.constData(), unsigned(old.size())), unsigned(old.size()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return gate.Held(); }, 10000));
  // The ring is emptied while the writer still holds its 8 bytes. When it goes on, it must not
  // take those 8 off a ring that by then holds only the 4 of the next frame, or "BBBB" would be
  // lost or sent wrongly.
  port.FlushOutBuffer();
  ASSERT_EQ(port.PutBlock(next.constData(), unsigned(next.size())), unsigned(next.size()));
  gate.Release();

  ASSERT_TRUE(QTest::qWaitFor([&] { return port.OutBuffUsed() == 0; }, 10000));
  QByteArray received = ReadFromMaster(int(old.size() + next.size()));
  char rest[64];
  // Picks up anything beyond the 12 expected bytes, so that a frame sent twice fails the
  // comparison.
  received.append(rest, qsizetype(pty.read(rest, sizeof rest, 0)));
  EXPECT_EQ(received, old + next);
}

// The reader has taken the ring's position when the flush comes and the answer follows
// it: every byte of the answer reaches the ring, nothing of what the flush dropped.
TEST_F(CommPortTest, AFlushWhileTheReaderHoldsItsPositionKeepsTheAnswerThatFollows) {
  port.OnReaderPositionTaken = [this] { gate.PassOrHold(); };
  SetUpAsThePrograms();
  port.SetOpen(true);
  ASSERT_TRUE(port.Open());
  // A second descriptor on the port's end, used only to ask how much the driver holds. O_NOCTTY
  // keeps the terminal from becoming the controlling one of the test process.
  const int slave = ::open(pty.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(slave, 0);
  const auto driverHolds = [slave](int count) {
    int queued = 0;
    return ioctl(slave, FIONREAD, &queued) == 0 && queued >= count;
  };
  const QByteArray answer("\xC0\x21\x01\x02\xC0", 5);
  gate.Arm();
  // This byte only brings the reader to the gate. The flush has to drop it, so it must not appear
  // in front of the answer.
  ASSERT_TRUE(pty.writeAll("X", 1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return gate.Held(); }, 10000));

  std::atomic<bool> flushed{false};
  // Runs on its own thread because the flush may have to wait for the reader, which stays at the
  // gate until this thread releases it.
  std::thread flush([&] {
    port.FlushInBuffer();
    flushed = true;
  });
  // Where the flush cannot come between the reader's position and its read, it waits
  // for the reader and the answer comes after it.
  const bool flushedInTheGap = QTest::qWaitFor([&] { return flushed.load(); }, 300);
  if (flushedInTheGap) {
    ASSERT_TRUE(pty.writeAll(answer.constData(), std::size_t(answer.size())));
    // The answer must be waiting in the driver before the reader goes on, so that its read meets
    // these bytes with a position taken before the flush.
    EXPECT_TRUE(QTest::qWaitFor([&] { return driverHolds(int(answer.size())); }, 10000));
  }
  // Comes before the join: a flush that waits for the reader could not end while the gate holds
  // it.
  gate.Release();
  flush.join();
  ::close(slave);
  // Here the flush ended only after the release, so the answer is sent after the join. Sent
  // earlier, it could have been dropped with the rest.
  if (!flushedInTheGap) {
    ASSERT_TRUE(pty.writeAll(answer.constData(), std::size_t(answer.size())));
  }

  EXPECT_EQ(TakeReceived(int(answer.size())), answer);
  EXPECT_EQ(port.InBuffUsed(), 0u);
}
