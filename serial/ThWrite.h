#pragma once
// The writer thread: sends the output ring to the port.

#include "serial/CommPort.h"

#include <memory>

class TWriteThread final : public TThread {
public:
  explicit TWriteThread(TCommPort *Port);
  ~TWriteThread() override;
  void ResetOverlappedEvent() { FOverlappedEvent.ResetEvent(); }

protected:
  void Execute() override;

private:
  TCommPort *FPort;
  WinComm::HANDLE FHandle;
  TEvent FOverlappedEvent{true, false};
  WinComm::OVERLAPPED FOverlapped;
  std::unique_ptr<char[]> FPiece; // the piece being written, copied out of the ring
};
