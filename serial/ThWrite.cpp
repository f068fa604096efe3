#include "ThWrite.h"

#include <mutex>

using namespace WinComm;

namespace {
// A port that fails every write (hung up) is retried at this pace, not hammered.
constexpr DWORD RetryPauseMs = 50;
} // namespace

TWriteThread::TWriteThread(TCommPort *Port) : FPort(Port), FHandle(Port->FHandle) {
  FOverlapped.hEvent = &FOverlappedEvent;
  Start();
}

TWriteThread::~TWriteThread() = default;

void TWriteThread::Execute() {
  TCommPort::TRing &ring = FPort->FOut;
  const unsigned long size = FPort->FOutSize;
  while (!Terminated()) {
    FPort->FWriteEvent.WaitFor(INFINITE);
    if (Terminated()) return;
    {
      // Under the lock, so that a PutBlock in between cannot be lost.
      std::lock_guard lock(ring.Lock);
      if (ring.Used == 0) {
        FPort->FWriteEvent.ResetEvent();
        continue;
      }
    }
    if (FPort->FControl == ccHard && !FPort->FCTS) {
      // The status thread signals again when CTS comes on; looking once more after
      // the reset keeps a signal given in between.
      FPort->FWriteEvent.ResetEvent();
      if (!FPort->FCTS) continue;
    }
    DWORD errors = 0;
    COMSTAT status;
    ClearCommError(FHandle, &errors, &status);

    while (ring.Used != 0) {
      if (Terminated()) return;
      const auto [readPos, used, generation] = ring.Position();
      const unsigned long piece = readPos + used > size ? size - readPos : used;
      if (Terminated()) return;
      DWORD sent = 0;
      bool ok = WriteFile(FHandle, ring.Data.get() + readPos, DWORD(piece), &sent, &FOverlapped);
      if (!ok && GetLastError() == ERROR_IO_PENDING) {
        ok = GetOverlappedResult(FHandle, &FOverlapped, &sent, true);
        FOverlappedEvent.ResetEvent();
      }
      if (Terminated()) return;
      if (!ok || sent == 0) {
        Sleep(RetryPauseMs);
        continue;
      }
      std::lock_guard lock(ring.Lock);
      // A flush in between has dropped these bytes from the counts already.
      if (ring.Generation != generation) continue;
      ring.Used -= sent;
      ring.ReadPos += sent;
      if (ring.ReadPos >= size) ring.ReadPos -= size;
    }
  }
}
