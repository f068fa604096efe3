#include "serial/ThRead.h"

#include <algorithm>
#include <mutex>

using namespace WinComm;

TReadThread::TReadThread(TCommPort *Port) : FPort(Port), FHandle(Port->FHandle) {
  FOverlapped.hEvent = &FOverlappedEvent;
  Start();
}

TReadThread::~TReadThread() = default;

void TReadThread::Execute() {
  TCommPort::TRing &ring = FPort->FIn;
  const unsigned long size = FPort->FInSize;
  while (!Terminated()) {
    FPort->FReadRequestEvent.WaitFor(INFINITE);
    for (;;) {
      if (Terminated()) return;
      DWORD got = 0;
      {
        // Position, read and store are one step for a flush of the input: bytes that
        // arrive after its purge are never read against the position from before it.
        // The read takes only what the driver holds, so the flush waits no longer
        // than one copy.
        std::lock_guard readLock(FPort->FReadLock);
        DWORD errors = 0;
        COMSTAT status;
        ClearCommError(FHandle, &errors, &status); // on failure nothing counts as queued
        const auto [readPos, used, generation] = ring.Position();
        const unsigned long writePos = readPos + used;
        const unsigned long room = writePos < size ? size - writePos : readPos - (writePos - size);
        const unsigned long count = std::min<unsigned long>(room, status.cbInQue);
        if (count == 0) break;
        char *at = ring.Data.get() + (writePos < size ? writePos : writePos - size);
        if (FPort->OnReaderPositionTaken) FPort->OnReaderPositionTaken();

        bool ok = ReadFile(FHandle, at, DWORD(count), &got, &FOverlapped);
        if (!ok && GetLastError() == ERROR_IO_PENDING) {
          ok = GetOverlappedResult(FHandle, &FOverlapped, &got, true);
          FOverlappedEvent.ResetEvent();
        }
        // A failed read waits for the next request rather than asking again at once.
        if (!ok || got == 0) break;
        std::lock_guard lock(ring.Lock);
        ring.Used += got;
      }
      if (Terminated()) return;
      FPort->FReceivedEvent.SetEvent();
    }
  }
}
