#pragma once
// The status-event dispatcher: raises the line and character events of the last
// comm event mask on the GUI thread.

#include "serial/CommPort.h"

class TStatusEventThread final : public TThread {
public:
  explicit TStatusEventThread(TCommPort *Port);
  ~TStatusEventThread() override;

protected:
  void Execute() override;

private:
  void RaiseEvents();

  TCommPort *FPort;
};
