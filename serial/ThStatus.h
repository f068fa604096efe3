#pragma once
// The status thread: waits for the port's comm events, keeps the modem lines and
// wakes the reader, the writer (hardware flow control) and the status dispatcher.

#include "serial/CommPort.h"

class TStatusThread final : public TThread {
public:
  TStatusThread(TCommPort *Port, TEventStates MonitorEvents);
  ~TStatusThread() override;
  void ResetOverlappedEvent() { FOverlappedEvent.ResetEvent(); }

protected:
  void Execute() override;

private:
  bool ReadModemLines();

  TCommPort *FPort;
  WinComm::HANDLE FHandle;
  TEvent FOverlappedEvent{true, false};
  WinComm::OVERLAPPED FOverlapped;
};
