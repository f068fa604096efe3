#include "serial/ThStatus.h"

using namespace WinComm;

namespace {
constexpr DWORD LineEvents = EV_CTS | EV_DSR | EV_RLSD | EV_ERR | EV_RING;
// Collecting a pending wait this late lets a stream of bytes gather: the reader and
// the receive handlers see it in portions about this far apart.
constexpr DWORD CollectPauseMs = 50;
} // namespace

TStatusThread::TStatusThread(TCommPort *Port, TEventStates MonitorEvents)
    : FPort(Port), FHandle(Port->FHandle) {
  FOverlapped.hEvent = &FOverlappedEvent;
  SetCommMask(FHandle, MonitorEvents); // member i of the set is bit i of the mask
  Start();
}

TStatusThread::~TStatusThread() = default;

bool TStatusThread::ReadModemLines() {
  DWORD status = 0;
  if (!GetCommModemStatus(FHandle, &status)) return false;
  FPort->FCTS = (status & MS_CTS_ON) != 0;
  FPort->FDSR = (status & MS_DSR_ON) != 0;
  FPort->FDCD = (status & MS_RLSD_ON) != 0;
  FPort->FRing = (status & MS_RING_ON) != 0;
  return true;
}

void TStatusThread::Execute() {
  if (FHandle != INVALID_HANDLE_VALUE) ReadModemLines();
  FPort->FLastEventMask = 0;
  while (!Terminated()) {
    if (FHandle == INVALID_HANDLE_VALUE) {
      Sleep(CollectPauseMs);
      continue;
    }
    DWORD mask = 0;
    if (!WaitCommEvent(FHandle, &mask, &FOverlapped)) {
      const DWORD error = GetLastError();
      Sleep(CollectPauseMs);
      if (error != ERROR_IO_PENDING) continue;
      DWORD unused = 0;
      if (!GetOverlappedResult(FHandle, &FOverlapped, &unused, true)) continue;
      FOverlappedEvent.ResetEvent();
    }
    FPort->FLastEventMask = mask;
    if ((mask & LineEvents) && ReadModemLines() && FPort->FControl == ccHard && FPort->FCTS &&
        FPort->FOut.Used != 0)
      FPort->FWriteEvent.SetEvent();
    if (mask & EV_RXCHAR) FPort->FReadRequestEvent.SetEvent();
    FPort->FStatusEvent.SetEvent();
  }
}
