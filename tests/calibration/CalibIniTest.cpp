// The calibration program's INI file: first start, the window's place and minimum
// size, the information window's default corner, the pressure limit under locales,
// and the keys it keeps for the viewer's window.
#include "calibration/core/CalibIni.h"
#include "devicelink/core/LinkSession.h"
#include "platform/core/Cp1251.h"
#include "platform/core/WindowFit.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QLocale>
#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>

using namespace calibration;

namespace {
// As the window places itself: never below its minimum size.
TFormBounds PlaceAsTheWindow(const TFormBounds &read) {
  // Top and Left pass through unchanged; a size of 200 × 100 becomes 570 × 440. ReadCalibrationIni
  // calls this on the bounds it has read and works out the default corner of the information
  // window from the result.
  return {read.Top, read.Left, std::max(read.Width, MainMinWidth), std::max(read.Height, MainMinHeight)};
}

// Reading fills two places: settings, and the port number and information window corner in Link(),
// which outlives a single test. The default locale is process-wide too, so TearDown puts both
// back.
class CalibIni : public ::testing::Test {
protected:
  // No test expects -77, so a value that the read failed to set shows up.
  void SetUp() override { Link().SerialComNumber = Link().InfoTop = Link().InfoLeft = -77; }
  void TearDown() override {
    Link().SerialComNumber = Link().InfoTop = Link().InfoLeft = 0;
    QLocale::setDefault(QLocale::c());
  }

  void Read() { ReadCalibrationIni(path, settings, PlaceAsTheWindow); }
  // The assertion ends just this helper on failure; the calling test goes on. The bounds to store
  // are a separate argument, for which the tests pass the ones in the settings.
  void Write(const TCalibSettings &s) { ASSERT_TRUE(WriteCalibrationIni(path, s, s.Form)); }
  QString Text() const { return FromCp1251(ReadFileBytes(path)); }

  TempDir dir;
  QString path = dir.file("calibration.ini");
  TCalibSettings settings;
};
} // namespace

TEST_F(CalibIni, FirstStartPlacesTheWindowAtTheOriginInItsSmallestSize) {
  // The file does not exist yet, so these are the defaults.
  Read();
  EXPECT_EQ(settings.Form.Top, 0);
  EXPECT_EQ(settings.Form.Left, 0);
  EXPECT_EQ(settings.Form.Width, 570);
  EXPECT_EQ(settings.Form.Height, 440);
  EXPECT_EQ(Link().InfoTop, 220);  // 0 + 440 / 2
  EXPECT_EQ(Link().InfoLeft, 285); // 0 + 570 / 2
  EXPECT_EQ(Link().SerialComNumber, 0);
  EXPECT_EQ(settings.LimitPress, 0.0);
  EXPECT_EQ(settings.TypeGraph, 0);
  EXPECT_TRUE(settings.PanelFiles && settings.PanelIndication && settings.PanelTable);

  Write(settings);
  // A new file gets its sections in this order, with CRLF line ends, an empty line between
  // sections and flags as 1 or 0.
  EXPECT_EQ(Text(), "[Form]\r\nTop=0\r\nLeft=0\r\nWidth=570\r\nHeight=440\r\nTypeGraph=0\r\nPanelFiles=1\r\n"
                    "PanelIndication=1\r\nPanelTable=1\r\nLimitPress=0\r\n"
                    "\r\n[SERIALCOM]\r\nNumber=0\r\n"
                    "\r\n[Info]\r\nTop=220\r\nLeft=285\r\n");
}

// The corner is the position plus half the size as placed. In the first case 100 + 600 / 2 = 400
// and 50 + 800 / 2 = 450; in the second the minimum size gives 100 + 440 / 2 = 320. In the third,
// 441 / 2 is cut to 220, and -101 + 220 = 119.
TEST_F(CalibIni, TheInformationWindowDefaultsToTheMiddleOfTheWindowAsPlaced) {
  const struct {
    const char *form;
    int infoTop, infoLeft;
  } cases[] = {
      {"Top=100\r\nLeft=50\r\nWidth=800\r\nHeight=600\r\n", 400, 450},
      // Smaller than the window allows: the window's own minimum size counts.
      {"Top=100\r\nLeft=50\r\nWidth=200\r\nHeight=100\r\n", 320, 335},
      // Halves by signed integer division.
      {"Top=-101\r\nLeft=-7\r\nWidth=571\r\nHeight=441\r\n", 119, 278},
      {"Top=x\r\nLeft=\r\nWidth=wide\r\nHeight=9e9\r\n", 220, 285},
  };
  for (const auto &c : cases) {
    ASSERT_TRUE(WriteFileBytes(path, QByteArray("[Form]\r\n") + c.form));
    // Puts -77 back, so a corner left over from the previous case cannot pass. The form bounds in
    // settings are not reset: the last case expects 220 = 0 + 440 / 2, which shows that unreadable
    // text gives 0 and does not keep the -101 read before.
    SetUp();
    Read();
    EXPECT_EQ(Link().InfoTop, c.infoTop) << c.form;
    EXPECT_EQ(Link().InfoLeft, c.infoLeft) << c.form;
  }
}

// A damaged file: bounds at the ends of the int range and no Info keys. The window
// keeps the position as read, as Qt does, and its minimum size; the start-up fit then
// brings it and the information window onto the screen.
TEST_F(CalibIni, BoundsAtTheEndsOfTheIntRangeEndOnTheScreen) {
  ASSERT_TRUE(WriteFileBytes(path, "[Form]\r\nTop=2147483647\r\nLeft=-2147483648\r\nWidth=2147483647\r\n"
                                   "Height=2147483647\r\n"));
  Read();
  const QSize screen(1280, 800);
  // The fit changes the bounds and the corner in place. Before it, Top plus half of Height would
  // lie past the int range, so the test looks at the corner only afterwards: 770 / 2 = 385 and
  // 1280 / 2 = 640.
  FitFormToScreen(settings.Form, Link().InfoTop, Link().InfoLeft, screen);
  const TFormBounds &form = settings.Form;
  EXPECT_EQ(std::tie(form.Top, form.Left, form.Width, form.Height), std::make_tuple(0, 0, 1280, 770));
  EXPECT_EQ(std::make_pair(Link().InfoTop, Link().InfoLeft), std::make_pair(385, 640));
}

TEST_F(CalibIni, ValuesSurviveARunAndForeignLinesStay) {
  ASSERT_TRUE(WriteFileBytes(path, ToCp1251("; заметка\r\n[Form]\r\nTop=30\r\nLeft=40\r\nWidth=900\r\nHeight=700\r\n"
                                             "TypeGraph=2\r\nPanelFiles=0\r\nPanelIndication=5\r\nPanelTable=0\r\n"
                                             "Colour=red\r\n[SERIALCOM]\r\nNumber=7\r\n[Info]\r\nTop=10\r\n"
                                             "Left=20\r\n[Other]\r\nKey=1\r\n")));
  Read();
  EXPECT_EQ(settings.Form.Top, 30);
  EXPECT_EQ(settings.Form.Width, 900);
  EXPECT_EQ(settings.TypeGraph, 2);
  EXPECT_FALSE(settings.PanelFiles);
  // Any nonzero number would do for a set flag here: the file has 5, and the write below turns it
  // into 1.
  EXPECT_TRUE(settings.PanelIndication);
  EXPECT_FALSE(settings.PanelTable);
  EXPECT_EQ(Link().SerialComNumber, 7);
  EXPECT_EQ(Link().InfoTop, 10);
  EXPECT_EQ(Link().InfoLeft, 20);

  settings.Form = {5, 6, 700, 500};
  Link().SerialComNumber = 4;
  Link().InfoTop = 11;
  Write(settings);
  // Known keys are replaced where they stand, and the note, Colour and [Other] keep their places.
  // LimitPress was missing and goes to the end of its own section, not to the end of the file.
  EXPECT_EQ(Text(), "; заметка\r\n[Form]\r\nTop=5\r\nLeft=6\r\nWidth=700\r\nHeight=500\r\n"
                    "TypeGraph=2\r\nPanelFiles=0\r\nPanelIndication=1\r\nPanelTable=0\r\n"
                    "Colour=red\r\nLimitPress=0\r\n[SERIALCOM]\r\nNumber=4\r\n[Info]\r\nTop=11\r\n"
                    "Left=20\r\n[Other]\r\nKey=1\r\n");
}

// The decimal separator follows the default locale on writing but must not matter on reading, so a
// file can move between systems.
TEST_F(CalibIni, ThePressureLimitIsWrittenWithTheLocalesSeparatorAndReadWithEither) {
  const struct {
    QLocale locale;
    const char *written;
  } locales[] = {
      {QLocale(QLocale::Russian, QLocale::Russia), "LimitPress=1,6\r\n"},
      {QLocale(QLocale::German, QLocale::Germany), "LimitPress=1,6\r\n"},
      {QLocale::c(), "LimitPress=1.6\r\n"},
  };
  for (const auto &l : locales) {
    SCOPED_TRACE(l.locale.name().toStdString());
    QLocale::setDefault(l.locale);
    // Each locale starts without a file, so the text checked next comes from this write alone.
    QFile::remove(path);
    settings.LimitPress = 1.6;
    Write(settings);
    EXPECT_TRUE(Text().contains(l.written)) << Text().toStdString();
    // Cleared so that the 1.6 below can only come from the file.
    settings.LimitPress = 0;
    Read();
    EXPECT_EQ(settings.LimitPress, 1.6);

    // A file written under another locale reads the same.
    for (const auto &[text, value] : {std::pair{"2,5", 2.5}, {"2.5", 2.5}, {"16", 16.0}, {"1234567,125", 1234567.125},
                                      {"абв", 0.0}}) {
      // Under the German locale a point is the grouping sign, yet 2.5 must read as 2.5 and not as
      // 25. Text that is no number gives 0 and does not keep the value of the case before it.
      ASSERT_TRUE(WriteFileBytes(path, ToCp1251(QString("[Form]\r\nLimitPress=") + text + "\r\n")));
      Read();
      EXPECT_EQ(settings.LimitPress, value) << text;
    }
  }
}
