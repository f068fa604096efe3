// The settings mapping on its own, for what a pseudo-terminal does not keep
// (character size, parity). This file cannot include <termios.h>.
#include "platform/core/CommTermios.h"

#include <gtest/gtest.h>

using namespace WinComm;

namespace {
termios2 CookedTty() {
  termios2 tty{};
  tty.c_iflag = ICRNL | IXON | IMAXBEL | BRKINT;
  tty.c_oflag = OPOST | ONLCR;
  tty.c_lflag = ICANON | ECHO | ECHOE | ISIG | IEXTEN;
  tty.c_cflag = B38400 | CS8 | CREAD | HUPCL;
  tty.c_cc[VMIN] = 1;
  return tty;
}
} // namespace

TEST(CommTermios, SizeParityAndParityCheckMapToTheControlFlags) {
  struct Case {
    BYTE byteSize, parity;
    DWORD flags;
    tcflag_t cflag;   // CSIZE and parity bits expected
    tcflag_t inpck;
  };
  const Case cases[] = {
      {8, NOPARITY, 0x0001, CS8, 0},
      {7, EVENPARITY, 0x0001, CS7 | PARENB, 0},
      {7, EVENPARITY, 0x0003, CS7 | PARENB, INPCK},
      {6, ODDPARITY, 0x0003, CS6 | PARENB | PARODD, INPCK},
      {5, MARKPARITY, 0x0001, CS5 | PARENB | PARODD | CMSPAR, 0},
      {8, SPACEPARITY, 0x0001, CS8 | PARENB | CMSPAR, 0},
      {8, NOPARITY, 0x0003, CS8, 0}, // nothing to check without parity
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << int(c.byteSize) << " parity " << int(c.parity));
    DCB dcb;
    dcb.BaudRate = 9600;
    dcb.ByteSize = c.byteSize;
    dcb.Parity = c.parity;
    dcb.Flags = c.flags;
    termios2 tty = CookedTty();
    SettingsToTermios(dcb, tty);
    EXPECT_EQ(tty.c_cflag & (CSIZE | PARENB | PARODD | CMSPAR), c.cflag);
    EXPECT_EQ(tty.c_iflag & INPCK, c.inpck);

    DCB back;
    back.Flags = c.flags;
    TermiosToSettings(tty, back);
    EXPECT_EQ(back.ByteSize, c.byteSize);
    EXPECT_EQ(back.Parity, c.parity);
  }
}

TEST(CommTermios, ACookedTtyBecomesRawAndKeepsWhatTheSettingsDoNotGovern) {
  DCB dcb;
  dcb.BaudRate = 56000;
  dcb.Flags = 0x0001;
  termios2 tty = CookedTty();
  SettingsToTermios(dcb, tty);
  EXPECT_EQ(tty.c_lflag & (ICANON | ECHO | ECHOE | ISIG | IEXTEN), 0u);
  EXPECT_EQ(tty.c_oflag & OPOST, 0u);
  EXPECT_EQ(tty.c_iflag & (ICRNL | IXON | BRKINT | IMAXBEL), 0u);
  EXPECT_EQ(tty.c_cc[VMIN], 0);
  EXPECT_EQ(tty.c_cflag & (CLOCAL | CREAD | HUPCL), tcflag_t(CLOCAL | CREAD | HUPCL));
  // A rate without a code is an arbitrary one, for input and output alike.
  EXPECT_EQ(tty.c_cflag & CBAUD, tcflag_t(BOTHER));
  EXPECT_EQ(tty.c_cflag & (CBAUD << IBSHIFT), 0u);
  EXPECT_EQ(tty.c_ospeed, 56000u);
}

TEST(CommTermios, FlowControlFlagsSurviveAReadBack) {
  // What a tty cannot hold (DSR flow, DTR handshake) comes back from the last
  // settings, so that read, change one field, write back keeps the flags word.
  for (DWORD flags : {0x0001u, 0x1311u, 0x202Du}) {
    DCB dcb;
    dcb.BaudRate = 115200;
    dcb.Flags = flags;
    termios2 tty = CookedTty();
    SettingsToTermios(dcb, tty);
    DCB back = dcb;
    TermiosToSettings(tty, back);
    EXPECT_EQ(back.Flags, flags);
  }
}
