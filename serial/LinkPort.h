#pragma once
// What the device link needs of a port: a byte stream to the device with its two
// rings, and opening it on the devices' line. TCommPort is one; tests put an
// in-memory device behind another.

#include "platform/core/WinTypes.h"

#include <functional>

class TObject;

using TNotifyEvent = std::function<void(TObject *Sender)>;
using TDataReceivedEvent = std::function<void(TObject *Sender, DWORD Count)>;

class TLinkPort {
public:
  virtual ~TLinkPort() = default;

  virtual int ComNumber() const = 0;
  virtual bool Open() const = 0;
  virtual void SetOpen(bool Value) = 0;
  // Closes the port if open and opens COMn at Baud with 8 data bits, 2 stop bits and
  // no parity, the line the devices speak; Open() tells whether that worked.
  virtual void OpenLine(int ComNumber, int Baud) = 0;

  virtual unsigned long InBuffUsed() const = 0;  // received bytes waiting in the input ring
  virtual char GetChar() = 0;                    // the next of them (0 when there is none)
  virtual unsigned long PutChar(char Value) = 0; // queued for sending; 0 when it did not fit
  virtual void FlushInBuffer() = 0;
  virtual void FlushOutBuffer() = 0;

  // The two receive events, raised on the GUI thread: the port reports received
  // characters (at times before they are stored), and they are stored in the input
  // ring (Count: the bytes it holds then). The window that owns the port hooks them.
  TNotifyEvent OnRxDSignal;
  TDataReceivedEvent OnDataReceived;
};
