#include "serial/ThWrite.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

using namespace WinComm;

namespace {
// A port that fails every write (hung up) is retried at this pace, not hammered.
constexpr DWORD RetryPauseMs = 50;
// The most the writer copies out of the ring for one write: a driver takes no more at
// once, and a large ring is not copied whole for every few kilobytes sent.
constexpr unsigned long PieceLimit = 4096;
} // namespace

TWriteThread::TWriteThread(TCommPort *Port) : FPort(Port), FHandle(Port->FHandle) {
  FOverlapped.hEvent = &FOverlappedEvent;
  Start();
}

TWriteThread::~TWriteThread() = default;

void TWriteThread::Execute() {
  TCommPort::TRing &ring = FPort->FOut;
  const unsigned long size = FPort->FOutSize;
  const unsigned long pieceLimit = std::min(size, PieceLimit);
  FPiece = std::make_unique<char[]>(pieceLimit);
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
      // The piece is copied under the lock: after a flush the next frame is queued at
      // the same ring position, and writing from the ring would send it twice.
      unsigned long piece = 0;
      unsigned generation = 0;
      {
        std::lock_guard lock(ring.Lock);
        const unsigned long readPos = ring.ReadPos;
        const unsigned long used = ring.Used;
        generation = ring.Generation;
        piece = std::min(readPos + used > size ? size - readPos : used, pieceLimit);
        std::memcpy(FPiece.get(), ring.Data.get() + readPos, piece);
      }
      if (piece == 0) continue;
      if (FPort->OnWriterPieceTaken) FPort->OnWriterPieceTaken();
      if (Terminated()) return;
      DWORD sent = 0;
      bool ok = WriteFile(FHandle, FPiece.get(), DWORD(piece), &sent, &FOverlapped);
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
