#pragma once
// The received-event dispatcher: raises OnDataReceived on the GUI thread after the
// reader has stored bytes.

#include "serial/CommPort.h"

class TReadEventThread final : public TThread {
public:
  explicit TReadEventThread(TCommPort *Port);
  ~TReadEventThread() override;

protected:
  void Execute() override;

private:
  TCommPort *FPort;
};
