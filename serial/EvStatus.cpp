/*
 * Turns each wake-up into one synchronized call that raises the handlers matching the stored event
 * mask. The mask is copied once, so a change made by the status thread meanwhile cannot split a
 * round.
 */
#include "serial/EvStatus.h"

using namespace WinComm;

TStatusEventThread::TStatusEventThread(TCommPort *Port) : FPort(Port) { Start(); }

TStatusEventThread::~TStatusEventThread() = default;

void TStatusEventThread::Execute() {
  while (!Terminated()) {
    FPort->FStatusEvent.WaitFor(INFINITE);
    Synchronize([this] { RaiseEvents(); });
  }
}

// Runs on the GUI thread; the mask is the last one stored when the call runs.
void TStatusEventThread::RaiseEvents() {
  TCommPort *port = FPort;
  const DWORD mask = port->FLastEventMask;
  const auto raise = [port, mask](DWORD bit, const TNotifyEvent &event) {
    if ((mask & bit) && event) event(port);
  };
  // One mask can raise several handlers, in this order: with EV_CTS and EV_DSR set, OnCTSSignal
  // runs before OnDSRSignal.
  raise(EV_CTS, port->OnCTSSignal);
  raise(EV_RLSD, port->OnDCDSignal);
  raise(EV_DSR, port->OnDSRSignal);
  raise(EV_RING, port->OnRingSignal);
  raise(EV_RXCHAR, port->OnRxDSignal);
  raise(EV_RXFLAG, port->OnRxEventSignal);
  raise(EV_TXEMPTY, port->OnTxDSignal);
  raise(EV_BREAK, port->OnBreakSignal);
  if ((mask & EV_ERR) && port->OnErrorSignal) port->OnErrorSignal(port, int(GetLastError()));
}
