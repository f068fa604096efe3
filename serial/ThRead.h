#pragma once
// The reader thread: on request moves what the driver holds into the input ring.

#include "serial/CommPort.h"

class TReadThread final : public TThread {
public:
  explicit TReadThread(TCommPort *Port);
  ~TReadThread() override;
  void ResetOverlappedEvent() { FOverlappedEvent.ResetEvent(); }

protected:
  void Execute() override;

private:
  TCommPort *FPort;
  WinComm::HANDLE FHandle;
  TEvent FOverlappedEvent{true, false};
  WinComm::OVERLAPPED FOverlapped;
};
