/*
 * Each wake-up makes one synchronized call, which counts the stored bytes when it runs, not when
 * they arrived.
 */
#include "serial/EvRead.h"

TReadEventThread::TReadEventThread(TCommPort *Port) : FPort(Port) { Start(); }

TReadEventThread::~TReadEventThread() = default;

void TReadEventThread::Execute() {
  while (!Terminated()) {
    FPort->FReceivedEvent.WaitFor(INFINITE);
    Synchronize([this] {
      if (FPort->OnDataReceived) FPort->OnDataReceived(FPort, DWORD(FPort->GetInBuffUsed()));
    });
  }
}
