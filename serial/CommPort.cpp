/*
 * Opens and closes a serial port and passes the caller's bytes through two rings in memory.
 * PutBlock adds to the output ring and wakes the writer thread; GetBlock takes from the input ring
 * and signals the reader. The setters store their value and pass it to the device only while there
 * is a handle, so OpenPort runs them again to apply what was chosen while closed. OpenPort starts
 * five threads that use this object, and ClosePort has to end them before the handle and the rings
 * go.
 */
#include "serial/CommPort.h"

#include "platform/core/MessageBox.h"
#include "serial/EvRead.h"
#include "serial/EvStatus.h"
#include "serial/ThRead.h"
#include "serial/ThStatus.h"
#include "serial/ThWrite.h"

#include <QString>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <mutex>
#include <new>

using namespace WinComm;

namespace {
// The baud number of each TBaudRate member, in the enumeration's order.
constexpr int BaudNumbers[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                               19200, 38400, 56000, 57600, 115200, 128000, 256000};

// The whole flags word of the port settings for each TComControl member:
// binary only; binary, DTR enabled, XON/XOFF both ways, RTS enabled; binary, CTS
// and DSR output flow, DTR handshake, RTS handshake.
constexpr DWORD ControlFlags[] = {0x0001, 0x1311, 0x202D};

// Milliseconds in one tick of SendBreak: 10 ticks hold the break for 550 ms.
constexpr DWORD BreakTickMs = 55;

// Copies Count bytes; a zero-length copy may come with a null pointer.
void CopyBytes(char *to, const char *from, unsigned long count) {
  if (count) std::memcpy(to, from, count);
}
} // namespace

TCommPort::TCommPort(TComponent *Owner) : TComponent(Owner) {}

TCommPort::~TCommPort() { ClosePort(); }

void TCommPort::SetComNumber(int Value) {
  // The number is used only when the port is opened, so an open port is closed here and stays
  // closed until the caller opens it again.
  SetOpen(false);
  FComNumber = Value;
}

void TCommPort::SetOpen(bool Value) {
  if (Value == FOpen) return;
  if (Value) OpenPort();
  else ClosePort();
}

// The port is closed by the first call, so the others only store values and the final open applies
// them. A baud number missing from the table keeps the previous rate.
void TCommPort::OpenLine(int ComNumber, int Baud) {
  SetComNumber(ComNumber);
  SetBaud(Baud);
  SetStopBits(sb2_0);
  SetDataBits(8);
  SetOpen(true);
}

// The ring is allocated with this size and its positions wrap at it, so the size may change only
// while the port is closed. Reopening starts with empty rings; unread bytes are lost.
void TCommPort::SetIBuffSize(unsigned long Value) {
  const bool wasOpen = FOpen;
  SetOpen(false);
  FInSize = Value;
  if (wasOpen) SetOpen(true);
}

void TCommPort::SetOBuffSize(unsigned long Value) {
  const bool wasOpen = FOpen;
  SetOpen(false);
  FOutSize = Value;
  if (wasOpen) SetOpen(true);
}

unsigned long TCommPort::GetInBuffFree() {
  std::lock_guard lock(FIn.Lock);
  return FInSize - FIn.Used;
}

unsigned long TCommPort::GetOutBuffFree() {
  std::lock_guard lock(FOut.Lock);
  return FOutSize - FOut.Used;
}

// Counts what the driver still has to send, which is separate from the bytes waiting in the output
// ring.
int TCommPort::GetOutQueCount() const {
  if (!FOpen) return 0;
  DWORD errors = 0;
  COMSTAT status;
  ClearCommError(FHandle, &errors, &status);
  return int(status.cbOutQue);
}

// Returns how many bytes fitted, which may be fewer than Count. The copy runs outside the lock
// because the bytes become visible to the writer only when Used grows at the end.
unsigned long TCommPort::PutBlock(const char *Buffer, unsigned long Count) {
  if (!IsEnabled()) return 0;
  const auto [readPos, used, generation] = FOut.Position();
  const unsigned long size = FOutSize;
  const unsigned long writePos = readPos + used;
  char *ring = FOut.Data.get();
  unsigned long n = 0;
  // The free part wraps here. With size 4096, ReadPos 1000 and 3000 used, writing starts at 4000:
  // of 200 bytes, 96 go to the end and 104 to the start.
  if (writePos < size) {
    const unsigned long first = std::min(Count, size - writePos);
    CopyBytes(ring + writePos, Buffer, first);
    unsigned long second = 0;
    if (Count > size - writePos) {
      second = std::min(Count - (size - writePos), readPos);
      CopyBytes(ring, Buffer + first, second);
    }
    n = first + second;
  } else {
    // The used part has wrapped, so the free part is one piece ending at ReadPos. With size 4096,
    // ReadPos 100 and 4000 used, writing starts at 4 and 96 bytes fit.
    n = std::min(Count, readPos - (writePos - size));
    CopyBytes(ring + (writePos - size), Buffer, n);
  }
  std::lock_guard lock(FOut.Lock);
  FOut.Used += n;
  // Set under the lock that FlushOutBuffer holds while resetting it, so the event and Used change
  // together.
  if (n > 0) FWriteEvent.SetEvent();
  return n;
}

unsigned long TCommPort::PutChar(char Value) { return PutBlock(&Value, 1); }

void TCommPort::PutString(const char *Text) {
  if (Text && *Text) PutBlock(Text, std::strlen(Text));
}

unsigned long TCommPort::GetBlock(char *Buffer, unsigned long Count) {
  if (!IsEnabled() || FIn.Used == 0) return 0;
  const auto [readPos, used, generation] = FIn.Position();
  const unsigned long size = FInSize;
  const unsigned long end = readPos + used;
  const char *ring = FIn.Data.get();
  unsigned long n = 0;
  if (end < size) {
    n = std::min(Count, used);
    CopyBytes(Buffer, ring + readPos, n);
  } else {
    // The used part reaches or passes the end. With size 2048, ReadPos 2000 and 100 used, a
    // request for 80 takes 48 bytes here and 32 from the start.
    const unsigned long first = std::min(Count, size - readPos);
    CopyBytes(Buffer, ring + readPos, first);
    unsigned long second = 0;
    if (Count > size - readPos) {
      second = std::min(Count - (size - readPos), end - size);
      CopyBytes(Buffer + first, ring, second);
    }
    n = first + second;
  }
  {
    std::lock_guard lock(FIn.Lock);
    FIn.Used -= n;
    FIn.ReadPos += n;
    if (FIn.ReadPos >= size) FIn.ReadPos -= size;
  }
  FReadRequestEvent.SetEvent(); // the reader may have room now
  return n;
}

// Returns 0 when nothing is stored, which looks the same as a received zero byte; CharReady tells
// them apart beforehand.
char TCommPort::GetChar() {
  char value = 0;
  GetBlock(&value, 1);
  return value;
}

void TCommPort::FlushInBuffer() {
  std::lock_guard readLock(FReadLock);
  if (IsEnabled()) PurgeComm(FHandle, PURGE_RXABORT | PURGE_RXCLEAR);
  std::lock_guard lock(FIn.Lock);
  // ReadPos can stay where it is, since a ring with nothing used is empty wherever it starts.
  FIn.Used = 0;
  ++FIn.Generation;
}

void TCommPort::FlushOutBuffer() {
  if (IsEnabled()) PurgeComm(FHandle, PURGE_TXABORT | PURGE_TXCLEAR);
  std::lock_guard lock(FOut.Lock);
  FWriteEvent.ResetEvent();
  FOut.Used = 0;
  ++FOut.Generation;
}

// Reading the settings first keeps the fields that the change does not touch. Without a handle
// nothing happens, and the caller's stored value waits for OpenPort.
template <class Change> void TCommPort::UpdateCommState(Change change) {
  if (!IsEnabled()) return;
  GetCommState(FHandle, &FDcb);
  change(FDcb);
  SetCommState(FHandle, &FDcb);
}

void TCommPort::SetComControl(TComControl Value) {
  FControl = Value;
  // A value outside the table is remembered but never sent to the device.
  if (unsigned(Value) >= std::size(ControlFlags)) return;
  UpdateCommState([Value](DCB &dcb) { dcb.Flags = ControlFlags[Value]; });
}

void TCommPort::SetBaudRate(TBaudRate Value) {
  FBaudRate = Value;
  const int baud = GetBaud();
  UpdateCommState([baud](DCB &dcb) { dcb.BaudRate = DWORD(baud); });
}

void TCommPort::SetParity(TParity Value) {
  FParity = Value;
  UpdateCommState([Value](DCB &dcb) { dcb.Parity = BYTE(Value); });
}

void TCommPort::SetStopBits(TStopBits Value) {
  FStopBits = Value;
  UpdateCommState([Value](DCB &dcb) { dcb.StopBits = BYTE(Value); });
  BitsWarning();
}

void TCommPort::SetDataBits(unsigned short Value) {
  // Any other size becomes 8, so 9 is stored as 8.
  if (Value < 5 || Value > 8) Value = 8;
  FDataBits = Value;
  UpdateCommState([Value](DCB &dcb) { dcb.ByteSize = BYTE(Value); });
  BitsWarning();
}

void TCommPort::SetXonLim(unsigned short Value) {
  FXonLim = Value;
  UpdateCommState([Value](DCB &dcb) { dcb.XonLim = Value; });
}

void TCommPort::SetXoffLim(unsigned short Value) {
  // The limit cannot exceed the input buffer or the 16-bit field: with a buffer of 2048, 3000
  // becomes 2048. OpenPort applies this again, as the buffer may have shrunk since.
  const auto limit = static_cast<unsigned short>(std::min<unsigned long>(FInSize, 65535));
  Value = std::min(Value, limit);
  FXoffLim = Value;
  UpdateCommState([Value](DCB &dcb) { dcb.XoffLim = Value; });
}

void TCommPort::SetXonChar(unsigned char Value) {
  FXonChar = Value;
  UpdateCommState([Value](DCB &dcb) { dcb.XonChar = char(Value); });
}

void TCommPort::SetXoffChar(unsigned char Value) {
  FXoffChar = Value;
  UpdateCommState([Value](DCB &dcb) { dcb.XoffChar = char(Value); });
}

void TCommPort::SetEventChar(unsigned char Value) {
  FEventChar = Value;
  UpdateCommState([Value](DCB &dcb) { dcb.EvtChar = char(Value); });
}

// The position in the table is the enumeration value, so 9600 at index 6 gives cbr9600. An
// unlisted number changes nothing.
void TCommPort::SetBaud(int Value) {
  const auto *found = std::find(std::begin(BaudNumbers), std::end(BaudNumbers), Value);
  if (found != std::end(BaudNumbers)) SetBaudRate(TBaudRate(found - std::begin(BaudNumbers)));
}

int TCommPort::GetBaud() const {
  const unsigned index = unsigned(FBaudRate);
  return index < std::size(BaudNumbers) ? BaudNumbers[index] : 0;
}

// Only warns: the values are already stored and sent when this runs.
void TCommPort::BitsWarning() {
  if (FDataBits == 5 && FStopBits == sb2_0)
    ApplicationMessageBox("Invalid combination (5 data bits with 2 stop bits)", "COM port warning",
                          MB_OK | MB_ICONWARNING);
  else if (FDataBits != 5 && FStopBits == sb1_5)
    ApplicationMessageBox("Invalid combination (6,7 or 8 data bits with 1.5 stop bits)", "COM port warning",
                          MB_OK | MB_ICONWARNING);
}

// While closed this records the level that OpenPort will set; while open the field follows only a
// successful call.
void TCommPort::SetDTR(bool Value) {
  if (!IsEnabled()) FDTR = Value;
  else if (EscapeCommFunction(FHandle, Value ? SETDTR : CLRDTR)) FDTR = Value;
}

void TCommPort::SetRTS(bool Value) {
  if (!IsEnabled()) FRTS = Value;
  else if (EscapeCommFunction(FHandle, Value ? SETRTS : CLRRTS)) FRTS = Value;
}

bool TCommPort::SetBreak(bool Value) {
  if (!IsEnabled()) return false;
  return EscapeCommFunction(FHandle, Value ? SETBREAK : CLRBREAK);
}

// Blocks the calling thread for the whole break.
void TCommPort::SendBreak(unsigned short Ticks) {
  if (IsEnabled()) EscapeCommFunction(FHandle, SETBREAK);
  Sleep(DWORD(Ticks) * BreakTickMs);
  if (IsEnabled()) EscapeCommFunction(FHandle, CLRBREAK);
}

// The result is that of the RTS call alone. Both fields are set either way, and a later OpenPort
// drives the lines from them.
bool TCommPort::PowerOn() {
  EscapeCommFunction(FHandle, SETDTR);
  const bool result = EscapeCommFunction(FHandle, SETRTS);
  FDTR = FRTS = true;
  return result;
}

bool TCommPort::PowerOff() {
  EscapeCommFunction(FHandle, CLRDTR);
  const bool result = EscapeCommFunction(FHandle, CLRRTS);
  FDTR = FRTS = false;
  return result;
}

// Asks the device directly instead of using the fields kept by the status thread. Gives false for
// a closed port, a failed query or a line outside 1 to 4.
bool TCommPort::GetModemState(int Line) {
  DWORD bit = 0;
  switch (Line) {
  case 1: bit = MS_CTS_ON; break;
  case 2: bit = MS_DSR_ON; break;
  case 3: bit = MS_RING_ON; break;
  case 4: bit = MS_RLSD_ON; break;
  default: return false;
  }
  DWORD status = 0;
  return FOpen && GetCommModemStatus(FHandle, &status) && (status & bit);
}

void TCommPort::OpenPort() {
  if (FOpen) return;
  // Keeps an error of some earlier, unrelated call from being reported to OnOpen.
  SetLastError(ERROR_SUCCESS);
  FHandle = OpenCommPort(QString("COM%1").arg(FComNumber));
  if (!IsEnabled()) return;

  // Fresh rings: both empty, positions at their start.
  FIn.Data.reset(new (std::nothrow) char[FInSize]);
  FOut.Data.reset(new (std::nothrow) char[FOutSize]);
  if (!FIn.Data || !FOut.Data) {
    FIn.Data.reset();
    FOut.Data.reset();
    CloseHandle(FHandle);
    FHandle = INVALID_HANDLE_VALUE;
    // Set after CloseHandle, so that closing cannot replace the error the caller is to find.
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return;
  }
  FIn.Used = FOut.Used = 0;
  FIn.ReadPos = FOut.ReadPos = 0;

  GetCommState(FHandle, &FSavedDcb);
  SetupComm(FHandle, DWORD(FInSize), DWORD(FOutSize));
  const COMMTIMEOUTS noTimeouts;
  SetCommTimeouts(FHandle, &noTimeouts);

  // The handle is valid by now, so these setters reach the device although FOpen is still false.
  SetComControl(FControl);
  SetBaudRate(FBaudRate);
  SetParity(FParity);
  SetStopBits(FStopBits);
  SetDataBits(FDataBits);
  SetXonLim(FXonLim);
  SetXoffLim(FXoffLim);
  SetXonChar(FXonChar);
  SetXoffChar(FXoffChar);
  SetEventChar(FEventChar);

  // The threads start only once the rings and settings are ready. Each event is reset before the
  // thread that waits on it is created, because ClosePort leaves these events signalled and the
  // new thread would wake for nothing.
  FStatusThread = new TStatusThread(this, FMonitorEvents);
  FReadRequestEvent.ResetEvent();
  FReadThread = new TReadThread(this);
  FWriteEvent.ResetEvent();
  FWriteThread = new TWriteThread(this);
  FReceivedEvent.ResetEvent();
  FReadEventThread = new TReadEventThread(this);
  FStatusEvent.ResetEvent();
  FStatusEventThread = new TStatusEventThread(this);

  // Set before OnOpen, so its handler finds the port open. Failed opens return earlier without
  // raising OnOpen.
  FOpen = true;
  SetDTR(FDTR);
  SetRTS(FRTS);
  if (OnOpen) OnOpen(this, int(GetLastError()));
}

void TCommPort::ClosePort() {
  // A handler run by the synchronized calls below may ask to close again.
  if (!FOpen || FClosing) return;
  FClosing = true;
  FCTS = FDSR = FDCD = FRing = false;

  // Each thread is told to terminate before it is woken; woken first, it could see no request and
  // wait again. The object is deleted only after WaitFor. The three port threads end before the
  // two dispatchers.
  FStatusThread->Terminate();
  FStatusThread->ResetOverlappedEvent();
  SetCommMask(FHandle, 0); // completes the pending wait
  FStatusThread->WaitFor();
  delete FStatusThread;
  FStatusThread = nullptr;

  FReadThread->Terminate();
  FReadThread->ResetOverlappedEvent();
  FReadRequestEvent.SetEvent();
  FReadThread->WaitFor();
  delete FReadThread;
  FReadThread = nullptr;

  FWriteThread->Terminate();
  FWriteThread->ResetOverlappedEvent();
  ShutdownCommIo(FHandle); // a write pending on a peer that reads nothing ends too
  FWriteEvent.SetEvent();
  FWriteThread->WaitFor();
  delete FWriteThread;
  FWriteThread = nullptr;

  // The dispatchers wait without a timeout, so the request alone would not end them; the event has
  // to be set too.
  FReadEventThread->Terminate();
  FReceivedEvent.SetEvent();
  FReadEventThread->WaitFor();
  delete FReadEventThread;
  FReadEventThread = nullptr;

  FStatusEventThread->Terminate();
  FStatusEvent.SetEvent();
  FStatusEventThread->WaitFor();
  delete FStatusEventThread;
  FStatusEventThread = nullptr;

  // Needs the handle, so the settings found at open go back before it is closed.
  SetCommState(FHandle, &FSavedDcb);
  CloseHandle(FHandle);
  FHandle = INVALID_HANDLE_VALUE;
  FIn.Data.reset();
  FOut.Data.reset();
  FIn.Used = FOut.Used = 0;
  FOpen = false;
  FClosing = false;
  // Raised last, when the port is fully closed, so the handler may open it again.
  if (OnClose) OnClose(this);
}
