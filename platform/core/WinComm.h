#pragma once
// The Windows serial-port functions the port component is written against, over a
// POSIX tty. Names, codes and results keep their Windows meaning; what a tty cannot
// do is said at each function.
//
// A port is opened by its COM name ("COM3") through the system's port list, for
// exclusive use, non-blocking, and always in raw mode. Overlapped I/O is emulated:
// an operation that cannot finish at once fails with ERROR_IO_PENDING and is
// collected with GetOverlappedResult, which waits in poll() on the tty and on a
// wake-up descriptor of the port. Reads never wait: ReadFile takes what the driver
// holds. Each thread has its own last error (GetLastError), set by every function
// that fails; errno is translated in one place.
//
// A tty that has hung up (a pulled USB adapter, a closed pseudo-terminal master)
// makes waits fail at once instead of pending, reads return 0 bytes and writes fail;
// CloseHandle always succeeds in releasing the port.

#include "platform/core/Threads.h"
#include "platform/core/WinTypes.h"

#include <QString>

namespace WinComm {

struct TCommFile; // one open port, private to the layer
using HANDLE = TCommFile *;
inline constexpr HANDLE INVALID_HANDLE_VALUE = nullptr;

enum : DWORD {
  ERROR_SUCCESS = 0,
  ERROR_INVALID_FUNCTION = 1,   // the device does not support the call (no modem lines)
  ERROR_FILE_NOT_FOUND = 2,     // no such port
  ERROR_ACCESS_DENIED = 5,      // the port is held by another program
  ERROR_INVALID_HANDLE = 6,
  ERROR_NOT_ENOUGH_MEMORY = 8,
  ERROR_GEN_FAILURE = 31,       // the device fails (hung up, I/O error)
  ERROR_INVALID_PARAMETER = 87,
  ERROR_OPERATION_ABORTED = 995,
  ERROR_IO_INCOMPLETE = 996,
  ERROR_IO_PENDING = 997,
};

DWORD GetLastError();
void SetLastError(DWORD Error);

// Port settings. Flags is the whole flags word of the settings, bits below.
struct DCB {
  DWORD BaudRate = 0;
  DWORD Flags = 0;
  WORD XonLim = 0;
  WORD XoffLim = 0;
  BYTE ByteSize = 8;
  BYTE Parity = 0;
  BYTE StopBits = 0;
  char XonChar = 0;
  char XoffChar = 0;
  char ErrorChar = 0;
  char EofChar = 0;
  char EvtChar = 0;
};

enum : DWORD {
  DCB_BINARY = 0x0001,
  DCB_PARITY_CHECK = 0x0002,
  DCB_OUTX_CTS_FLOW = 0x0004,
  DCB_OUTX_DSR_FLOW = 0x0008,
  DCB_DTR_CONTROL_ENABLE = 0x0010,
  DCB_DTR_CONTROL_HANDSHAKE = 0x0020,
  DCB_OUTX = 0x0100, // XON/XOFF on output
  DCB_INX = 0x0200,  // XON/XOFF on input
  DCB_RTS_CONTROL_ENABLE = 0x1000,
  DCB_RTS_CONTROL_HANDSHAKE = 0x2000,
};
enum : BYTE { NOPARITY = 0, ODDPARITY = 1, EVENPARITY = 2, MARKPARITY = 3, SPACEPARITY = 4 };
enum : BYTE { ONESTOPBIT = 0, ONE5STOPBITS = 1, TWOSTOPBITS = 2 };

struct COMMTIMEOUTS {
  DWORD ReadIntervalTimeout = 0;
  DWORD ReadTotalTimeoutMultiplier = 0;
  DWORD ReadTotalTimeoutConstant = 0;
  DWORD WriteTotalTimeoutMultiplier = 0;
  DWORD WriteTotalTimeoutConstant = 0;
};

struct COMSTAT {
  DWORD cbInQue = 0;  // bytes in the driver's input queue
  DWORD cbOutQue = 0; // bytes in the driver's output queue
};

// One overlapped operation. The caller owns hEvent (manual reset); the layer signals
// it when the operation completes. The remaining fields belong to the layer.
struct OVERLAPPED {
  TEvent *hEvent = nullptr;
  DWORD Transferred = 0; // bytes moved by the last completed operation
  int Operation = 0;
  DWORD *EventMask = nullptr;
  const void *WriteData = nullptr;
  DWORD WriteCount = 0;
};

// Comm events (SetCommMask, WaitCommEvent).
enum : DWORD {
  EV_RXCHAR = 0x0001,
  EV_RXFLAG = 0x0002, // never reported: a tty does not watch for one character
  EV_TXEMPTY = 0x0004,
  EV_CTS = 0x0008,
  EV_DSR = 0x0010,
  EV_RLSD = 0x0020,
  EV_BREAK = 0x0040,
  EV_ERR = 0x0080,
  EV_RING = 0x0100,
};

// Line errors (ClearCommError), where the driver counts them.
enum : DWORD { CE_RXOVER = 0x0001, CE_OVERRUN = 0x0002, CE_RXPARITY = 0x0004, CE_FRAME = 0x0008, CE_BREAK = 0x0010 };

enum : DWORD { PURGE_TXABORT = 0x0001, PURGE_RXABORT = 0x0002, PURGE_TXCLEAR = 0x0004, PURGE_RXCLEAR = 0x0008 };

enum : DWORD { SETRTS = 3, CLRRTS = 4, SETDTR = 5, CLRDTR = 6, SETBREAK = 8, CLRBREAK = 9 };

enum : DWORD { MS_CTS_ON = 0x0010, MS_DSR_ON = 0x0020, MS_RING_ON = 0x0040, MS_RLSD_ON = 0x0080 };

// Opens a listed port ("COMn") for exclusive use: a second opener, in this process
// or another, fails with ERROR_ACCESS_DENIED. The tty's settings are kept and put
// back by CloseHandle, so the port leaves as it was found.
HANDLE OpenCommPort(const QString &ComName);
bool CloseHandle(HANDLE Port);

// The driver's queues have fixed sizes on this system: accepted and ignored.
bool SetupComm(HANDLE Port, DWORD InQueue, DWORD OutQueue);

// Baud rates without a termios code (14400, 56000, 128000, 256000) are programmed
// as arbitrary rates. 1.5 stop bits are programmed as 2 (termios knows 1 and 2; a
// 16550-type UART sends 1.5 when it is told 2 with 5 data bits). The flags word
// maps to the nearest termios flow control: XON/XOFF on output and input become
// IXON and IXOFF, CTS output flow or RTS handshake become CRTSCTS (both ways), DSR
// flow and DTR handshake have no tty counterpart. XonLim, XoffLim and EvtChar are
// kept but not used by a tty. Raw mode always: no echo, no line editing, no
// character translation, reads return at once.
bool GetCommState(HANDLE Port, DCB *Settings);
bool SetCommState(HANDLE Port, const DCB *Settings);

// Reads never wait on this layer, which is what all-zero time-outs ask for.
bool SetCommTimeouts(HANDLE Port, const COMMTIMEOUTS *Timeouts);

// A new mask completes a pending WaitCommEvent with the mask 0.
bool SetCommMask(HANDLE Port, DWORD Mask);
// Completes at once when an event of the mask is due, else fails with
// ERROR_IO_PENDING. EV_RXCHAR: bytes arrived since the last completed wait.
// EV_TXEMPTY: the driver's output queue has drained after a write. EV_CTS, EV_DSR,
// EV_RLSD, EV_RING, EV_BREAK, EV_ERR: where the tty reports modem lines and line
// error counts, a change of them (looked at every 100 ms while waiting). A mask of
// 0 or a hung-up tty fails at once.
bool WaitCommEvent(HANDLE Port, DWORD *EventMask, OVERLAPPED *Overlapped);
// Collects a pending WaitCommEvent or WriteFile; with Wait it blocks until done.
bool GetOverlappedResult(HANDLE Port, OVERLAPPED *Overlapped, DWORD *Transferred, bool Wait);

// Takes up to Count bytes of what the driver holds (0 when it holds none or the tty
// has hung up); never pends.
bool ReadFile(HANDLE Port, void *Buffer, DWORD Count, DWORD *Read, OVERLAPPED *Overlapped);
// Writes what the driver takes at once (possibly fewer than Count bytes); pends only
// when it takes none.
bool WriteFile(HANDLE Port, const void *Buffer, DWORD Count, DWORD *Written, OVERLAPPED *Overlapped);

// Errors: CE_ bits since the last call (where the driver counts them).
bool ClearCommError(HANDLE Port, DWORD *Errors, COMSTAT *Status);
// The abort flags complete a pending write with ERROR_OPERATION_ABORTED (reads never
// pend); the clear flags drop the driver's queues.
bool PurgeComm(HANDLE Port, DWORD Flags);
// DTR and RTS fail with ERROR_INVALID_FUNCTION on a tty without modem lines.
bool EscapeCommFunction(HANDLE Port, DWORD Function);
// Fails with ERROR_INVALID_FUNCTION on a tty without modem lines.
bool GetCommModemStatus(HANDLE Port, DWORD *ModemStatus);

// Completes every pending wait and write of the port with ERROR_OPERATION_ABORTED
// and makes later ones fail the same way instead of pending: the port is being
// closed and no thread may stay blocked in it (a peer that reads nothing would
// otherwise hold a pending write for ever).
bool ShutdownCommIo(HANDLE Port);

} // namespace WinComm
