// The C copies of the device record and the settings block that plug-in writers see
// must lie exactly over the program's own structures, field by field.
#include "devicelink/core/DeviceInfo.h"
#include "viewer/core/PluginBlocks.h"
#include "viewer/core/ProgramSettings.h"
#include "viewer/plugin/KalveroPlugin.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace viewer;

// Two fields match when they start at the same byte and take the same number of bytes; their types
// are not compared, so an integer and a float of four bytes each would pass. The field's name is
// the message of both assertions, which run at compile time, so a mismatch stops the build instead
// of failing a test. The second assertion has no semicolon because each use of the macro supplies
// it.
#define SAME_FIELD(plugin, program, field)                                                                 \
  static_assert(offsetof(plugin, field) == offsetof(program, field), #field);                              \
  static_assert(sizeof(plugin::field) == sizeof(program::field), #field)

// The total size is compared as well as the fields: a member added at the end of one structure
// moves no earlier field, and only this line would notice it. A member added in the middle shows
// up as a moved offset in the fields after it.
static_assert(sizeof(TPlgDeviceInfo) == sizeof(TDeviceInfo));
SAME_FIELD(TPlgDeviceInfo, TDeviceInfo, DeviceKind);
SAME_FIELD(TPlgDeviceInfo, TDeviceInfo, VersionText);
SAME_FIELD(TPlgDeviceInfo, TDeviceInfo, DeviceNumber);
SAME_FIELD(TPlgDeviceInfo, TDeviceInfo, SubNumbers);
SAME_FIELD(TPlgDeviceInfo, TDeviceInfo, LastSubDevice);
SAME_FIELD(TPlgDeviceInfo, TDeviceInfo, CalibCode);
SAME_FIELD(TPlgDeviceInfo, TDeviceInfo, PortName);
SAME_FIELD(TPlgDeviceInfo, TDeviceInfo, PortBaud);
SAME_FIELD(TPlgDeviceInfo, TDeviceInfo, LinkState);
SAME_FIELD(TPlgDeviceInfo, TDeviceInfo, BytesSent);
SAME_FIELD(TPlgDeviceInfo, TDeviceInfo, BytesReceived);
SAME_FIELD(TPlgDeviceInfo, TDeviceInfo, BadPackets);
// Reserved bytes are compared like the named fields. They hold space in the layout, so a new field
// carved out of them on one side must be matched by the same change on the other.
SAME_FIELD(TPlgDeviceInfo, TDeviceInfo, Reserved);

// The graph block gets its own list because the check of the Graph member further down sees only
// where that member starts and how long it is. Two fields swapped inside it would leave both
// numbers unchanged.
static_assert(sizeof(TPlgGraphSettings) == sizeof(TGraphSettings));
SAME_FIELD(TPlgGraphSettings, TGraphSettings, Reserved0);
SAME_FIELD(TPlgGraphSettings, TGraphSettings, GraphPointVisible);
SAME_FIELD(TPlgGraphSettings, TGraphSettings, SetkaVisible);
SAME_FIELD(TPlgGraphSettings, TGraphSettings, Fon);
SAME_FIELD(TPlgGraphSettings, TGraphSettings, ColorFon);
SAME_FIELD(TPlgGraphSettings, TGraphSettings, ColorSetka);
SAME_FIELD(TPlgGraphSettings, TGraphSettings, ColorScale);
SAME_FIELD(TPlgGraphSettings, TGraphSettings, ColorGraph);
SAME_FIELD(TPlgGraphSettings, TGraphSettings, Reserved20);
SAME_FIELD(TPlgGraphSettings, TGraphSettings, LineWidth);
SAME_FIELD(TPlgGraphSettings, TGraphSettings, GradientVisible);
SAME_FIELD(TPlgGraphSettings, TGraphSettings, Reserved37);
SAME_FIELD(TPlgGraphSettings, TGraphSettings, ColorStart);
SAME_FIELD(TPlgGraphSettings, TGraphSettings, ColorEnd);
SAME_FIELD(TPlgGraphSettings, TGraphSettings, GradientDirect);
SAME_FIELD(TPlgGraphSettings, TGraphSettings, Reserved52);
SAME_FIELD(TPlgGraphSettings, TGraphSettings, View3D);
SAME_FIELD(TPlgGraphSettings, TGraphSettings, LeftAxisAuto);
SAME_FIELD(TPlgGraphSettings, TGraphSettings, Reserved58);
SAME_FIELD(TPlgGraphSettings, TGraphSettings, LeftAxisMax);
SAME_FIELD(TPlgGraphSettings, TGraphSettings, LeftAxisMin);
SAME_FIELD(TPlgGraphSettings, TGraphSettings, BottomAxisAuto);
SAME_FIELD(TPlgGraphSettings, TGraphSettings, Reserved69);
SAME_FIELD(TPlgGraphSettings, TGraphSettings, BottomAxis);

// A plug-in may write into the settings as well as read them, so a field out of place here would
// make it change a different setting from the one it meant.
static_assert(sizeof(TPlgProgramSettings) == sizeof(TProgramSettings));
SAME_FIELD(TPlgProgramSettings, TProgramSettings, TypeGraph);
SAME_FIELD(TPlgProgramSettings, TProgramSettings, Graph);
SAME_FIELD(TPlgProgramSettings, TProgramSettings, PanelFiles);
SAME_FIELD(TPlgProgramSettings, TProgramSettings, PanelIndication);
SAME_FIELD(TPlgProgramSettings, TProgramSettings, PanelTable);
SAME_FIELD(TPlgProgramSettings, TProgramSettings, Reserved235);
SAME_FIELD(TPlgProgramSettings, TProgramSettings, ColorGrid);
SAME_FIELD(TPlgProgramSettings, TProgramSettings, Reserved237);
SAME_FIELD(TPlgProgramSettings, TProgramSettings, Color1);
SAME_FIELD(TPlgProgramSettings, TProgramSettings, Color2);
SAME_FIELD(TPlgProgramSettings, TProgramSettings, SelectColor);
SAME_FIELD(TPlgProgramSettings, TProgramSettings, FontColor1);
SAME_FIELD(TPlgProgramSettings, TProgramSettings, FontColor2);
SAME_FIELD(TPlgProgramSettings, TProgramSettings, FontSelectColor);
SAME_FIELD(TPlgProgramSettings, TProgramSettings, Orientation);
SAME_FIELD(TPlgProgramSettings, TProgramSettings, FontSize);
SAME_FIELD(TPlgProgramSettings, TProgramSettings, Font);
SAME_FIELD(TPlgProgramSettings, TProgramSettings, FontItalic);
SAME_FIELD(TPlgProgramSettings, TProgramSettings, FontBold);
SAME_FIELD(TPlgProgramSettings, TProgramSettings, PageNumVisible);
SAME_FIELD(TPlgProgramSettings, TProgramSettings, Reserved375);
SAME_FIELD(TPlgProgramSettings, TProgramSettings, MargLeft);
SAME_FIELD(TPlgProgramSettings, TProgramSettings, MargTop);
SAME_FIELD(TPlgProgramSettings, TProgramSettings, MargBottom);
SAME_FIELD(TPlgProgramSettings, TProgramSettings, MargRight);
SAME_FIELD(TPlgProgramSettings, TProgramSettings, ConfigPage);
SAME_FIELD(TPlgProgramSettings, TProgramSettings, ReportColor);
SAME_FIELD(TPlgProgramSettings, TProgramSettings, Reserved397);

// The data block carries the device record as a plug-in reads it.
TEST(PluginAbi, TheDataBlockCarriesTheDeviceRecordFieldByField) {
  // The braces zero the whole record first, so the fields not set below, such as Reserved, have
  // known contents.
  TDeviceInfo device{};
  device.DeviceKind = 2;
  std::strcpy(device.VersionText, "ver 2.5");
  device.DeviceNumber = 0x123456;
  device.SubNumbers[0] = 17;
  device.SubNumbers[1] = 25;
  // The entries after the last one in use are set to -1. LastSubDevice is an index, not a count:
  // with 17 and 25 in entries 0 and 1 it is 1.
  device.SubNumbers[2] = device.SubNumbers[3] = -1;
  device.LastSubDevice = 1;
  device.CalibCode = 0;
  std::strcpy(device.PortName, "COM4");
  device.PortBaud = 115200;
  device.LinkState = 1;
  device.BytesSent = 1234.0;
  device.BytesReceived = 56789.0;
  device.BadPackets = 3;

  // The layout checks above cannot tell whether the values arrive, so this call takes a filled
  // record through MakePlgData and reads it back by the plug-in's field names. Passing null for
  // the rows must leave DataSet null, as the last check expects.
  const TPlgData data = MakePlgData(device, nullptr);
  const TPlgDeviceInfo &seen = data.Device;
  EXPECT_EQ(seen.DeviceKind, 2);
  EXPECT_STREQ(seen.VersionText, "ver 2.5");
  EXPECT_EQ(seen.DeviceNumber, 0x123456);
  EXPECT_EQ(seen.SubNumbers[0], 17);
  EXPECT_EQ(seen.SubNumbers[1], 25);
  EXPECT_EQ(seen.SubNumbers[3], -1);
  EXPECT_EQ(seen.LastSubDevice, 1);
  EXPECT_STREQ(seen.PortName, "COM4");
  EXPECT_EQ(seen.PortBaud, 115200);
  EXPECT_EQ(seen.LinkState, 1);
  // Exact comparison of floating-point numbers works here because whole numbers of this size have
  // an exact binary form. The two counters differ, so exchanging them would fail.
  EXPECT_EQ(seen.BytesSent, 1234.0);
  EXPECT_EQ(seen.BytesReceived, 56789.0);
  EXPECT_EQ(seen.BadPackets, 3);
  EXPECT_EQ(data.DataSet, nullptr);
}
