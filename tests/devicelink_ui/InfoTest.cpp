/*
 * Checks the device information window against the link's current record. Each test writes
 * Link().CurrentDevice, then lets the window read it by constructing a TFInfo, calling ShowInfo,
 * showing the window or sending a tick, and compares the label texts. A change made after
 * construction stays invisible until one of those refreshes, so the order of these steps matters.
 * The DialogTest fixture gives each test its own link state and the Russian locale.
 */
#include "devicelink/core/LinkSession.h"
#include "devicelink/forms/UInfo.h"
#include "tests/devicelink_ui/DialogTestSupport.h"

#include <QAccessible>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QTimer>

namespace {
// The window's one-second tick, as its timer gives it.
void Tick(TFInfo &info) { QMetaObject::invokeMethod(info.Timer1, "timeout", Qt::DirectConnection); }

// The order of the labels is the order of the expected lists below: kind with version, numbers,
// calibration code, port, speed, link state, sent, received, bad packets.
QStringList Values(const TFInfo &info) {
  QStringList values;
  for (const QLabel *value : {info.StaticText1, info.StaticText2, info.StaticText3, info.StaticText4, info.StaticText5,
                              info.StaticText6, info.StaticText7, info.StaticText8, info.StaticText9})
    values << value->text();
  return values;
}

// What assistive tools read of each value, and what they are told it is.
QStringList ReadValues(const TFInfo &info, QAccessible::Text text) {
  // The same label order as in Values, so the two lists can be compared entry by entry.
  QStringList values;
  for (QLabel *value : {info.StaticText1, info.StaticText2, info.StaticText3, info.StaticText4, info.StaticText5,
                        info.StaticText6, info.StaticText7, info.StaticText8, info.StaticText9})
    values << QAccessible::queryAccessibleInterface(value)->text(text);
  return values;
}
} // namespace

using Info = DialogTest;

TEST_F(Info, ShowsAKindOneDevice) {
  Link().CurrentDevice = MakeDevice(1, "COM3", 1234, {1234, -1, -1, -1}, "ver 2.01 Сборка");
  // The top four bits and the low twelve are shown as two decimal numbers: 0x3005 gives 3 and
  // 0x005, so "3-5".
  Link().CurrentDevice.CalibCode = 0x3005;
  Link().CurrentDevice.LinkState = 1;
  // The counters are doubles: the fraction is shown with a decimal comma, and 1e6 as plain digits
  // with neither exponent nor group separators.
  Link().CurrentDevice.BytesSent = 1234.5;
  Link().CurrentDevice.BytesReceived = 1e6;
  Link().CurrentDevice.BadPackets = 3;
  TFInfo info;
  EXPECT_EQ(info.Label2->text(), "Номер прибора");
  EXPECT_EQ(Values(info), QStringList({"ВСК-4М ver 2.01 Сборка", "1234", "3-5", "COM3", "115200 бит/сек",
                                       "Обмен данными", "1234,5", "1000000", "3"}));
}

TEST_F(Info, ShowsAKindTwoDeviceWithItsAttachedNumbers) {
  // For kind 2 the attached numbers are listed instead of the device number 500. Entries of -1 are
  // skipped and a space follows each number shown, hence "12 40 " with its trailing space.
  Link().CurrentDevice = MakeDevice(2, "COM12", 500, {-1, 12, -1, 40}, "ver 3.0");
  Link().CurrentDevice.CalibCode = 0x1234; // shown whatever the kind
  TFInfo info;
  EXPECT_EQ(info.Label2->text(), "Номера приборов");
  // 0x1234 splits into 1 and 0x234, which is 2*256 + 3*16 + 4 = 564.
  EXPECT_EQ(Values(info), QStringList({"ТРМД ver 3.0", "12 40 ", "1-564", "COM12", "115200 бит/сек", "Нет связи",
                                       "0", "0", "0"}));
  EXPECT_EQ(ReadValues(info, QAccessible::Name), Values(info)) << "read as shown";
  EXPECT_EQ(ReadValues(info, QAccessible::Description),
            QStringList({"Прибор", "Номера приборов", "Код тарировки", "Порт", "Скорость обмена", "Состояние обмена",
                         "Отправлено", "Получено", "Ошибочных пакетов"}));

  Link().CurrentDevice = TDeviceInfo{}; // another kind keeps the caption it had
  info.ShowInfo();
  EXPECT_EQ(info.Label2->text(), "Номера приборов");
}

// The calibration program's window knows the ВСК-4М alone: a ТРМД record shows its
// port and counters but no kind, version or numbers, and the caption stays.
TEST_F(Info, LimitedToOneKindItShowsNothingOfAnotherKind) {
  Link().CurrentDevice = MakeDevice(2, "COM12", 500, {-1, 12, -1, 40}, "ver 3.0");
  Link().CurrentDevice.CalibCode = 0x1234;
  TFInfo info(nullptr, TInfoKinds::IndicatorOnly);
  EXPECT_EQ(info.Label2->text(), "Номер прибора");
  EXPECT_EQ(Values(info), QStringList({"", "", "1-564", "COM12", "115200 бит/сек", "Нет связи", "0", "0", "0"}));

  // MakeDevice starts from a zeroed record, so the calibration code is 0 again and its field is
  // blank, not "0-0".
  Link().CurrentDevice = MakeDevice(1, "COM3", 1234, {1234, -1, -1, -1}, "ver 2.01");
  info.ShowInfo();
  EXPECT_EQ(Values(info), QStringList({"ВСК-4М ver 2.01", "1234", "", "COM3", "115200 бит/сек", "Нет связи", "0",
                                       "0", "0"}));
}

TEST_F(Info, AnEmptyRecordShowsOnlyTheLinkStateAndTheCounters) {
  TFInfo info;
  // Link state 0 has a text of its own and zero counters read "0", while a speed of 0 leaves its
  // field blank.
  EXPECT_EQ(Values(info), QStringList({"", "", "", "", "", "Нет связи", "0", "0", "0"}));
  EXPECT_EQ(info.Label2->text(), "Номер прибора");

  Link().CurrentDevice.LinkState = 5; // neither state: left empty
  Link().CurrentDevice.PortBaud = -1;
  info.ShowInfo();
  EXPECT_EQ(info.StaticText6->text(), "");
  EXPECT_EQ(info.StaticText5->text(), "");
}

// MakeDevice always leaves room for a NUL, so the fields are overwritten here. The window has to
// stop at the field's size, 100 bytes for the version and 12 for the port; reading on to a NUL
// would run into whatever follows the field.
TEST_F(Info, AVersionTextFillingItsWholeFieldIsShownUpToItsEnd) {
  Link().CurrentDevice = MakeDevice(1, "COM3", 1);
  std::memset(Link().CurrentDevice.VersionText, 'v', sizeof Link().CurrentDevice.VersionText); // no NUL at all
  std::memset(Link().CurrentDevice.PortName, 'P', sizeof Link().CurrentDevice.PortName);
  TFInfo info;
  EXPECT_EQ(info.StaticText1->text(), "ВСК-4М " + QString(100, 'v'));
  EXPECT_EQ(info.StaticText4->text(), QString(12, 'P'));
}

TEST_F(Info, RefreshesWithinASecondOfAnyChangeShownOrHidden) {
  Link().CurrentDevice = MakeDevice(1, "COM3", 1234);
  TFInfo info;
  // The timer already runs although the window has not been shown yet.
  EXPECT_TRUE(info.Timer1->isActive());
  EXPECT_EQ(info.Timer1->interval(), 1000);

  Link().CurrentDevice.BytesReceived = 7; // hidden: the timer still refills it
  Tick(info);
  EXPECT_EQ(info.StaticText8->text(), "7");

  info.show();
  Link().CurrentDevice.BytesSent = 12.5;
  Link().CurrentDevice.BadPackets = 2;
  Tick(info);
  EXPECT_TRUE(info.StaticText7->text() == "12,5" && info.StaticText9->text() == "2");

  // A field the window does not show still counts as a change of the record.
  info.StaticText3->setText("stale");
  // The text "stale" was put straight into the label, so it disappears only if this tick refills
  // the window. The refill blanks it because the calibration code is 0.
  Link().CurrentDevice.Reserved[3] = 1;
  Tick(info);
  EXPECT_TRUE(info.StaticText3->text().isEmpty());
}

TEST_F(Info, ClosingOnlyHidesTheWindow) {
  TFInfo info;
  info.show();
  ASSERT_TRUE(info.isVisible());
  info.ButtonCancel->click();
  EXPECT_FALSE(info.isVisible());
  info.show();
  // The window lives on the stack and is used again below, so closing must not delete it.
  info.close(); // the window's close button
  EXPECT_FALSE(info.isVisible());
  EXPECT_TRUE(info.Timer1->isActive());
  info.show(); // showing fills it again
  // No tick is sent after this change, so the "42" expected below must come from hiding and
  // showing the window again.
  Link().CurrentDevice.DeviceKind = 1;
  Link().CurrentDevice.DeviceNumber = 42;
  info.hide();
  info.show();
  EXPECT_EQ(info.StaticText2->text(), "42");
}

TEST_F(Info, TakesItsPositionAtCreationAndGivesItBackAtDestruction) {
  Link().InfoTop = 120;
  Link().InfoLeft = 200;
  {
    // The inner scope makes the destructor run before the stored position is checked. Top is y and
    // left is x, so 120 and 200 become the point (200, 120).
    TFInfo info;
    EXPECT_EQ(info.pos(), QPoint(200, 120));
    EXPECT_EQ(info.windowTitle(), "Инфо");
    EXPECT_EQ(info.size(), QSize(280, 283));
    EXPECT_EQ(info.minimumSize(), info.maximumSize());
    EXPECT_TRUE(info.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(info.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(info.windowFlags() & Qt::WindowMaximizeButtonHint);
    // Both coordinates differ from the starting ones, so values left unwritten or swapped would
    // fail the checks below.
    info.move(50, 60);
  }
  EXPECT_EQ(Link().InfoTop, 60);
  EXPECT_EQ(Link().InfoLeft, 50);
}
