/*
 * The tests put small fixture libraries into a temporary program folder, tell them what to answer,
 * and let ScanPlugins or CallPlugin load them. Each fixture leaves a record of the calls made to
 * it and of the blocks it received, which FixtureCalls reads back even after the library is
 * unloaded. An order therefore has to be written before the scan or the call, and the record read
 * after it. ButtonBitmapFile and MakePlgHost are also tested directly, without a library. The
 * tests of CallPlugin share one set of rows, one device record and one settings block, prepared
 * anew for each test.
 */
#include "devicelink/core/DeviceInfo.h"
#include "platform/core/Cp1251.h"
#include "platform/core/DataSet.h"
#include "platform/core/DynamicLibrary.h"
#include "tests/plugins/FixturePlugins.h"
#include "viewer/core/DataFile.h"
#include "viewer/core/PluginBlocks.h"
#include "viewer/core/PluginHost.h"
#include "viewer/core/ProgramSettings.h"

#include <QDir>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

using namespace viewer;

namespace {
// The names keep the order of the scan, so comparing the lists checks the sorting as well as which
// files were taken.
QStringList FileNames(const std::vector<TPluginDescription> &plugins) {
  QStringList names;
  for (const TPluginDescription &p : plugins) names << QFileInfo(p.Path).fileName();
  return names;
}

bool AllZero(const void *bytes, std::size_t n) {
  const auto *b = static_cast<const std::uint8_t *>(bytes);
  return std::all_of(b, b + n, [](std::uint8_t x) { return x == 0; });
}


// The span points into the array without copying, so the array must outlive it and stay unchanged
// while it is used.
std::span<const std::uint8_t> Span(const QByteArray &bytes) {
  return {reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())};
}

} // namespace

// The files are placed out of order, 2 before 1, so the expected order has to come from sorting.
// Each of the others has one reason to be left out: no GetPlgInfo export, another ending, contents
// that are no library, or being a folder.
TEST(PluginScan, LoadableLibrariesWithGetPlgInfoInNameOrder) {
  TempDir program;
  ASSERT_TRUE(PlaceFixture(program.path(), FixtureNoInfo, "0-no-info.so"));
  ASSERT_TRUE(PlaceFixture(program.path(), FixturePlain, "2-second.so"));
  ASSERT_TRUE(PlaceFixture(program.path(), FixturePlain, "1-first.so"));
  ASSERT_TRUE(PlaceFixture(program.path(), FixturePlain, "Z-upper.so")); // bytes: before the lower case
  ASSERT_TRUE(PlaceFixture(program.path(), FixturePlain, "b.so.1"));
  ASSERT_TRUE(PlaceFixture(program.path(), FixturePlain, "c.dll"));
  ASSERT_TRUE(WriteFileBytes(program.file("junk.so"), "no library"));
  ASSERT_TRUE(QDir().mkpath(program.file("folder.so")));
  ASSERT_TRUE(OrderFixture(program.file("1-first.so"), Describe(2, 0, ToCp1251("Сервис\\Первый"))));
  ASSERT_TRUE(OrderFixture(program.file("2-second.so"), Describe(0, 1, ToCp1251("Второй"), 1)));

  const std::vector<TPluginDescription> plugins = ScanPlugins(program.path(), {}, "so");
  ASSERT_EQ(FileNames(plugins), QStringList({"1-first.so", "2-second.so", "Z-upper.so"}));
  EXPECT_EQ(plugins[0].Path, program.file("1-first.so"));
  EXPECT_EQ(plugins[0].Info.Type, 2);
  EXPECT_EQ(plugins[0].Menu.TopMenu(), "Сервис");
  EXPECT_EQ(plugins[0].Menu.Caption(), "Первый");
  EXPECT_EQ(plugins[1].Info.ShowForm, 1);
  EXPECT_EQ(plugins[1].Info.HasButton, 1);
  EXPECT_TRUE(plugins[1].ButtonBitmap.isEmpty()); // the library holds no picture
  // A menu path of one part names only the item, so the top menu falls back to the default one.
  EXPECT_EQ(plugins[1].Menu.TopMenu(), "Плагины");
  EXPECT_EQ(plugins[2].Menu.Caption(), ""); // no order: the block stays as handed over

  // Every library taken is asked exactly once, with a block cleared beforehand, and is unloaded
  // again by the end of the scan. A block reused without clearing would show the answer of the
  // library before it.
  for (const char *name : {"1-first.so", "2-second.so", "Z-upper.so"}) {
    SCOPED_TRACE(name);
    const std::vector<FixtureCall> calls = FixtureCalls(program.file(name));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Event.Export, FixtureGetPlgInfo);
    EXPECT_TRUE(AllZero(&calls[0].Event.InfoOnEntry, sizeof(TPlgInfo)));
    EXPECT_FALSE(TDynamicLibrary::IsLoaded(program.file(name)));
  }
  // This library loads but lacks the export, so it records no call, and it must be unloaded like
  // the others.
  EXPECT_TRUE(FixtureCalls(program.file("0-no-info.so")).empty());
  EXPECT_FALSE(TDynamicLibrary::IsLoaded(program.file("0-no-info.so")));
}

TEST(PluginScan, AnotherFolderAndExtension) {
  TempDir program;
  ASSERT_TRUE(PlaceFixture(program.file("plugins"), FixturePlain, "tool.plg"));
  // This file has the right extension but lies in the program folder itself; once a subfolder is
  // named, only that subfolder is searched. A folder that does not exist gives an empty list.
  ASSERT_TRUE(PlaceFixture(program.path(), FixturePlain, "beside.plg"));
  EXPECT_EQ(FileNames(ScanPlugins(program.path(), "plugins", "plg")), QStringList{"tool.plg"});
  EXPECT_TRUE(ScanPlugins(program.path(), "missing", "so").empty());
}

TEST(PluginScan, AMenuPathWithoutNulAndWithALongPartIsReadWithinItsField) {
  TempDir program;
  ASSERT_TRUE(PlaceFixture(program.path(), FixturePlain, "long.so"));
  QByteArray path = "Top\\" + QByteArray(100, 'x') + "\\Item";
  // The text so far is 4 + 100 + 5 = 109 bytes, so 21 more reach 130. The caption is then "Item"
  // and 21 letters, 25 in all.
  path += QByteArray(130 - path.size(), 'y'); // fills the field: no NUL
  ASSERT_TRUE(OrderFixture(program.file("long.so"), Describe(2, 0, path)));

  const std::vector<TPluginDescription> plugins = ScanPlugins(program.path(), {}, "so");
  ASSERT_EQ(plugins.size(), 1u);
  EXPECT_EQ(plugins[0].Menu.Count, 3);
  EXPECT_EQ(plugins[0].Menu.TopMenu(), "Top");
  // The middle part is cut from 100 to 63 characters, yet the next one still starts after its
  // backslash: the surplus is skipped and does not spill into the caption.
  EXPECT_EQ(plugins[0].Menu.Parts[1], QString(63, u'x'));
  EXPECT_EQ(plugins[0].Menu.Caption(), "Item" + QString(21, u'y'));
}

TEST(PluginScan, TheButtonPictureComesFromTheLibraryWithinTheExportsSize) {
  TempDir program;
  ASSERT_TRUE(PlaceFixture(program.path(), FixtureButton, "1-button.so"));
  ASSERT_TRUE(PlaceFixture(program.path(), FixtureButtonCutShort, "2-cut-short.so"));
  ASSERT_TRUE(PlaceFixture(program.path(), FixtureButton, "3-not-asked.so"));
  ASSERT_TRUE(PlaceFixture(program.path(), FixturePlain, "4-after.so"));
  ASSERT_TRUE(OrderFixture(program.file("1-button.so"), Describe(2, 0, "A", 1)));
  ASSERT_TRUE(OrderFixture(program.file("2-cut-short.so"), Describe(2, 0, "B", 1)));
  // This library does hold a picture, but its description has HasButton 0, so the picture must not
  // be taken.
  ASSERT_TRUE(OrderFixture(program.file("3-not-asked.so"), Describe(2, 0, "C", 0)));
  ASSERT_TRUE(OrderFixture(program.file("4-after.so"), Describe(2, 0, "D", 1)));

  const std::vector<TPluginDescription> plugins = ScanPlugins(program.path(), {}, "so");
  // All four stay in the list: a damaged or absent picture costs a plug-in its bitmap, not its
  // menu item.
  ASSERT_EQ(plugins.size(), 4u);

  // The whole BMP file, within the export's size.
  EXPECT_EQ(plugins[0].ButtonBitmap, ButtonBmpFile());
  EXPECT_TRUE(plugins[1].ButtonBitmap.isEmpty()); // its header names more than it holds
  EXPECT_TRUE(plugins[2].ButtonBitmap.isEmpty()); // no button asked for
  EXPECT_TRUE(plugins[3].ButtonBitmap.isEmpty()); // no picture exported
  EXPECT_EQ(plugins[3].Menu.Caption(), "D");
}

TEST(PluginButton, TheBmpFileIsTakenWithinTheExportAndItsOwnHeader) {
  const QByteArray file = ButtonBmpFile();
  ASSERT_EQ(file.size(), 1782);
  QByteArray padded = file + QByteArray(40, '\xAA'); // bytes after the file are not part of it

  EXPECT_EQ(ButtonBitmapFile(Span(file)), file);
  // The length comes from the size stored in the BMP header, so the 40 bytes of padding are
  // dropped and the result is again 1782 bytes.
  EXPECT_EQ(ButtonBitmapFile(Span(padded)), file);

  struct Case {
    const char *what;
    QByteArray bytes;
  };
  // Writing to the copy detaches it from the original, so the file used by the other cases stays
  // intact.
  QByteArray notBmp = file;
  notBmp[0] = 'X';
  QByteArray tiny = file;
  const std::uint32_t tooSmall = 10;
  // A BMP file keeps its own size in the four bytes after the two-letter signature, hence offset
  // 2. The value 10 is less than the 14-byte file header alone. The copy by bytes is needed
  // because that offset is not aligned for a 32-bit integer.
  std::memcpy(tiny.data() + 2, &tooSmall, 4);
  const Case refused[] = {
      {"empty", {}},
      {"shorter than the headers", file.left(17)},
      {"cut short", file.left(file.size() - 1)},
      {"no BMP signature", notBmp},
      {"a size smaller than the headers", tiny},
  };
  for (const Case &c : refused) {
    SCOPED_TRACE(c.what);
    // A copy of exactly these bytes: a read past them is caught by the sanitizers.
    std::vector<std::uint8_t> exact(c.bytes.begin(), c.bytes.end());
    EXPECT_TRUE(ButtonBitmapFile({exact.data(), exact.size()}).isEmpty());
  }
}

TEST(PluginHostBlock, AppPathIsTheProgramFolderWithASlashOrEmptyWhenItDoesNotFit) {
  const TPlgHost host = MakePlgHost(0x3A00007, "/opt/kalvero");
  EXPECT_EQ(host.Handle, 0x3A00007u);
  EXPECT_STREQ(host.AppPath, "/opt/kalvero/");
  EXPECT_TRUE(AllZero(host.Reserved, sizeof host.Reserved));
  // The path with its slash has 13 characters and the NUL is at index 13, so everything from index
  // 14 on must be zero.
  EXPECT_TRUE(AllZero(host.AppPath + 14, sizeof host.AppPath - 14));

  EXPECT_EQ(QByteArray(MakePlgHost(0, "/данные").AppPath), QByteArray("/данные/"));

  const QString fits = '/' + QString(503, u'a');     // 504 bytes, the slash and the NUL: 506
  const QString tooLong = '/' + QString(504, u'a'); // one more
  // 504 bytes of path and the slash make 505, and the NUL fills the field. One letter more and the
  // result is empty, not cut: a shortened path would name a different folder.
  EXPECT_EQ(std::strlen(MakePlgHost(0, fits).AppPath), 505u);
  EXPECT_STREQ(MakePlgHost(0, tooLong).AppPath, "");
  // The limit counts bytes, not characters. These 301 characters would fit if counted singly, but
  // each Cyrillic letter takes two bytes.
  EXPECT_STREQ(MakePlgHost(0, '/' + QString(300, u'я')).AppPath, ""); // 601 bytes in UTF-8
}

class PluginCallTest : public ::testing::Test {
protected:
  // A fatal failure in here keeps the test body from running, so the tests may rely on the
  // library, the open rows and the filled blocks.
  void SetUp() override {
    ASSERT_TRUE(PlaceFixture(program.path(), FixturePlain, "tool.so"));
    // The shown rows in Date order, unlike the file's: a hardware-error marker of 2002
    // first, then three readings.
    TDataFileWriter writer;
    ASSERT_TRUE(writer.Create(program.file("data.dat")));
    for (const DataRecord &r : fileRecords) ASSERT_TRUE(writer.Append(r.Date, r.Press));
    ASSERT_TRUE(writer.Finish(25));
    shown.SetFileName(program.file("data.dat"));
    // The order is chosen before Open, and the view handed to the plug-in must follow it and not
    // the order in the file.
    shown.SetOrder(TDataSetOrder::ByDate);
    ASSERT_EQ(shown.Open(), TDataSetLoad::Loaded);

    device.DeviceKind = 1;
    device.DeviceNumber = 1234;
    std::strcpy(device.VersionText, "ver 1.0");
    std::strcpy(device.PortName, "COM3");
    device.BytesSent = 42;
    settings = DefaultProgramSettings();
  }

  QString Tool() const { return program.file("tool.so"); }

  TPluginCall Call(const FixtureOrder &order) {
    // Records of earlier calls are dropped first, so a test that calls several times can count
    // exactly the calls of the last one.
    ForgetFixtureCalls(Tool());
    EXPECT_TRUE(OrderFixture(Tool(), order));
    TPluginCallContext context;
    context.WindowHandle = 77;
    context.ProgramFolder = program.path();
    // The context gets the addresses of the fixture's own members, so what a plug-in writes into
    // the settings can be seen in them after the call.
    context.Settings = &settings;
    context.Device = &device;
    context.ShownData = &shown;
    return CallPlugin(Tool(), context);
  }

  // Declared first and so destroyed last: the folder outlives the data set opened from a file in
  // it.
  TempDir program;
  const std::vector<DataRecord> fileRecords = {
      {PacketTimeStamp(2007, 5, 15, 12, 0, 2, 0), 3.5},
      {HardwareErrorDate, 0x0181},
      {PacketTimeStamp(2007, 5, 15, 12, 0, 1, 0), -2000.0},
      {PacketTimeStamp(2007, 5, 15, 12, 0, 0, 0), 1.25},
  };
  TClientDataSet shown;
  TDeviceInfo device{};
  TProgramSettings settings{};
};

TEST_F(PluginCallTest, TypeAndShowFormChooseTheCall) {
  struct Case {
    std::int32_t type;
    std::uint8_t showForm;
    TPluginCall result;
    bool withData;
  };
  // Types 0 and 1 lead to the modal form when ShowForm is 1 and to nothing when it is 0; only type
  // 1 receives the rows. Type 2 calls PlgFunction with the rows whatever ShowForm holds, even 7.
  // Types outside 0 to 2 call nothing, negative ones included.
  const Case cases[] = {
      {0, 0, TPluginCall::NothingCalled, false}, {0, 1, TPluginCall::ShowModalForm, false},
      {1, 0, TPluginCall::NothingCalled, false}, {1, 1, TPluginCall::ShowModalForm, true},
      {2, 0, TPluginCall::PlgFunction, true},    {2, 7, TPluginCall::PlgFunction, true},
      {3, 1, TPluginCall::NothingCalled, false}, {-1, 1, TPluginCall::NothingCalled, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "Type " << c.type << " ShowForm " << int(c.showForm));
    EXPECT_EQ(Call(Describe(c.type, c.showForm, "Tool")), c.result);
    EXPECT_FALSE(TDynamicLibrary::IsLoaded(Tool()));
    const std::vector<FixtureCall> calls = FixtureCalls(Tool());
    // The description is asked for at every click, on a cleared block.
    ASSERT_GE(calls.size(), 1u);
    EXPECT_EQ(calls[0].Event.Export, FixtureGetPlgInfo);
    EXPECT_TRUE(AllZero(&calls[0].Event.InfoOnEntry, sizeof(TPlgInfo)));
    if (c.result == TPluginCall::NothingCalled) {
      // The single call is the question for the description; neither of the two working exports
      // may follow it.
      EXPECT_EQ(calls.size(), 1u);
      continue;
    }
    ASSERT_EQ(calls.size(), 2u);
    const FixtureEvent &call = calls[1].Event;
    EXPECT_EQ(call.Export, c.result == TPluginCall::ShowModalForm ? FixtureShowModalForm : FixturePlgFunction);
    // Only the modal form is given the settings block, so PlgFunction has no way to change
    // settings through its arguments.
    EXPECT_EQ(call.HasSettings, c.result == TPluginCall::ShowModalForm);
    EXPECT_EQ(call.HasDataSet, c.withData);
    EXPECT_EQ(calls[1].Records.size(), c.withData ? 4u : 0u);
  }
}

TEST_F(PluginCallTest, TheBlocksCarryTheFolderTheDeviceTheShownRowsAndTheLiveSettings) {
  FixtureOrder order = Describe(1, 1, "Tool");
  // The fixture writes this size into the settings block while it is being called.
  order.FontSize = 14;
  settings.MargLeft = 21;
  ASSERT_EQ(Call(order), TPluginCall::ShowModalForm);
  const std::vector<FixtureCall> calls = FixtureCalls(Tool());
  ASSERT_EQ(calls.size(), 2u);
  const FixtureEvent &seen = calls[1].Event;

  EXPECT_EQ(seen.Host.Handle, 77u);
  EXPECT_EQ(QFile::decodeName(seen.Host.AppPath), program.path() + '/');
  EXPECT_TRUE(AllZero(seen.Host.Reserved, sizeof seen.Host.Reserved));

  // The whole record is compared at once, reserved bytes included, which works only because both
  // structures have the same layout.
  EXPECT_EQ(std::memcmp(&seen.Data.Device, &device, sizeof device), 0);
  EXPECT_EQ(seen.DataSetStructSize, sizeof(TPlgDataSetView));
  ASSERT_EQ(seen.RecordCount, 4);
  // By date the marker comes first, then the readings of 12:00:00, 12:00:01 and 12:00:02, which
  // are entries 3, 2 and 0 of the file.
  const std::vector<std::pair<double, double>> expected = {
      {HardwareErrorDate, 0x0181},
      {fileRecords[3].Date, 1.25},
      {fileRecords[2].Date, -2000.0},
      {fileRecords[0].Date, 3.5},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[1].Records[i].Date, expected[i].first);
    EXPECT_EQ(calls[1].Records[i].Press, expected[i].second);
  }

  // The plug-in saw the live block and wrote into it.
  EXPECT_EQ(seen.Settings.MargLeft, 21);
  // The event holds the settings as they were on entry, so it shows the default 8, while the
  // program's block below already has the 14 written during the call.
  EXPECT_EQ(seen.Settings.FontSize, 8);
  EXPECT_EQ(settings.FontSize, 14);
}

TEST_F(PluginCallTest, AnEmptyDataSetAndNoDeviceGiveAnEmptyViewAndAZeroRecord) {
  shown.Close();
  ASSERT_TRUE(CreateEmptyDataFile(program.file("empty.dat")));
  shown.SetFileName(program.file("empty.dat"));
  shown.Open();
  device = TDeviceInfo{};
  ASSERT_EQ(Call(Describe(2, 0, "Tool")), TPluginCall::PlgFunction);
  const std::vector<FixtureCall> calls = FixtureCalls(Tool());
  ASSERT_EQ(calls.size(), 2u);
  // A file without records still gives the plug-in a data set, with a count of 0. An empty table
  // and no table at all are thus different things to it.
  EXPECT_EQ(calls[1].Event.HasDataSet, 1);
  EXPECT_EQ(calls[1].Event.RecordCount, 0);
  EXPECT_TRUE(AllZero(&calls[1].Event.Data.Device, sizeof(TPlgDeviceInfo)));
}

TEST_F(PluginCallTest, ALibraryGoneOrWithoutGetPlgInfoCallsNothing) {
  ASSERT_TRUE(QFile::remove(Tool()));
  // A missing file is reported as NotLoaded, whereas a library that loads but has no GetPlgInfo
  // gives NothingCalled below.
  EXPECT_EQ(Call(Describe(2, 0, "Tool")), TPluginCall::NotLoaded);

  ASSERT_TRUE(PlaceFixture(program.path(), FixtureNoInfo, "no-info.so"));
  TPluginCallContext context;
  context.Settings = &settings;
  EXPECT_EQ(CallPlugin(program.file("no-info.so"), context), TPluginCall::NothingCalled);
  EXPECT_TRUE(ReadFileBytes(program.file("no-info.so.events")).isEmpty());
  EXPECT_FALSE(TDynamicLibrary::IsLoaded(program.file("no-info.so")));
}
