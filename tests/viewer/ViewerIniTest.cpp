/*
 * Checks reading and writing of the viewer's settings file: defaults for a missing file, a full
 * round trip, repair of odd values, and an update that keeps foreign content. The settings travel
 * through two channels: the settings, bounds and paramRead arguments, and the shared Link()
 * object, which holds the port number and the information window's corner. Because Link() outlives
 * a test, the fixture overwrites those three values before every test and before its own reads.
 * Run() plays one program run on local variables, and Read() then loads the result into the
 * fixture's members for checking.
 */
#include "devicelink/core/LinkSession.h"
#include "platform/core/Cp1251.h"
#include "platform/core/WindowFit.h"
#include "tests/support/TempDir.h"
#include "viewer/core/ViewerIni.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <tuple>

using namespace viewer;

namespace {
// The default window covers this size, and the information window's default corner is its centre:
// 800 / 2 = 400 and 1280 / 2 = 640, the Info values in DefaultIni.
const QSize Screen(1280, 800);

// Compared byte for byte with what is written for a missing file, so section order, key order,
// blank lines and CRLF ends all count. Colours are signed 32-bit decimals: the system colour
// 0x80000005 appears as -2147483643. Graph1 differs from the other two graphs in
// GraphPointVisible.
const char *const DefaultIni =
    "[Form]\r\n"
    "Top=0\r\nLeft=0\r\nWidth=1280\r\nHeight=800\r\nTypeGraph=0\r\nParamRead=1\r\n"
    "PanelFiles=1\r\nPanelIndication=1\r\nPanelTable=1\r\n"
    "\r\n[SERIALCOM]\r\nNumber=0\r\n"
    "\r\n[Info]\r\nTop=400\r\nLeft=640\r\n"
    "\r\n[Tabl]\r\nColorGrid=0\r\nColor1=-2147483643\r\nColor2=16573672\r\nSelectColor=4227327\r\n"
    "FontColor1=-2147483640\r\nFontColor2=-2147483640\r\nFontSelectColor=-2147483634\r\n"
    "\r\n[Graph1]\r\nColorGraph=255\r\nLineWidth=0\r\nGraphPointVisible=1\r\nView3D=0\r\nFon=1\r\n"
    "ColorFon=16777215\r\nSetkaVisible=1\r\nColorSetka=8421504\r\nColorScale=0\r\nGradientVisible=0\r\n"
    "ColorStart=16777215\r\nColorEnd=16711680\r\nGradientDirect=0\r\nLeftAxisAuto=0\r\nLeftAxisMax=5\r\n"
    "LeftAxisMin=0\r\nBottomAxisAuto=0\r\nBottomAxis=3\r\n"
    "\r\n[Graph2]\r\nColorGraph=255\r\nLineWidth=0\r\nGraphPointVisible=0\r\nView3D=0\r\nFon=1\r\n"
    "ColorFon=16777215\r\nSetkaVisible=1\r\nColorSetka=8421504\r\nColorScale=0\r\nGradientVisible=0\r\n"
    "ColorStart=16777215\r\nColorEnd=16711680\r\nGradientDirect=0\r\nLeftAxisAuto=0\r\nLeftAxisMax=5\r\n"
    "LeftAxisMin=0\r\nBottomAxisAuto=0\r\nBottomAxis=3\r\n"
    "\r\n[Graph3]\r\nColorGraph=255\r\nLineWidth=0\r\nGraphPointVisible=0\r\nView3D=0\r\nFon=1\r\n"
    "ColorFon=16777215\r\nSetkaVisible=1\r\nColorSetka=8421504\r\nColorScale=0\r\nGradientVisible=0\r\n"
    "ColorStart=16777215\r\nColorEnd=16711680\r\nGradientDirect=0\r\nLeftAxisAuto=0\r\nLeftAxisMax=5\r\n"
    "LeftAxisMin=0\r\nBottomAxisAuto=0\r\nBottomAxis=3\r\n"
    "\r\n[Report]\r\nFont=Arial\r\nFontSize=8\r\nFontItalic=0\r\nFontBold=0\r\nOrientation=1\r\n"
    "MargLeft=15\r\nMargTop=15\r\nMargBottom=15\r\nMargRight=15\r\nConfigPage=0\r\nPageNumVisible=0\r\n"
    "ReportColor=1\r\n";

class ViewerIni : public ::testing::Test {
protected:
  void SetUp() override { ResetLinkValues(); }
  // No test expects -77, so a value that reading fails to set shows up in the checks instead of
  // passing as a leftover from an earlier read.
  static void ResetLinkValues() { Link().SerialComNumber = Link().InfoTop = Link().InfoLeft = -77; }

  // One program run: read at start, let change() act, write at exit.
  template <typename Change>
  void Run(Change change) {
    // Locals keep the simulated run apart from the fixture's members. What change() puts into
    // Link() is shared state and reaches the file without being passed as an argument.
    TProgramSettings settings{};
    TFormBounds bounds;
    bool paramRead = false;
    ReadViewerIni(path, Screen, settings, bounds, paramRead);
    change(settings, bounds, paramRead);
    // A failed ASSERT here leaves Run() but not the test that called it, so that test still goes
    // on to its own checks.
    ASSERT_TRUE(WriteViewerIni(path, settings, bounds, paramRead));
  }

  void Read() {
    // Clearing the settings and Link() first makes sure that the values checked later come from
    // this read. The bounds and paramRead are not cleared.
    settings = {};
    ResetLinkValues();
    ReadViewerIni(path, Screen, settings, bounds, paramRead);
  }

  // Decoding from code page 1251 lets tests search with QString; checks on the exact encoding use
  // ReadFileBytes() directly.
  QString Text() const { return FromCp1251(ReadFileBytes(path)); }

  // Must stay declared before path, whose initializer calls dir.file(); members are initialized in
  // declaration order.
  TempDir dir;
  QString path = dir.file("kalvero.ini");
  TProgramSettings settings{};
  TFormBounds bounds;
  bool paramRead = false;
};
} // namespace

TEST_F(ViewerIni, MissingFileGivesEveryDefaultAndIsWrittenInFull) {
  Read();
  EXPECT_EQ(bounds.Top, 0);
  EXPECT_EQ(bounds.Left, 0);
  EXPECT_EQ(bounds.Width, 1280);
  EXPECT_EQ(bounds.Height, 800);
  EXPECT_EQ(Link().InfoTop, 400);
  EXPECT_EQ(Link().InfoLeft, 640);
  EXPECT_EQ(Link().SerialComNumber, 0);
  EXPECT_TRUE(paramRead);
  const TProgramSettings defaults = DefaultProgramSettings();
  // memcmp also covers bytes that no single field check sees, such as those behind the terminator
  // in Font.
  EXPECT_EQ(std::memcmp(&settings, &defaults, sizeof settings), 0) << "every field at its default, reserved bytes 0";
  EXPECT_TRUE(settings.Graph[0].GraphPointVisible);
  EXPECT_FALSE(settings.Graph[1].GraphPointVisible);
  EXPECT_FALSE(settings.Graph[2].GraphPointVisible);
  EXPECT_STREQ(settings.Font, "Arial");

  ASSERT_TRUE(WriteViewerIni(path, settings, bounds, paramRead));
  EXPECT_EQ(ReadFileBytes(path), QByteArray(DefaultIni));
}

TEST_F(ViewerIni, ValuesSurviveARestart) {
  Run([](TProgramSettings &s, TFormBounds &b, bool &paramRead) {
    b = {-5, 20, 700, 501};
    paramRead = false;
    Link().SerialComNumber = 3;
    Link().InfoTop = 11;
    Link().InfoLeft = 12;
    s.TypeGraph = 2;
    // System colours have the top bit set, so clBtnFace, 0x8000000F, must appear in the file as
    // -2147483633 and come back as the same int.
    s.Color1 = clBtnFace;
    s.FontSelectColor = clHighlightText;
    // 0.1f is not exactly 0.1. Its value to 15 significant digits is 0.100000001490116, which is
    // the text expected below, and parsing that gives the same float again. -2.5 is exact in
    // binary and stays short.
    s.Graph[1].LeftAxisMax = 0.1f;
    s.Graph[1].LeftAxisMin = -2.5f;
    s.Graph[2].ColorGraph = 0x00123456;
    s.Graph[2].View3D = 7; // a plug-in's non-zero byte is true
    std::strcpy(s.Font, ToCp1251(QString::fromUtf8("Таймс")).constData());
    s.PageNumVisible = true;
    s.ReportColor = false;
  });
  const QString text = Text();
  EXPECT_TRUE(text.contains("\r\nColor1=-2147483633\r\n"));
  EXPECT_TRUE(text.contains("\r\nLeftAxisMax=0.100000001490116\r\n"));
  EXPECT_TRUE(text.contains("\r\nLeftAxisMin=-2.5\r\n"));
  EXPECT_TRUE(text.contains("\r\nParamRead=0\r\n"));
  // Checked on the raw bytes, because Text() would already have decoded the name and could not
  // show which bytes were stored.
  EXPECT_TRUE(ReadFileBytes(path).contains("Font=" + ToCp1251(QString::fromUtf8("Таймс")) + "\r\n"));

  // Link() is reset in here, so the 3, 11 and 12 expected below must have passed through the file.
  Read();
  EXPECT_EQ(bounds.Top, -5);
  EXPECT_EQ(bounds.Left, 20);
  EXPECT_EQ(bounds.Width, 700);
  EXPECT_EQ(bounds.Height, 501);
  EXPECT_FALSE(paramRead);
  EXPECT_EQ(Link().SerialComNumber, 3);
  EXPECT_EQ(Link().InfoTop, 11);
  EXPECT_EQ(Link().InfoLeft, 12);
  EXPECT_EQ(settings.TypeGraph, 2);
  EXPECT_EQ(settings.Color1, clBtnFace);
  EXPECT_EQ(settings.FontSelectColor, clHighlightText);
  EXPECT_EQ(settings.Graph[1].LeftAxisMax, 0.1f);
  EXPECT_EQ(settings.Graph[1].LeftAxisMin, -2.5f);
  EXPECT_EQ(settings.Graph[2].ColorGraph, 0x00123456);
  // The 7 set above comes back as 1: the flag's truth survives, its exact byte does not.
  EXPECT_EQ(settings.Graph[2].View3D, 1);
  EXPECT_STREQ(settings.Font, ToCp1251(QString::fromUtf8("Таймс")).constData());
  EXPECT_TRUE(settings.PageNumVisible);
  EXPECT_FALSE(settings.ReportColor);
}

TEST_F(ViewerIni, InformationWindowDefaultsToTheCentreOfTheMainWindowRead) {
  // No Info section, so the corner is derived: 301 / 2 = 150 gives top 49, and 801 / 2 = 400 gives
  // left 430.
  ASSERT_TRUE(WriteFileBytes(path, "[Form]\r\nTop=-101\r\nLeft=30\r\nWidth=801\r\nHeight=301\r\n"));
  Read();
  EXPECT_EQ(Link().InfoTop, -101 + 150) << "halves rounded toward zero";
  EXPECT_EQ(Link().InfoLeft, 30 + 400);
  EXPECT_EQ(bounds.Width, 801);
}

// The window may not take the bounds as read (it has a minimum size): the default
// corner is the centre of the bounds it took.
TEST_F(ViewerIni, InformationWindowDefaultsToTheCentreOfTheBoundsTheWindowTook) {
  ASSERT_TRUE(WriteFileBytes(path, "[Form]\r\nTop=10\r\nLeft=20\r\nWidth=100\r\nHeight=101\r\n"));
  ResetLinkValues();
  // The callback has to run after the bounds are read and before the Info defaults are worked out.
  // It raises 100 x 101 to 549 x 331, whose halves are 274 and 165. Centring on the bounds as read
  // would give 70 and 60 instead of 294 and 175.
  ReadViewerIni(path, Screen, settings, bounds, paramRead, [](TFormBounds &taken) {
    taken.Width = std::max(taken.Width, 549);
    taken.Height = std::max(taken.Height, 331);
  });
  EXPECT_EQ(bounds.Width, 549);
  EXPECT_EQ(bounds.Height, 331);
  EXPECT_EQ(Link().InfoLeft, 20 + 274);
  EXPECT_EQ(Link().InfoTop, 10 + 165);
}

// A damaged file: bounds at the ends of the int range and no Info keys. The window
// keeps the position as read, as Qt does; the start-up fit then brings it and the
// information window onto the screen.
TEST_F(ViewerIni, BoundsAtTheEndsOfTheIntRangeEndOnTheScreen) {
  ASSERT_TRUE(WriteFileBytes(path, "[Form]\r\nTop=2147483647\r\nLeft=-2147483648\r\nWidth=2147483647\r\n"
                                   "Height=2147483647\r\n"));
  ResetLinkValues();
  // Half the height added to this Top does not fit an int, so the default corner must be worked
  // out without int overflow. The empty callback leaves the bounds as read, and the fit that
  // follows changes both the bounds and the corner in Link().
  ReadViewerIni(path, Screen, settings, bounds, paramRead, [](TFormBounds &) {});
  FitFormToScreen(bounds, Link().InfoTop, Link().InfoLeft, Screen);
  EXPECT_EQ(std::tie(bounds.Top, bounds.Left, bounds.Width, bounds.Height), std::make_tuple(0, 0, 1280, 770));
  EXPECT_EQ(std::make_pair(Link().InfoTop, Link().InfoLeft), std::make_pair(385, 640));
}

TEST_F(ViewerIni, OddValuesAreMended) {
  const QByteArray longName = QByteArray(300, 'W');
  // Section and key names match in any letter case, and spaces around a number are ignored:
  // PanelTable= 0 under [form] must turn off a panel whose default is on.
  ASSERT_TRUE(WriteFileBytes(path, "[form]\r\nTYPEGRAPH=7\r\nparamread=abc\r\nPanelFiles=2\r\nPanelTable= 0 \r\n"
                                   "[Graph1]\r\nLeftAxisMax=2,75\r\nLeftAxisMin=junk\r\nLineWidth=1.5\r\n"
                                   "[Graph2]\r\nLeftAxisMax=1e3\r\n"
                                   "[Tabl]\r\nColor2=2147483653\r\n"
                                   "[Report]\r\nFont=" + longName + "\r\n"));
  Read();
  EXPECT_EQ(settings.TypeGraph, 0) << "a chart type outside 0..2 is the line chart";
  EXPECT_TRUE(paramRead) << "not a number: the default";
  EXPECT_TRUE(settings.PanelFiles);
  EXPECT_FALSE(settings.PanelTable);
  EXPECT_EQ(settings.Graph[0].LeftAxisMax, 2.75f);
  EXPECT_EQ(settings.Graph[0].LeftAxisMin, 0.0f);
  // 1.5 is not a whole number, so the default 0 is taken; it is not cut down to 1.
  EXPECT_EQ(settings.Graph[0].LineWidth, 0);
  EXPECT_EQ(settings.Graph[1].LeftAxisMax, 1000.0f);
  // 2147483653 is 2^31 + 5. Wrapped to 32 bits it would turn into the system colour -2147483643,
  // so it has to be rejected, not truncated.
  EXPECT_EQ(settings.Color2, 0x00FCE4E8) << "beyond int32: the default";
  // The 300 characters are cut to 99 and a terminator, so a long name cannot run past the field.
  EXPECT_EQ(std::strlen(settings.Font), 99u);
  EXPECT_EQ(QByteArray(settings.Font), longName.left(99));

  for (const char *stored : {"-1", "3", "2147483647"}) {
    ASSERT_TRUE(WriteFileBytes(path, QByteArray("[Form]\r\nTypeGraph=") + stored + "\r\n"));
    Read();
    EXPECT_EQ(settings.TypeGraph, 0) << stored;
  }
}

TEST_F(ViewerIni, UpdateKeepsWhatElseTheFileHolds) {
  ASSERT_TRUE(WriteFileBytes(path, "; written by hand\r\n"
                                   "[Plugin]\r\nMode=fast\r\n"
                                   "\r\n[form]\r\nTop=40\r\nExtra=yes\r\n"
                                   "\r\n[Report]\r\nFont=Courier\r\n"));
  // The run reads Top=40 from the file and writes it back, so the line stays as it was, while
  // Courier is replaced by Times.
  Run([](TProgramSettings &s, TFormBounds &, bool &) { std::strcpy(s.Font, "Times"); });
  const QString text = Text();
  // Known keys are rewritten where they stand, new ones follow the section's last key.
  EXPECT_TRUE(text.startsWith("; written by hand\r\n[Plugin]\r\nMode=fast\r\n\r\n[form]\r\nTop=40\r\n"
                              "Extra=yes\r\nLeft=0\r\n"))
      << text.toStdString();
  EXPECT_TRUE(text.contains("\r\nPanelTable=1\r\n\r\n[Report]\r\nFont=Times\r\nFontSize=8\r\n"))
      << text.toStdString();
  // The section spelled [form] is reused; a case-sensitive lookup would have added a second one.
  EXPECT_EQ(text.count("[Form]", Qt::CaseInsensitive), 1);
  EXPECT_EQ(text.indexOf("[SERIALCOM]") > text.indexOf("[Report]"), true) << "new sections go after the old ones";

  Read();
  EXPECT_EQ(bounds.Top, 40);
  EXPECT_STREQ(settings.Font, "Times");
}

TEST_F(ViewerIni, UnwritableFileIsReportedToTheCallerOnly) {
  const TProgramSettings s = DefaultProgramSettings();
  // The parent folders do not exist and are not created, so writing fails, and the return value is
  // how the caller learns of it.
  EXPECT_FALSE(WriteViewerIni(dir.file("no/such/folder/kalvero.ini"), s, {}, true));
}
