/*
 * Translates port settings between a DCB and a termios2 structure, one function for each
 * direction. Both update a structure that the caller has already filled: one clears the bits it
 * governs before setting them, the other keeps what a tty cannot express. Neither touches a device
 * or reports an error.
 */
#include "platform/core/CommTermios.h"

namespace WinComm {
namespace {
struct BaudCode {
  DWORD rate;
  tcflag_t code;
};
constexpr BaudCode baudCodes[] = {
    {50, B50},         {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},       {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},     {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},   {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000}, {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

// A B-code where one exists, so that other tools read the rate back as usual;
// BOTHER with the number for the rest.
tcflag_t BaudCodeOf(DWORD rate) {
  // 9600 gives B9600; 250000 has no entry and gives BOTHER.
  for (const BaudCode &b : baudCodes)
    if (b.rate == rate) return b.code;
  return BOTHER;
}

tcflag_t SizeFlag(BYTE byteSize) {
  switch (byteSize) {
  case 5: return CS5;
  case 6: return CS6;
  case 7: return CS7;
  // 8 and every value outside 5 to 7 end here.
  default: return CS8;
  }
}

BYTE ByteSizeOf(tcflag_t cflag) {
  switch (cflag & CSIZE) {
  case CS5: return 5;
  case CS6: return 6;
  case CS7: return 7;
  default: return 8;
  }
}

// CRTSCTS governs both directions at once, so either DCB flag alone turns it on.
constexpr DWORD HardwareFlow = DCB_OUTX_CTS_FLOW | DCB_RTS_CONTROL_HANDSHAKE;
} // namespace

void SettingsToTermios(const DCB &Settings, termios2 &Tty) {
  // Input speed 0 in CIBAUD means "as the output".
  Tty.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT) | CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
  // CLOCAL ignores the modem's carrier line; without CREAD nothing would be received.
  Tty.c_cflag |= BaudCodeOf(Settings.BaudRate) | SizeFlag(Settings.ByteSize) | CLOCAL | CREAD;
  // With BOTHER the kernel takes the rate from these numbers, so they must be set along with the
  // code.
  Tty.c_ispeed = Tty.c_ospeed = Settings.BaudRate;

  switch (Settings.Parity) {
  case ODDPARITY: Tty.c_cflag |= PARENB | PARODD; break;
  case EVENPARITY: Tty.c_cflag |= PARENB; break;
  // CMSPAR makes the parity bit constant: 1 with PARODD (mark), 0 without it (space).
  case MARKPARITY: Tty.c_cflag |= PARENB | CMSPAR | PARODD; break;
  case SPACEPARITY: Tty.c_cflag |= PARENB | CMSPAR; break;
  default: break;
  }
  // There is just one flag for longer stop bits, so 1.5 is programmed like 2.
  if (Settings.StopBits == ONE5STOPBITS || Settings.StopBits == TWOSTOPBITS) Tty.c_cflag |= CSTOPB;
  if (Settings.Flags & HardwareFlow) Tty.c_cflag |= CRTSCTS;

  Tty.c_iflag &= ~(IGNBRK | BRKINT | IGNPAR | PARMRK | INPCK | ISTRIP | INLCR | IGNCR | ICRNL | IUCLC | IXON |
                   IXANY | IXOFF | IMAXBEL);
  if ((Settings.Flags & DCB_PARITY_CHECK) && Settings.Parity != NOPARITY) Tty.c_iflag |= INPCK;
  if (Settings.Flags & DCB_OUTX) Tty.c_iflag |= IXON;
  if (Settings.Flags & DCB_INX) Tty.c_iflag |= IXOFF;

  Tty.c_oflag &= ~OPOST;
  Tty.c_lflag &= ~(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN | XCASE);
  // With both at zero a read returns at once with the bytes already there, possibly none.
  Tty.c_cc[VMIN] = 0;
  Tty.c_cc[VTIME] = 0;
  Tty.c_cc[VSTART] = static_cast<cc_t>(Settings.XonChar);
  Tty.c_cc[VSTOP] = static_cast<cc_t>(Settings.XoffChar);
}

void TermiosToSettings(const termios2 &Tty, DCB &Settings) {
  // The numeric speed needs no decoding, so rates without a B-code read back too.
  Settings.BaudRate = Tty.c_ospeed;
  Settings.ByteSize = ByteSizeOf(Tty.c_cflag);

  if (!(Tty.c_cflag & PARENB)) Settings.Parity = NOPARITY;
  else if (Tty.c_cflag & CMSPAR) Settings.Parity = (Tty.c_cflag & PARODD) ? MARKPARITY : SPACEPARITY;
  else Settings.Parity = (Tty.c_cflag & PARODD) ? ODDPARITY : EVENPARITY;

  if (!(Tty.c_cflag & CSTOPB)) Settings.StopBits = ONESTOPBIT;
  else if (Settings.StopBits != ONE5STOPBITS) Settings.StopBits = TWOSTOPBITS; // 1.5 reads back as set

  // The hardware flow bits stay in for now, because the CRTSCTS step below needs to see which were
  // set.
  DWORD flags = Settings.Flags & ~(DCB_PARITY_CHECK | DCB_OUTX | DCB_INX);
  flags |= DCB_BINARY;
  if (Tty.c_iflag & INPCK) flags |= DCB_PARITY_CHECK;
  if (Tty.c_iflag & IXON) flags |= DCB_OUTX;
  if (Tty.c_iflag & IXOFF) flags |= DCB_INX;
  // With CRTSCTS on, a DCB that had just the CTS flag keeps just that one; a DCB with neither gets
  // both.
  if (!(Tty.c_cflag & CRTSCTS)) flags &= ~HardwareFlow;
  else if (!(flags & HardwareFlow)) flags |= HardwareFlow;
  Settings.Flags = flags;

  Settings.XonChar = static_cast<char>(Tty.c_cc[VSTART]);
  Settings.XoffChar = static_cast<char>(Tty.c_cc[VSTOP]);
}

} // namespace WinComm
