// What the connection panel shows of a device, the clock it writes, and the INI file.
#include "devicelink/core/LinkSession.h"
#include "devtest/core/ConnectionView.h"
#include "devtest/core/DevtestConnection.h"
#include "devtest/core/DevtestIni.h"
#include "tests/support/TempDir.h"

#include "platform/core/Cp1251.h"

#include <gtest/gtest.h>
#include <cstring>

using namespace devtest;

namespace {
// Zeroing the struct first keeps VersionText terminated even when strncpy fills all but its last
// byte. The -1 fill marks the SubNumbers slots as unused until a test sets one.
TDeviceInfo Device(int kind, const char *version, int number = 0) {
  TDeviceInfo device;
  std::memset(&device, 0, sizeof device);
  device.DeviceKind = kind;
  std::strncpy(device.VersionText, version, sizeof device.VersionText - 1);
  device.DeviceNumber = number;
  std::fill(std::begin(device.SubNumbers), std::end(device.SubNumbers), -1);
  return device;
}
} // namespace

TEST(ConnectionView, GroupCaptionCutsTheVersionBeforeTheMaker) {
  struct Case {
    int kind;
    const char *version;
    const char *caption;
  } cases[] = {
      {1, "ver 1.0", " Прибор ВСК-4М ver 1.0 "},
      {1, "ver 1.02 Co sim", " Прибор ВСК-4М ver 1.02  "}, // the blank before "Co" stays
      {1, "ver 1.0 co sim", " Прибор ВСК-4М ver 1.0 co sim "}, // only a capital C starts the maker
      {1, "Co", " Прибор ВСК-4М  "},
      {1, "", " Прибор ВСК-4М  "},
      {2, "ver 2.1 Co sim", " Прибор ТРМД ver 2.1 Co sim "}, // a ТРМД shows the whole text
      {0, "ver 1.0", ""},
      {3, "ver 1.0", ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(DeviceGroupCaption(Device(c.kind, c.version)), QString(c.caption)) << c.version;
}

TEST(ConnectionView, VersionTextIsWindows1251) {
  TDeviceInfo device = Device(2, "");
  const QByteArray text = ToCp1251("вер 3 Co");
  // Copies 8 bytes and no terminator; the zeroed struct supplies it. Kind 2 keeps its text uncut,
  // so the final "Co" must come back too.
  std::memcpy(device.VersionText, text.constData(), std::size_t(text.size()));
  EXPECT_EQ(DeviceGroupCaption(device), " Прибор ТРМД вер 3 Co ");
}

TEST(ConnectionView, NumbersOfTheDeviceOrOfItsAttachedDevices) {
  TDeviceInfo unit = Device(2, "", 77);
  unit.SubNumbers[0] = 3;
  unit.SubNumbers[2] = 9;
  // Set slots come in order, each number followed by a blank, and the -1 between them is skipped.
  // The unit's own 77 is not shown, even when no slot is set.
  EXPECT_EQ(DeviceNumberText(unit), "3 9 ");
  EXPECT_EQ(NumberCaption(2), "Номера приборов");

  EXPECT_EQ(DeviceNumberText(Device(1, "", 1234)), "1234");
  EXPECT_EQ(NumberCaption(1), "Номер прибора");
  EXPECT_EQ(DeviceNumberText(Device(2, "", 77)), "");
  EXPECT_EQ(DeviceNumberText(Device(0, "", 5)), "");
}

TEST(ConnectionView, ClockTextIsEmptyForAFailedRead) {
  TDateTime value = 0;
  ASSERT_TRUE(TryEncodeDateTime({2008, 12, 31, 23, 59, 59, 0}, value));
  EXPECT_EQ(DeviceClockText(value), "31.12.2008 23:59:59");
  EXPECT_EQ(DeviceClockText(0), "");
}

TEST(ConnectionView, ClockToWriteJoinsOnePickersDateWithTheOthersTime) {
  TDateTime date = 0, time = 0, expected = 0;
  ASSERT_TRUE(TryEncodeDateTime({2009, 3, 5, 22, 30, 0, 0}, date)); // its time is not taken
  ASSERT_TRUE(TryEncodeDateTime({2021, 7, 1, 7, 8, 9, 0}, time));   // nor its date
  ASSERT_TRUE(TryEncodeDateTime({2009, 3, 5, 7, 8, 9, 0}, expected));
  // Compared as milliseconds, since a value joined from two parts may differ from the encoded one
  // in its last bits.
  EXPECT_EQ(DateTimeToMSecs(ClockToWrite(false, date, time)), DateTimeToMSecs(expected));

  // With true the pickers are ignored, so the result must lie between a clock reading before the
  // call and one after it.
  const TDateTime before = Now();
  const TDateTime now = ClockToWrite(true, date, time);
  EXPECT_GE(now, before);
  EXPECT_LE(now, Now());
}

TEST(DevtestIni, MissingFileCentresTheWindowAndSearchesEveryPort) {
  TLinkSessionScope session;
  TempDir dir;
  Link().SerialComNumber = 7;
  const TFormPosition position = ReadDevtestIni(dir.file("devtest.ini"), {1281, 801}, {673, 481});
  // Sizes are width then height, the position top then left. Halves round down: 801 / 2 - 481 / 2
  // = 400 - 240 = 160, and 1281 / 2 - 673 / 2 = 640 - 336 = 304.
  EXPECT_EQ(position.Top, 400 - 240);
  EXPECT_EQ(position.Left, 640 - 336);
  EXPECT_EQ(Link().SerialComNumber, 0);
}

TEST(DevtestIni, ValuesComeBackAndTheRestOfTheFileStays) {
  TLinkSessionScope session;
  TempDir dir;
  const QString path = dir.file("devtest.ini");
  ASSERT_TRUE(WriteFileBytes(path, "; note\r\n[Form]\r\nTop=5\r\nColor=3\r\n[Other]\r\nKey=1\r\n"));
  Link().SerialComNumber = 12;
  ASSERT_TRUE(WriteDevtestIni(path, {-20, 300}));

  // Cleared so that the 12 expected below can come only from the file.
  Link().SerialComNumber = 0;
  const TFormPosition position = ReadDevtestIni(path, {1280, 800}, {673, 480});
  EXPECT_EQ(position.Top, -20);
  EXPECT_EQ(position.Left, 300);
  EXPECT_EQ(Link().SerialComNumber, 12);
  // Top changes in place, the missing Left joins the end of its existing section, and the missing
  // section goes to the end of the file after a blank line.
  EXPECT_EQ(ReadFileBytes(path), "; note\r\n[Form]\r\nTop=-20\r\nColor=3\r\nLeft=300\r\n[Other]\r\nKey=1\r\n"
                                 "\r\n[SERIALCOM]\r\nNumber=12\r\n");
}
