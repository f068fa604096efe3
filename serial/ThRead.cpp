#include "ThRead.h"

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
      DWORD errors = 0;
      COMSTAT status;
      ClearCommError(FHandle, &errors, &status); // on failure nothing counts as queued
      if (Terminated()) return;
      const auto [readPos, used, generation] = ring.Position();
      if (Terminated()) return;
      const unsigned long writePos = readPos + used;
      const unsigned long room = writePos < size ? size - writePos : readPos - (writePos - size);
      const unsigned long count = std::min<unsigned long>(room, status.cbInQue);
      if (count == 0) break;
      char *at = ring.Data.get() + (writePos < size ? writePos : writePos - size);

      if (Terminated()) return;
      DWORD got = 0;
      bool ok = ReadFile(FHandle, at, DWORD(count), &got, &FOverlapped);
      if (!ok && GetLastError() == ERROR_IO_PENDING) {
        ok = GetOverlappedResult(FHandle, &FOverlapped, &got, true);
        FOverlappedEvent.ResetEvent();
      }
      if (Terminated()) return;
      // A failed read waits for the next request rather than asking again at once.
      if (!ok || got == 0) break;
      bool stored = false;
      {
        std::lock_guard lock(ring.Lock);
        // Bytes read across a flush belong to what the flush dropped.
        stored = ring.Generation == generation;
        if (stored) ring.Used += got;
      }
      if (stored) FPort->FReceivedEvent.SetEvent();
    }
  }
}
