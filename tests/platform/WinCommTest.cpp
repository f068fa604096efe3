/*
 * Tests Windows-style serial port calls carried out on a tty, with a pseudo-terminal in place of
 * the device. The port is opened by name on one side, while the test acts as the device through
 * the master side: it reads the terminal settings there, sends bytes, leaves output unread or
 * hangs up. Waits and writes may pend; the call then returns false with ERROR_IO_PENDING, and
 * GetOverlappedResult polls for the outcome or blocks until it is there. Several tests end a
 * pending operation from outside, by a new mask, a purge, a shutdown or a hang-up, and check which
 * error or event the waiting side gets.
 */
#include "platform/core/WinComm.h"
#include "tests/support/SerialCommDir.h"
#include "tests/support/TempDir.h"
#include "tools/devsim/PtyPort.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <termios.h>
#include <vector>

using namespace WinComm;
using namespace std::chrono_literals;

namespace {
// Each test gets a fresh directory, pseudo-terminal and open port. The port is opened by its
// member initialiser, before SetUp runs, so tests check the handle themselves first.
class WinCommTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(pty.isValid()); }
  void TearDown() override {
    if (port) CloseHandle(port);
  }

  // Both ends of a Linux pseudo-terminal share one set of settings, so the master shows what the
  // port programmed without going through the code under test.
  termios MasterSettings() const {
    termios t{};
    tcgetattr(pty.masterFd(), &t);
    return t;
  }

  // Fills the driver's output queue until a write pends; returns whether it did.
  bool WriteUntilPending(OVERLAPPED &overlapped) {
    // Up to 1000 blocks of 4096 bytes, about 4 MB, are offered. Writes that complete at once are
    // just followed by the next; a failure other than pending makes the result false.
    static const std::vector<char> block(4096, 'x');
    for (int i = 0; i < 1000; ++i) {
      DWORD written = 0;
      if (!WriteFile(port, block.data(), DWORD(block.size()), &written, &overlapped))
        return GetLastError() == ERROR_IO_PENDING;
    }
    return false;
  }

  // The order of these members matters: the directory comes first, then the environment and the
  // device that use it, and last the port, which can be opened only when COM7 exists there.
  TempDir dir;
  SerialCommDir env{dir.path()};
  PtyPort pty{dir.path(), 7};
  HANDLE port = OpenCommPort("COM7");
  // Manual reset: the event stays signalled after a wait on it, so a test can still check it once
  // the result has been collected.
  TEvent overlappedEvent{true, false};
};
} // namespace

TEST_F(WinCommTest, APortOpensOnceAndAMissingOneNotAtAll) {
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  // An open port is exclusive, and the error tells a port in use from one that does not exist.
  EXPECT_EQ(OpenCommPort("COM7"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_EQ(OpenCommPort("COM8"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));

  CloseHandle(port);
  // Closing gives up the exclusive hold. The new handle goes back into the fixture so that
  // TearDown closes it.
  port = OpenCommPort("COM7");
  EXPECT_NE(port, INVALID_HANDLE_VALUE);
}

// A pseudo-terminal keeps everything but the character size and parity, which it
// forces to 8 bits without parity; those are covered by the mapping's own test.
TEST_F(WinCommTest, SettingsReachTheTtyInRawMode) {
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  struct Case {
    BYTE stopBits;
    DWORD flags;
    tcflag_t cflagSet, cflagClear, iflagSet, iflagClear;
  };
  // The last four columns are termios bits that must be on or off after the call. termios offers
  // only one or two stop bits, so one and a half is programmed as two.
  const Case cases[] = {
      {ONESTOPBIT, 0x0001, 0, CSTOPB | CRTSCTS, 0, IXON | IXOFF},
      {TWOSTOPBITS, 0x0001, CSTOPB, CRTSCTS, 0, IXON | IXOFF},
      {ONE5STOPBITS, 0x0001, CSTOPB, CRTSCTS, 0, IXON | IXOFF},
      {ONESTOPBIT, 0x1311, 0, CRTSCTS, IXON | IXOFF, 0}, // software flow control
      {TWOSTOPBITS, 0x202D, CSTOPB | CRTSCTS, 0, 0, IXON | IXOFF}, // hardware flow control
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags << " stop bits " << int(c.stopBits));
    DCB dcb;
    // The current state is fetched first, so that fields the test does not set keep valid values.
    ASSERT_TRUE(GetCommState(port, &dcb));
    dcb.BaudRate = 115200;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = c.stopBits;
    dcb.Flags = c.flags;
    dcb.XonChar = 17;
    dcb.XoffChar = 19;
    ASSERT_TRUE(SetCommState(port, &dcb));

    const termios t = MasterSettings();
    EXPECT_EQ(t.c_cflag & c.cflagSet, c.cflagSet);
    EXPECT_EQ(t.c_cflag & c.cflagClear, 0u);
    EXPECT_EQ(t.c_iflag & c.iflagSet, c.iflagSet);
    EXPECT_EQ(t.c_iflag & c.iflagClear, 0u);
    EXPECT_EQ(t.c_cflag & (CSIZE | PARENB), tcflag_t(CS8));
    EXPECT_EQ(cfgetospeed(&t), speed_t(B115200));
    // Line mode would hold bytes back until a line end, echo would send them back to the device,
    // and signal characters would be swallowed from binary data.
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP), 0u);
    // CLOCAL ignores the carrier line and CREAD turns the receiver on; without them a device with
    // no modem signals might not be heard.
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
    // With both at zero a read returns at once with whatever has arrived, even nothing.
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);
    EXPECT_EQ(t.c_cc[VSTART], 17);
    EXPECT_EQ(t.c_cc[VSTOP], 19);

    DCB back;
    ASSERT_TRUE(GetCommState(port, &back));
    // One and a half and two stop bits look the same in termios, yet each reads back as it was
    // set, so the answer cannot come from the tty alone.
    EXPECT_EQ(back.StopBits, c.stopBits);
    EXPECT_EQ(back.Flags, c.flags);
  }
}

TEST_F(WinCommTest, EveryBaudRateOfThePortTableIsProgrammed) {
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  struct Rate {
    DWORD baud;
    speed_t code; // 0: no termios code, an arbitrary rate
  };
  // Rates such as 14400 have no termios constant; for them only the value read back through the
  // port is checked.
  const Rate rates[] = {{110, B110},     {300, B300},     {600, B600},       {1200, B1200},     {2400, B2400},
                        {4800, B4800},   {9600, B9600},   {14400, 0},        {19200, B19200},   {38400, B38400},
                        {56000, 0},      {57600, B57600}, {115200, B115200}, {128000, 0},       {256000, 0}};
  for (const Rate &r : rates) {
    DCB dcb;
    ASSERT_TRUE(GetCommState(port, &dcb));
    dcb.BaudRate = r.baud;
    ASSERT_TRUE(SetCommState(port, &dcb)) << r.baud;
    DCB back;
    ASSERT_TRUE(GetCommState(port, &back));
    EXPECT_EQ(back.BaudRate, r.baud);
    // Rates with a code keep it, so that other tools read them as usual.
    if (r.code) {
      const termios t = MasterSettings();
      EXPECT_EQ(cfgetospeed(&t), r.code) << r.baud;
    }
  }
}

TEST_F(WinCommTest, ClosingPutsTheTtySettingsBack) {
  // The port is closed first, because the settings to be restored are those found when it is
  // opened.
  CloseHandle(port);
  termios cooked = MasterSettings();
  // Line mode, echo and 4800 baud are all things that opening and programming the port change, so
  // a missing restore would show.
  cooked.c_lflag |= ICANON | ECHO;
  cfsetspeed(&cooked, B4800);
  ASSERT_EQ(tcsetattr(pty.masterFd(), TCSANOW, &cooked), 0);
  // Read back instead of comparing with cooked, since the driver may adjust what it is given.
  const termios before = MasterSettings();

  port = OpenCommPort("COM7");
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  DCB dcb;
  GetCommState(port, &dcb);
  // A rate without a termios constant, so closing must also lead back from an arbitrary speed to a
  // standard one.
  dcb.BaudRate = 256000;
  dcb.StopBits = TWOSTOPBITS;
  ASSERT_TRUE(SetCommState(port, &dcb));
  CloseHandle(port);
  // The handle is already closed; resetting it keeps TearDown from closing it a second time.
  port = INVALID_HANDLE_VALUE;

  const termios after = MasterSettings();
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(cfgetospeed(&after), speed_t(B4800));
}

TEST_F(WinCommTest, ReceivedCharactersCompleteAWaitOnlyWhenNew) {
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  OVERLAPPED overlapped;
  overlapped.hEvent = &overlappedEvent;
  DWORD mask = 0, unused = 0;
  ASSERT_TRUE(SetCommMask(port, EV_RXCHAR));
  ASSERT_FALSE(WaitCommEvent(port, &mask, &overlapped));
  ASSERT_EQ(GetLastError(), DWORD(ERROR_IO_PENDING));
  // With the last argument false the call only polls, and an unfinished wait shows as
  // ERROR_IO_INCOMPLETE.
  EXPECT_FALSE(GetOverlappedResult(port, &overlapped, &unused, false));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_IO_INCOMPLETE));

  ASSERT_TRUE(pty.writeAll("abc", 3));
  ASSERT_TRUE(GetOverlappedResult(port, &overlapped, &unused, true));
  // The completed wait writes its events through the pointer given to WaitCommEvent, so mask must
  // stay alive while the wait pends.
  EXPECT_EQ(mask, DWORD(EV_RXCHAR));
  EXPECT_EQ(overlappedEvent.WaitFor(0), wrSignaled);

  // The same bytes, still unread, are no new event; nor after they are read.
  EXPECT_FALSE(WaitCommEvent(port, &mask, &overlapped));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_IO_PENDING));
  char buffer[8] = {};
  DWORD read = 0;
  // The read has its own OVERLAPPED because the other one still belongs to the pending wait.
  OVERLAPPED readOverlapped;
  ASSERT_TRUE(ReadFile(port, buffer, sizeof buffer, &read, &readOverlapped));
  EXPECT_EQ(read, 3u);
  EXPECT_EQ(std::string(buffer, read), "abc");
  EXPECT_FALSE(GetOverlappedResult(port, &overlapped, &unused, false));

  ASSERT_TRUE(pty.writeAll("d", 1));
  ASSERT_TRUE(GetOverlappedResult(port, &overlapped, &unused, true));
  EXPECT_EQ(mask, DWORD(EV_RXCHAR));

  COMSTAT status;
  DWORD errors = 0;
  ASSERT_TRUE(ClearCommError(port, &errors, &status));
  // Only the "d" is counted: "abc" has been read already. The purge then discards it unread.
  EXPECT_EQ(status.cbInQue, 1u);
  ASSERT_TRUE(PurgeComm(port, PURGE_RXABORT | PURGE_RXCLEAR));
  ASSERT_TRUE(ClearCommError(port, &errors, &status));
  EXPECT_EQ(status.cbInQue, 0u);
}

TEST_F(WinCommTest, ANewMaskCompletesAPendingWaitWithNoEvents) {
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  OVERLAPPED overlapped;
  overlapped.hEvent = &overlappedEvent;
  // Starts as a non-zero value, so the 0 expected at the end proves that the wait wrote it.
  DWORD mask = 0xFFFF;
  ASSERT_TRUE(SetCommMask(port, EV_RXCHAR));
  ASSERT_FALSE(WaitCommEvent(port, &mask, &overlapped));
  // The second thread may start before or after the mask changes; the wait has to complete either
  // way. The time limit below turns a lost wake-up into a failed check.
  auto waited = std::async(std::launch::async, [&] {
    DWORD unused = 0;
    return GetOverlappedResult(port, &overlapped, &unused, true);
  });
  ASSERT_TRUE(SetCommMask(port, 0));
  ASSERT_EQ(waited.wait_for(10s), std::future_status::ready);
  EXPECT_TRUE(waited.get());
  EXPECT_EQ(mask, 0u);

  // With no mask there is nothing to wait for.
  EXPECT_FALSE(WaitCommEvent(port, &mask, &overlapped));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(WinCommTest, AWriteReportsTheOutputQueueEmptyOnce) {
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  OVERLAPPED overlapped;
  DWORD mask = 0, written = 0;
  ASSERT_TRUE(SetCommMask(port, EV_TXEMPTY | EV_RXCHAR));
  // Nothing has been written yet, so an output queue that is merely empty is no event.
  EXPECT_FALSE(WaitCommEvent(port, &mask, &overlapped));
  SetCommMask(port, EV_TXEMPTY | EV_RXCHAR); // ends the pending wait
  DWORD unused = 0;
  // The ended wait is collected before its OVERLAPPED is used again for the write.
  GetOverlappedResult(port, &overlapped, &unused, true);

  ASSERT_TRUE(WriteFile(port, "hello", 5, &written, &overlapped));
  EXPECT_EQ(written, 5u);
  // Succeeds without pending, because the event was recorded by the write before. The next wait
  // pends, which shows that it was used up.
  ASSERT_TRUE(WaitCommEvent(port, &mask, &overlapped));
  EXPECT_EQ(mask, DWORD(EV_TXEMPTY));
  EXPECT_FALSE(WaitCommEvent(port, &mask, &overlapped));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_IO_PENDING));
  char echo[5] = {};
  EXPECT_EQ(pty.read(echo, sizeof echo, 5000), 5u);
}

TEST_F(WinCommTest, APendingWriteEndsByAbortOrShutdown) {
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  OVERLAPPED overlapped;
  overlapped.hEvent = &overlappedEvent;
  DWORD sent = 0;
  ASSERT_TRUE(WriteUntilPending(overlapped)); // nobody reads the master
  ASSERT_TRUE(PurgeComm(port, PURGE_TXABORT));
  // Blocking is fine here: the purge has ended the write, so the result is ready and reports the
  // abort.
  EXPECT_FALSE(GetOverlappedResult(port, &overlapped, &sent, true));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_OPERATION_ABORTED));

  // (The driver may make room again at any moment, so the write is not collected
  // while it might still complete.)
  ASSERT_TRUE(WriteUntilPending(overlapped));
  // Shutdown ends the pending write as the purge did, but it also has a lasting effect, which the
  // loop below checks.
  ASSERT_TRUE(ShutdownCommIo(port));
  EXPECT_FALSE(GetOverlappedResult(port, &overlapped, &sent, true));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_OPERATION_ABORTED));
  // Later writes go out while the driver takes them but never pend.
  const char more[4096] = {};
  bool failed = false;
  // At most 1000 writes of 4096 bytes are tried, the same amount that made a write pend above.
  // Once the driver is full the write must fail with the abort error instead of pending.
  for (int i = 0; i < 1000 && !failed; ++i) failed = !WriteFile(port, more, sizeof more, &sent, &overlapped);
  EXPECT_TRUE(failed);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_OPERATION_ABORTED));
}

TEST_F(WinCommTest, AHungUpTtyFailsWaitsAndWritesAndReadsNothing) {
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  OVERLAPPED overlapped;
  DWORD mask = 0;
  ASSERT_TRUE(SetCommMask(port, EV_RXCHAR | EV_TXEMPTY));
  ASSERT_FALSE(WaitCommEvent(port, &mask, &overlapped));
  auto waited = std::async(std::launch::async, [&] {
    DWORD unused = 0;
    const bool ok = GetOverlappedResult(port, &overlapped, &unused, true);
    // The error is fetched on the waiting thread right after its call failed, and handed over
    // through the future.
    return ok ? ERROR_SUCCESS : GetLastError();
  });
  pty.hangUp();
  ASSERT_EQ(waited.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(waited.get(), DWORD(ERROR_GEN_FAILURE));

  // Failing at once, not pending: a waiting thread is paced by its own pause.
  EXPECT_FALSE(WaitCommEvent(port, &mask, &overlapped));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_GEN_FAILURE));
  char buffer[4];
  // A value the read cannot leave by chance: the 0 below shows that the count was written.
  DWORD n = 99;
  // Reading a hung-up port succeeds with no bytes, unlike waiting and writing, which fail.
  EXPECT_TRUE(ReadFile(port, buffer, sizeof buffer, &n, &overlapped));
  EXPECT_EQ(n, 0u);
  EXPECT_FALSE(WriteFile(port, "x", 1, &n, &overlapped));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_GEN_FAILURE));
  EXPECT_TRUE(CloseHandle(port));
  port = INVALID_HANDLE_VALUE;
}

TEST_F(WinCommTest, APseudoTerminalHasNoModemLinesButTakesABreak) {
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  DWORD status = 0;
  EXPECT_FALSE(GetCommModemStatus(port, &status));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_FUNCTION));
  // Each line function must fail with the same error as the status query, while the break calls
  // below work, since a break needs no modem line.
  for (DWORD function : {SETDTR, CLRDTR, SETRTS, CLRRTS}) {
    EXPECT_FALSE(EscapeCommFunction(port, function));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_FUNCTION));
  }
  EXPECT_TRUE(EscapeCommFunction(port, SETBREAK));
  EXPECT_TRUE(EscapeCommFunction(port, CLRBREAK));
  // A bad handle has its own error, distinct from that of a valid port whose device lacks the
  // lines.
  EXPECT_FALSE(EscapeCommFunction(INVALID_HANDLE_VALUE, SETDTR));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}
