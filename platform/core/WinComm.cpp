/*
 * Offers serial ports with overlapped operations on top of a non-blocking Linux tty. What cannot
 * finish at once is only noted in the OVERLAPPED and in the port; no thread works on it in the
 * background, and GetOverlappedResult carries it on in its caller's thread. The port's lock guards
 * the shared state but is released while polling, so other threads can change that state and then
 * wake the poller through an eventfd. Failures, and the pending state too, are reported as false
 * with a code in a per-thread last error.
 */
#include "platform/core/WinComm.h"

#include "platform/core/CommTermios.h"
#include "platform/core/SerialPortList.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <linux/serial.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace WinComm {

// The object behind a HANDLE. OpenCommPort hands it to the caller and CloseHandle deletes it.
struct TCommFile {
  int fd = -1;
  int eventWake = -1; // wakes a pending comm-event wait
  int writeWake = -1; // wakes a pending write
  termios2 original{};
  bool hasModemLines = false; // TIOCMGET works (not on a pseudo-terminal)
  bool hasLineCounts = false; // TIOCGICOUNT works

  std::mutex lock; // guards everything below
  DCB settings;    // as last set: the fields a tty cannot hold are kept here
  DWORD eventMask = 0;
  bool waitPending = false;
  bool waitCancelled = false; // the mask changed while a wait was pending
  // Bytes in the input queue at the last completed wait, and bytes read since:
  // more than rxBaseline together means new bytes.
  DWORD rxBaseline = 0;
  // Bytes read are added back so that reading does not hide arrivals. With a baseline of 5,
  // reading 3 leaves 2 + 3 = 5, nothing new; one more byte makes 3 + 3 = 6, an event.
  DWORD rxTaken = 0;
  bool txPending = false; // written; EV_TXEMPTY when the output queue drains
  // The lines at the last look, against which CollectEvents finds changes.
  int modemLines = 0;
  serial_icounter_struct eventCounts{}; // line counts at the last look for events
  serial_icounter_struct errorCounts{}; // ... and at the last ClearCommError
  // One write at a time can be pending; WriteFile refuses a second.
  bool writePending = false;
  bool writeAborted = false;
  // Set by ShutdownCommIo and not cleared again, so the port must be reopened to wait on it once
  // more.
  bool shutDown = false;
};

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;

// Kept in OVERLAPPED::Operation to tell GetOverlappedResult how to carry on. NoOperation means
// there is nothing left to wait for.
enum Operation { NoOperation, WaitOperation, WriteOperation };

// While bytes lie unread in the driver, poll cannot report new ones (POLLIN stays
// set): the queue count is looked at this often instead.
constexpr int UnreadRecheckMs = 20;
constexpr int TxDrainRecheckMs = 10;
constexpr int ModemRecheckMs = 100;

// The one place where errno becomes a code of this layer.
DWORD ErrorFromErrno(int error) {
  switch (error) {
  case 0: return ERROR_SUCCESS;
  case ENOENT:
  case ENXIO:
  case ENODEV:
  case ENOTDIR: return ERROR_FILE_NOT_FOUND;
  case EACCES:
  case EPERM:
  case EBUSY:
  case EWOULDBLOCK: return ERROR_ACCESS_DENIED; // a lock held by another opener
  case ENOTTY:
  case ENOSYS: return ERROR_INVALID_FUNCTION;
  case EINVAL: return ERROR_INVALID_PARAMETER;
  case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
  case EBADF: return ERROR_INVALID_HANDLE;
  default: return ERROR_GEN_FAILURE; // EIO and the rest: the device fails
  }
}

// Returns false so that callers can set the code and leave in one statement. It also serves
// ERROR_IO_PENDING and ERROR_IO_INCOMPLETE, which say that an operation is still under way.
bool FailWith(DWORD error) {
  lastError = error;
  return false;
}

// Call it before anything else can change errno.
bool FailFromErrno() { return FailWith(ErrorFromErrno(errno)); }

// The eventfd stays readable until it is drained, so a wake sent just before the other thread
// enters poll is not lost.
void Wake(int eventFd) {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(eventFd, &one, sizeof one);
}

// One read sets the counter back to zero however many wakes have added up. The descriptor is
// non-blocking, so an empty counter does not hold the caller.
void DrainWake(int eventFd) {
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t n = ::read(eventFd, &count, sizeof count);
}

// The result is stored before the event is set, so that a thread released by the event finds it in
// place.
void Complete(OVERLAPPED &overlapped, DWORD transferred) {
  overlapped.Operation = NoOperation;
  overlapped.Transferred = transferred;
  if (overlapped.hEvent) overlapped.hEvent->SetEvent();
}

// With no events requested, poll still reports hang-up and error conditions, and the zero timeout
// makes it return at once.
bool HungUp(const TCommFile &f) {
  pollfd p{f.fd, 0, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

// Tests for any difference rather than for growth, so a counter that wraps around still shows.
// Breaks are left out because they have an event of their own.
bool ErrorCountsDiffer(const serial_icounter_struct &a, const serial_icounter_struct &b) {
  return a.frame != b.frame || a.overrun != b.overrun || a.parity != b.parity || a.buf_overrun != b.buf_overrun;
}

// Looks at the tty and returns the events of the mask that are due; fails when the
// tty has hung up. Sets unread when bytes lie in the input queue. Called under the
// port's lock.
bool CollectEvents(TCommFile &f, DWORD &due, bool &unread) {
  due = 0;
  // Checked first, so that a vanished device ends the wait with an error instead of looking like a
  // quiet line.
  if (HungUp(f)) return FailWith(ERROR_GEN_FAILURE);
  int inQueue = 0;
  if (ioctl(f.fd, FIONREAD, &inQueue) != 0) return FailFromErrno();
  unread = inQueue > 0;

  DWORD events = 0;
  if (DWORD(inQueue) + f.rxTaken > f.rxBaseline) events |= EV_RXCHAR;
  if (f.txPending) {
    int outQueue = 0;
    // If the queue cannot be queried it counts as drained; otherwise txPending would stay set and
    // keep the short recheck going.
    if (ioctl(f.fd, TIOCOUTQ, &outQueue) != 0 || outQueue == 0) {
      events |= EV_TXEMPTY;
      f.txPending = false;
    }
  }
  if (int lines = 0; f.hasModemLines && ioctl(f.fd, TIOCMGET, &lines) == 0) {
    const int changed = lines ^ f.modemLines;
    if (changed & TIOCM_CTS) events |= EV_CTS;
    if (changed & TIOCM_DSR) events |= EV_DSR;
    if (changed & TIOCM_CD) events |= EV_RLSD;
    // Ring is reported only when the line comes on, while the other lines report both directions.
    if (changed & lines & TIOCM_RNG) events |= EV_RING;
    // Stored whether or not the mask asks for these events, so a change seen while masked out is
    // not reported later.
    f.modemLines = lines;
  }
  if (serial_icounter_struct counts{}; f.hasLineCounts && ioctl(f.fd, TIOCGICOUNT, &counts) == 0) {
    if (counts.brk != f.eventCounts.brk) events |= EV_BREAK;
    if (ErrorCountsDiffer(counts, f.eventCounts)) events |= EV_ERR;
    f.eventCounts = counts;
  }

  due = events & f.eventMask;
  // The baseline moves up when events are delivered, so the same bytes are not announced twice. It
  // also follows the queue while EV_RXCHAR is masked out, so bytes seen then do not count as new
  // once the mask includes it.
  if (due || !(f.eventMask & EV_RXCHAR)) {
    f.rxBaseline = DWORD(inQueue);
    f.rxTaken = 0;
  }
  return true;
}

// Picks the shortest recheck interval that applies, or -1 to wait without limit. With unread
// bytes, EV_RXCHAR in the mask and output draining, it is the smaller of 20 and 10 ms, so 10.
int EventWaitTimeout(const TCommFile &f, bool unread) {
  int timeout = -1;
  const auto atMost = [&timeout](int ms) { timeout = timeout < 0 ? ms : std::min(timeout, ms); };
  if (unread && (f.eventMask & EV_RXCHAR)) atMost(UnreadRecheckMs);
  if (f.txPending) atMost(TxDrainRecheckMs);
  // A changed modem line or line counter does not make poll return, so these have to be looked at
  // regularly.
  if (f.hasModemLines || f.hasLineCounts) atMost(ModemRecheckMs);
  return timeout;
}

// Each round checks the state under the lock and then polls without it, until the wait completes,
// is cancelled or fails. Without wait it makes a single check.
bool CollectWait(TCommFile &f, OVERLAPPED &overlapped, bool wait) {
  for (;;) {
    bool unread = false;
    int timeout = -1;
    {
      std::lock_guard lock(f.lock);
      DWORD due = 0;
      // A cancelled wait completes successfully with an event mask of 0. This is tested before
      // shutDown, so a wait that is both cancelled and shut down ends this way.
      if (f.waitCancelled) {
        f.waitPending = f.waitCancelled = false;
        *overlapped.EventMask = 0;
        Complete(overlapped, 0);
        return true;
      }
      if (f.shutDown) {
        f.waitPending = false;
        overlapped.Operation = NoOperation;
        return FailWith(ERROR_OPERATION_ABORTED);
      }
      if (!CollectEvents(f, due, unread)) {
        f.waitPending = false;
        overlapped.Operation = NoOperation;
        return false;
      }
      if (due) {
        f.waitPending = false;
        *overlapped.EventMask = due;
        Complete(overlapped, 0);
        return true;
      }
      // The wait stays pending, so the caller can ask again with the same OVERLAPPED.
      if (!wait) return FailWith(ERROR_IO_INCOMPLETE);
      timeout = EventWaitTimeout(f, unread);
    }
    // With bytes already unread, POLLIN would make poll return at once and the loop would spin;
    // the timeout takes its place. Hang-ups are reported even with no events requested.
    pollfd fds[2] = {{f.fd, short(unread ? 0 : POLLIN), 0}, {f.eventWake, POLLIN, 0}};
    if (poll(fds, 2, timeout) < 0 && errno != EINTR) {
      std::lock_guard lock(f.lock);
      f.waitPending = false;
      overlapped.Operation = NoOperation;
      return FailFromErrno();
    }
    // Drained before the flags are read again. Other threads set their flag before they wake, so a
    // change that comes in between either shows in the flags or leaves a new wake behind.
    if (fds[1].revents & POLLIN) DrainWake(f.eventWake);
  }
}

// Called under the port's lock after bytes went out.
void NoteWritten(TCommFile &f) {
  f.txPending = true;
  // The waiter may be polling without a time limit. The wake makes it work out its timeout again,
  // now with the drain check included.
  if (f.waitPending && (f.eventMask & EV_TXEMPTY)) Wake(f.eventWake);
}

// Tries the write again each time the tty has room, until some bytes are taken. That can be fewer
// than asked for: transferred tells how many, and the rest is left to the caller.
bool CollectWrite(TCommFile &f, OVERLAPPED &overlapped, DWORD &transferred, bool wait) {
  for (;;) {
    {
      std::lock_guard lock(f.lock);
      if (f.writeAborted || f.shutDown) {
        f.writePending = f.writeAborted = false;
        overlapped.Operation = NoOperation;
        return FailWith(ERROR_OPERATION_ABORTED);
      }
      // The descriptor is non-blocking, so holding the lock across the write does not keep other
      // threads waiting for the device.
      const ssize_t n = ::write(f.fd, overlapped.WriteData, overlapped.WriteCount);
      if (n > 0) {
        f.writePending = false;
        NoteWritten(f);
        transferred = DWORD(n);
        Complete(overlapped, transferred);
        return true;
      }
      if (n < 0 && errno != EAGAIN && errno != EINTR) {
        f.writePending = false;
        overlapped.Operation = NoOperation;
        return FailFromErrno();
      }
      if (!wait) return FailWith(ERROR_IO_INCOMPLETE);
    }
    pollfd fds[2] = {{f.fd, POLLOUT, 0}, {f.writeWake, POLLIN, 0}};
    poll(fds, 2, -1); // a hang-up shows as POLLHUP and makes the next write fail
    if (fds[1].revents & POLLIN) DrainWake(f.writeWake);
  }
}

bool ValidSettings(const DCB &s) {
  return s.BaudRate > 0 && s.ByteSize >= 5 && s.ByteSize <= 8 && s.Parity <= SPACEPARITY && s.StopBits <= TWOSTOPBITS;
}

// Skips descriptors that are still -1, so it also serves a port that was only partly opened.
void CloseDescriptors(TCommFile &f) {
  for (int fd : {f.fd, f.eventWake, f.writeWake})
    if (fd >= 0) ::close(fd);
}
} // namespace

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD Error) { lastError = Error; }

// Until the release at the end, the unique_ptr frees the object on failure, but not its
// descriptors; each later error path closes those itself.
HANDLE OpenCommPort(const QString &ComName) {
  const QString device = SerialPortDevice(ComName);
  if (device.isEmpty()) {
    FailWith(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  auto f = std::make_unique<TCommFile>();
  // O_NOCTTY keeps the tty from becoming the controlling terminal, and O_NONBLOCK keeps open, read
  // and write from waiting for the line. O_CLOEXEC stops programs started later from inheriting
  // the port.
  f->fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (f->fd < 0) {
    FailFromErrno();
    return INVALID_HANDLE_VALUE;
  }
  // TIOCEXCL keeps other openers out, but not root; the advisory lock does.
  if (ioctl(f->fd, TCGETS2, &f->original) != 0 || flock(f->fd, LOCK_EX | LOCK_NB) != 0) {
    // The error is recorded before the descriptors are closed, because closing may change errno.
    FailFromErrno();
    CloseDescriptors(*f);
    return INVALID_HANDLE_VALUE;
  }
  ioctl(f->fd, TIOCEXCL);
  f->eventWake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  f->writeWake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (f->eventWake < 0 || f->writeWake < 0) {
    FailFromErrno();
    // Exclusive mode belongs to the terminal and not to this descriptor, so it is undone before
    // closing.
    ioctl(f->fd, TIOCNXCL);
    CloseDescriptors(*f);
    return INVALID_HANDLE_VALUE;
  }
  f->settings.Flags = DCB_BINARY;
  TermiosToSettings(f->original, f->settings);
  // These probes also store the first readings, so the state found at opening is not reported as a
  // change.
  f->hasModemLines = ioctl(f->fd, TIOCMGET, &f->modemLines) == 0;
  f->hasLineCounts = ioctl(f->fd, TIOCGICOUNT, &f->eventCounts) == 0;
  f->errorCounts = f->eventCounts;
  return f.release();
}

// Puts back the settings found at opening, then frees the port together with its lock. No other
// thread may still be inside a call on it; ShutdownCommIo makes pending waits and writes return
// first.
bool CloseHandle(HANDLE Port) {
  if (!Port) return FailWith(ERROR_INVALID_HANDLE);
  // Both may fail on a hung-up tty; the descriptors go anyway.
  ioctl(Port->fd, TCSETS2, &Port->original);
  ioctl(Port->fd, TIOCNXCL);
  CloseDescriptors(*Port);
  delete Port;
  return true;
}

// The queue sizes are accepted and ignored; only the handle is checked.
bool SetupComm(HANDLE Port, DWORD, DWORD) {
  return Port ? true : FailWith(ERROR_INVALID_HANDLE);
}

bool GetCommState(HANDLE Port, DCB *Settings) {
  if (!Port) return FailWith(ERROR_INVALID_HANDLE);
  std::lock_guard lock(Port->lock);
  termios2 tty{};
  if (ioctl(Port->fd, TCGETS2, &tty) != 0) return FailFromErrno();
  // Starts from the settings last set, so fields the tty cannot hold come back as the caller gave
  // them.
  DCB read = Port->settings;
  TermiosToSettings(tty, read);
  *Settings = read;
  return true;
}

bool SetCommState(HANDLE Port, const DCB *Settings) {
  if (!Port) return FailWith(ERROR_INVALID_HANDLE);
  // Checked before the tty is touched, so refused settings leave the port as it was.
  if (!ValidSettings(*Settings)) return FailWith(ERROR_INVALID_PARAMETER);
  std::lock_guard lock(Port->lock);
  termios2 tty{};
  if (ioctl(Port->fd, TCGETS2, &tty) != 0) return FailFromErrno();
  SettingsToTermios(*Settings, tty);
  if (ioctl(Port->fd, TCSETS2, &tty) != 0) return FailFromErrno();
  // Remembered only once the tty has taken the new settings, so a failed call does not change what
  // GetCommState starts from.
  Port->settings = *Settings;
  return true;
}

// Timeouts have no effect here: ReadFile returns at once with whatever is there, and a pending
// operation waits as long as GetOverlappedResult is told to.
bool SetCommTimeouts(HANDLE Port, const COMMTIMEOUTS *) {
  return Port ? true : FailWith(ERROR_INVALID_HANDLE);
}

bool SetCommMask(HANDLE Port, DWORD Mask) {
  if (!Port) return FailWith(ERROR_INVALID_HANDLE);
  std::lock_guard lock(Port->lock);
  Port->eventMask = Mask;
  // Any call ends a pending wait, even one that sets the same mask. The wait completes when
  // GetOverlappedResult next looks at it.
  if (Port->waitPending) {
    Port->waitCancelled = true;
    Wake(Port->eventWake);
  }
  return true;
}

// Completes at once if an event is already due; otherwise it notes the wait and returns false with
// ERROR_IO_PENDING. EventMask and Overlapped are kept by pointer and must stay valid until the
// wait has ended. An empty mask or a second wait is refused.
bool WaitCommEvent(HANDLE Port, DWORD *EventMask, OVERLAPPED *Overlapped) {
  if (!Port) return FailWith(ERROR_INVALID_HANDLE);
  std::lock_guard lock(Port->lock);
  if (Port->eventMask == 0 || Port->waitPending) return FailWith(ERROR_INVALID_PARAMETER);
  if (Port->shutDown) return FailWith(ERROR_OPERATION_ABORTED);
  DWORD due = 0;
  bool unread = false;
  if (!CollectEvents(*Port, due, unread)) return false;
  if (due) {
    *EventMask = due;
    Complete(*Overlapped, 0);
    return true;
  }
  Port->waitPending = true;
  // A cancellation left from an earlier wait must not end this one.
  Port->waitCancelled = false;
  Overlapped->Operation = WaitOperation;
  Overlapped->EventMask = EventMask;
  return FailWith(ERROR_IO_PENDING);
}

// Pending operations move forward only inside this call, so it is also from here that their hEvent
// gets signalled.
bool GetOverlappedResult(HANDLE Port, OVERLAPPED *Overlapped, DWORD *Transferred, bool Wait) {
  if (!Port) return FailWith(ERROR_INVALID_HANDLE);
  DWORD transferred = 0;
  bool ok = true;
  switch (Overlapped->Operation) {
  case WaitOperation: ok = CollectWait(*Port, *Overlapped, Wait); break;
  case WriteOperation: ok = CollectWrite(*Port, *Overlapped, transferred, Wait); break;
  default: transferred = Overlapped->Transferred; break; // completed earlier
  }
  *Transferred = transferred;
  return ok;
}

// Never leaves a read pending: with an empty queue it succeeds with 0 bytes.
bool ReadFile(HANDLE Port, void *Buffer, DWORD Count, DWORD *Read, OVERLAPPED *Overlapped) {
  if (!Port) return FailWith(ERROR_INVALID_HANDLE);
  std::lock_guard lock(Port->lock);
  const ssize_t n = ::read(Port->fd, Buffer, Count);
  if (n < 0 && errno != EAGAIN && errno != EINTR) return FailFromErrno();
  // 0 bytes: nothing there, or end of file on a hung-up tty.
  *Read = n > 0 ? DWORD(n) : 0;
  // Counted under the same lock as the read, so CollectEvents cannot see the queue shrink without
  // the count growing.
  Port->rxTaken += *Read;
  if (Overlapped) Complete(*Overlapped, *Read);
  return true;
}

bool WriteFile(HANDLE Port, const void *Buffer, DWORD Count, DWORD *Written, OVERLAPPED *Overlapped) {
  if (!Port) return FailWith(ERROR_INVALID_HANDLE);
  std::lock_guard lock(Port->lock);
  *Written = 0;
  const ssize_t n = Count ? ::write(Port->fd, Buffer, Count) : 0;
  if (n < 0 && errno != EAGAIN && errno != EINTR) return FailFromErrno();
  // A partial write is a completed write: if the tty takes 10 of 50 bytes, Written is 10. Only
  // when it takes none does the write become pending.
  if (n > 0 || Count == 0) {
    *Written = DWORD(n);
    if (n > 0) NoteWritten(*Port);
    if (Overlapped) Complete(*Overlapped, *Written);
    return true;
  }
  if (Port->shutDown) return FailWith(ERROR_OPERATION_ABORTED);
  // A pending write needs an OVERLAPPED to be noted in.
  if (!Overlapped || Port->writePending) return FailWith(ERROR_INVALID_PARAMETER);
  Port->writePending = true;
  Port->writeAborted = false;
  Overlapped->Operation = WriteOperation;
  // Only the pointer is kept, so the caller's buffer must stay valid and unchanged until the write
  // has ended.
  Overlapped->WriteData = Buffer;
  Overlapped->WriteCount = Count;
  return FailWith(ERROR_IO_PENDING);
}

bool ClearCommError(HANDLE Port, DWORD *Errors, COMSTAT *Status) {
  if (!Port) return FailWith(ERROR_INVALID_HANDLE);
  std::lock_guard lock(Port->lock);
  int inQueue = 0;
  int outQueue = 0;
  if (ioctl(Port->fd, FIONREAD, &inQueue) != 0) return FailFromErrno();
  if (ioctl(Port->fd, TIOCOUTQ, &outQueue) != 0) outQueue = 0;
  DWORD errors = 0;
  if (serial_icounter_struct c{}; Port->hasLineCounts && ioctl(Port->fd, TIOCGICOUNT, &c) == 0) {
    // Compared with a snapshot separate from eventCounts, so reporting an error here does not hide
    // the EV_ERR event, nor the other way round. Each call reports what changed since the previous
    // one.
    const serial_icounter_struct &last = Port->errorCounts;
    if (c.buf_overrun != last.buf_overrun) errors |= CE_RXOVER;
    if (c.overrun != last.overrun) errors |= CE_OVERRUN;
    if (c.parity != last.parity) errors |= CE_RXPARITY;
    if (c.frame != last.frame) errors |= CE_FRAME;
    if (c.brk != last.brk) errors |= CE_BREAK;
    Port->errorCounts = c;
  }
  if (Errors) *Errors = errors;
  if (Status) {
    Status->cbInQue = DWORD(inQueue);
    Status->cbOutQue = DWORD(outQueue);
  }
  return true;
}

bool PurgeComm(HANDLE Port, DWORD Flags) {
  if (!Port) return FailWith(ERROR_INVALID_HANDLE);
  std::lock_guard lock(Port->lock);
  bool ok = true;
  if ((Flags & PURGE_TXABORT) && Port->writePending) {
    // Only marks the write; CollectWrite ends it with ERROR_OPERATION_ABORTED when it next runs.
    Port->writeAborted = true;
    Wake(Port->writeWake);
  }
  if ((Flags & PURGE_TXCLEAR) && ioctl(Port->fd, TCFLSH, TCOFLUSH) != 0) ok = FailFromErrno();
  if (Flags & PURGE_RXCLEAR) {
    if (ioctl(Port->fd, TCFLSH, TCIFLUSH) != 0) ok = FailFromErrno();
    // The counts must restart with the emptied queue: an old baseline of 5 would keep the next
    // five bytes from raising EV_RXCHAR.
    Port->rxBaseline = Port->rxTaken = 0;
  }
  return ok;
}

// Takes no lock, since it uses only the descriptor. TIOCMBIS and TIOCMBIC change just the given
// line and leave the others alone.
bool EscapeCommFunction(HANDLE Port, DWORD Function) {
  if (!Port) return FailWith(ERROR_INVALID_HANDLE);
  int line = 0;
  int result = -1;
  switch (Function) {
  case SETDTR: line = TIOCM_DTR; result = ioctl(Port->fd, TIOCMBIS, &line); break;
  case CLRDTR: line = TIOCM_DTR; result = ioctl(Port->fd, TIOCMBIC, &line); break;
  case SETRTS: line = TIOCM_RTS; result = ioctl(Port->fd, TIOCMBIS, &line); break;
  case CLRRTS: line = TIOCM_RTS; result = ioctl(Port->fd, TIOCMBIC, &line); break;
  case SETBREAK: result = ioctl(Port->fd, TIOCSBRK); break;
  case CLRBREAK: result = ioctl(Port->fd, TIOCCBRK); break;
  default: return FailWith(ERROR_INVALID_PARAMETER);
  }
  return result == 0 ? true : FailFromErrno();
}

// Leaves the stored modemLines untouched, so asking for the status does not use up a change that a
// comm-event wait should report.
bool GetCommModemStatus(HANDLE Port, DWORD *ModemStatus) {
  if (!Port) return FailWith(ERROR_INVALID_HANDLE);
  int lines = 0;
  if (ioctl(Port->fd, TIOCMGET, &lines) != 0) return FailFromErrno();
  DWORD status = 0;
  if (lines & TIOCM_CTS) status |= MS_CTS_ON;
  if (lines & TIOCM_DSR) status |= MS_DSR_ON;
  if (lines & TIOCM_RNG) status |= MS_RING_ON;
  if (lines & TIOCM_CD) status |= MS_RLSD_ON;
  *ModemStatus = status;
  return true;
}

// The flag is set before the wakes, so a woken thread finds it and ends its operation with
// ERROR_OPERATION_ABORTED. Later waits are refused, and so are writes that could not go out at
// once.
bool ShutdownCommIo(HANDLE Port) {
  if (!Port) return FailWith(ERROR_INVALID_HANDLE);
  std::lock_guard lock(Port->lock);
  Port->shutDown = true;
  if (Port->waitPending) Wake(Port->eventWake);
  if (Port->writePending) Wake(Port->writeWake);
  return true;
}

} // namespace WinComm
