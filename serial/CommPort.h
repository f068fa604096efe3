#pragma once
// TCommPort: one serial port with an input and an output ring in memory. Worker
// threads move bytes between the rings and the port and raise the events on the GUI
// thread; the GUI thread never reads or writes the port itself. PutBlock/PutChar
// queue bytes for the writer thread, GetBlock/GetChar take what the reader thread
// has stored.
//
// Properties are read through the function of their name (Open(), Baud(), ...) and
// written through their setter (SetOpen, SetBaud, ...).

#include "platform/core/Component.h"
#include "platform/core/Threads.h"
#include "platform/core/WinComm.h"
#include "serial/LinkPort.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>

enum TBaudRate {
  cbr110, cbr300, cbr600, cbr1200, cbr2400, cbr4800, cbr9600, cbr14400,
  cbr19200, cbr38400, cbr56000, cbr57600, cbr115200, cbr128000, cbr256000,
};
enum TParity { paNone, paOdd, paEven, paMark, paSpace };
enum TStopBits { sb1_0, sb1_5, sb2_0 };
enum TComControl { ccNone, ccSoft, ccHard };
// Member i stands for bit i of the comm event mask (evRxChar EV_RXCHAR ... evRing EV_RING).
enum TEventState { evRxChar, evRxEventChar, evTxEmpty, evCTS, evDSR, evRlsd, evBreak, evError, evRing };

// A set of TEventState, 2 bytes: member i is bit i.
using TEventStates = std::uint16_t;
constexpr TEventStates EventStates(std::initializer_list<TEventState> members) {
  TEventStates set = 0;
  for (TEventState m : members) set |= TEventStates(1u << m);
  return set;
}

using TErrorEvent = std::function<void(TObject *Sender, int Error)>;

class TStatusThread;
class TReadThread;
class TWriteThread;
class TReadEventThread;
class TStatusEventThread;

class TCommPort : public TComponent, public TLinkPort {
public:
  explicit TCommPort(TComponent *Owner = nullptr);
  ~TCommPort() override;

  // Properties, in their order.
  int ComNumber() const override { return FComNumber; }
  void SetComNumber(int Value);
  bool Open() const override { return FOpen; }
  void SetOpen(bool Value) override;
  void OpenLine(int ComNumber, int Baud) override;
  bool DTR() const { return FDTR; }
  void SetDTR(bool Value);
  bool RTS() const { return FRTS; }
  void SetRTS(bool Value);
  bool CTS() const { return FCTS; }
  bool DSR() const { return FDSR; }
  bool DCD() const { return FDCD; }
  bool Ring() const { return FRing; }
  unsigned long InSize() const { return FInSize; }
  void SetIBuffSize(unsigned long Value);
  unsigned long OutSize() const { return FOutSize; }
  void SetOBuffSize(unsigned long Value);
  unsigned long InBuffFree() { return GetInBuffFree(); }
  unsigned long InBuffUsed() const override { return GetInBuffUsed(); }
  unsigned long OutBuffFree() { return GetOutBuffFree(); }
  unsigned long OutBuffUsed() const { return GetOutBuffUsed(); }
  int OutQueCount() const { return GetOutQueCount(); }
  int Baud() const { return GetBaud(); }
  void SetBaud(int Value);
  TBaudRate BaudRate() const { return FBaudRate; }
  void SetBaudRate(TBaudRate Value);
  TComControl Control() const { return FControl; }
  void SetComControl(TComControl Value);
  TParity Parity() const { return FParity; }
  void SetParity(TParity Value);
  TStopBits StopBits() const { return FStopBits; }
  void SetStopBits(TStopBits Value);
  unsigned short DataBits() const { return FDataBits; }
  void SetDataBits(unsigned short Value);
  TEventStates MonitorEvents() const { return FMonitorEvents; }
  void SetMonitorEvents(TEventStates Value) { FMonitorEvents = Value; }
  unsigned short XonLim() const { return FXonLim; }
  void SetXonLim(unsigned short Value);
  unsigned short XoffLim() const { return FXoffLim; }
  void SetXoffLim(unsigned short Value);
  unsigned char XonChar() const { return FXonChar; }
  void SetXonChar(unsigned char Value);
  unsigned char XoffChar() const { return FXoffChar; }
  void SetXoffChar(unsigned char Value);
  unsigned char EventChar() const { return FEventChar; }
  void SetEventChar(unsigned char Value);

  // Events, raised on the GUI thread (the two receive events are TLinkPort's).
  TNotifyEvent OnCTSSignal;
  TNotifyEvent OnDCDSignal;
  TNotifyEvent OnDSRSignal;
  TNotifyEvent OnTxDSignal;
  TNotifyEvent OnRingSignal;
  TNotifyEvent OnBreakSignal;
  TNotifyEvent OnRxEventSignal;
  TErrorEvent OnErrorSignal;
  TErrorEvent OnOpen;
  TNotifyEvent OnClose;

  // Called on the writer thread between taking a piece of the output ring and writing
  // it, and on the reader thread between taking the input ring's position and reading
  // into it. Tests set them before opening to force a flush into those gaps.
  std::function<void()> OnWriterPieceTaken;
  std::function<void()> OnReaderPositionTaken;

  void OpenPort();
  void ClosePort();
  bool IsEnabled() const { return FHandle != WinComm::INVALID_HANDLE_VALUE; }

  unsigned long GetInBuffUsed() const { return FIn.Used; }
  unsigned long GetOutBuffUsed() const { return FOut.Used; }
  unsigned long GetInBuffFree();
  unsigned long GetOutBuffFree();
  bool CharReady() const { return FIn.Used != 0; }
  int GetOutQueCount() const;

  unsigned long PutBlock(const char *Buffer, unsigned long Count);
  unsigned long PutChar(char Value) override;
  void PutString(const char *Text);
  unsigned long GetBlock(char *Buffer, unsigned long Count);
  char GetChar() override;
  void FlushInBuffer() override;
  void FlushOutBuffer() override;

  int GetBaud() const;
  void BitsWarning();

  bool SetBreak(bool Value);
  void SendBreak(unsigned short Ticks);
  bool PowerOn();
  bool PowerOff();
  bool GetModemState(int Line);

private:
  friend class TStatusThread;
  friend class TReadThread;
  friend class TWriteThread;
  friend class TReadEventThread;
  friend class TStatusEventThread;

  // A ring of bytes. The lock guards ReadPos and Used; the bytes themselves need
  // none, as the producer writes only the free part and the consumer reads only the
  // used part. Every flush changes Generation: a write by the worker thread that
  // began before the flush must not touch the ring's counts.
  struct TRing {
    struct TPosition {
      unsigned long ReadPos, Used;
      unsigned Generation;
    };
    TPosition Position() {
      std::lock_guard lock(Lock);
      return {ReadPos, Used, Generation};
    }

    std::unique_ptr<char[]> Data; // present only while the port is open
    unsigned long ReadPos = 0;
    std::atomic<unsigned long> Used{0};
    unsigned Generation = 0;
    TCriticalSection Lock;
  };

  // Reads the port's settings, lets Change alter them and writes them back.
  template <class Change> void UpdateCommState(Change change);

  int FComNumber = 2;
  bool FOpen = false;
  bool FClosing = false;
  bool FDTR = false;
  bool FRTS = false;
  std::atomic<bool> FCTS{false}; // kept by the status thread
  std::atomic<bool> FDSR{false};
  std::atomic<bool> FDCD{false};
  std::atomic<bool> FRing{false};
  unsigned long FInSize = 2048;
  unsigned long FOutSize = 4096;
  TBaudRate FBaudRate = cbr9600;
  std::atomic<TComControl> FControl{ccNone}; // also read by the writer and status threads
  TParity FParity = paNone;
  TStopBits FStopBits = sb1_0;
  unsigned short FDataBits = 8;
  TEventStates FMonitorEvents = EventStates({evRxChar, evTxEmpty, evCTS, evDSR, evRlsd, evBreak, evError, evRing});
  unsigned short FXonLim = 0;
  unsigned short FXoffLim = 1024;
  unsigned char FXonChar = 17;
  unsigned char FXoffChar = 19;
  unsigned char FEventChar = 0;

  WinComm::HANDLE FHandle = WinComm::INVALID_HANDLE_VALUE;
  WinComm::DCB FDcb;      // working settings
  WinComm::DCB FSavedDcb; // as found at open, written back at close
  TRing FIn;
  TRing FOut;
  // Held by the reader thread from taking the input ring's position to storing what it
  // read, and by FlushInBuffer around its purge.
  TCriticalSection FReadLock;
  TEvent FReadRequestEvent{false, false};
  TEvent FWriteEvent{true, false};
  TEvent FReceivedEvent{false, false};
  TEvent FStatusEvent{false, false};
  std::atomic<DWORD> FLastEventMask{0}; // written by the status thread

  TStatusThread *FStatusThread = nullptr;
  TReadThread *FReadThread = nullptr;
  TWriteThread *FWriteThread = nullptr;
  TReadEventThread *FReadEventThread = nullptr;
  TStatusEventThread *FStatusEventThread = nullptr;
};
