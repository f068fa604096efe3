/*
 * Finds the plug-in libraries of a folder, records what each one says about itself, and later
 * calls one of them. ScanPlugins takes the paths from PluginLibraryPaths and keeps copies of each
 * description and button picture. CallPlugin starts again from the path alone, so the answer given
 * at the click, not the one from the scan, decides which export runs.
 */
#include "viewer/core/PluginHost.h"

#include "devicelink/core/DeviceInfo.h"
#include "platform/core/DynamicLibrary.h"
#include "platform/core/FileSystem.h"
#include "viewer/core/PluginBlocks.h"
#include "viewer/core/ProgramSettings.h"

#include <QFile>
#include <algorithm>
#include <cstring>

namespace viewer {

static_assert(sizeof(TPlgProgramSettings) == sizeof(TProgramSettings), "plug-ins receive the live settings block");

namespace {
// Asks for the description, into a block cleared first; false when the library has no
// _GetPlgInfo (the block then stays zero).
bool AskInfo(const TDynamicLibrary &library, TPlgInfo &info) {
  info = TPlgInfo{};
  const auto getInfo = reinterpret_cast<TGetPlgInfoProc>(library.Symbol("_GetPlgInfo"));
  if (!getInfo) return false;
  getInfo(&info);
  return true;
}

std::uint32_t ReadUInt32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  std::uint32_t value;
  // Copied rather than read through a pointer, because an offset such as 2 need not be aligned.
  // The caller checks that four bytes are there.
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}
} // namespace

QStringList PluginLibraryPaths(const QString &folder, const QString &extension) {
  const QString suffix = u'.' + extension;
  std::vector<QByteArray> names;
  // The size test drops a file whose whole name is the suffix.
  for (const QString &name : FolderEntryNames(folder))
    if (name.endsWith(suffix) && name.size() > suffix.size()) names.push_back(QFile::encodeName(name));
  // Sorting the encoded bytes ignores the locale: "B.so" comes before "a.so".
  std::sort(names.begin(), names.end());
  QStringList paths;
  paths.reserve(qsizetype(names.size()));
  for (const QByteArray &name : names) paths << folder + u'/' + QFile::decodeName(name);
  return paths;
}

std::vector<TPluginDescription> ScanPlugins(const QString &programFolder, const QString &folder,
                                            const QString &extension) {
  const QString where = folder.isEmpty() ? programFolder : programFolder + u'/' + folder;
  std::vector<TPluginDescription> found;
  for (const QString &path : PluginLibraryPaths(where, extension)) {
    const TDynamicLibrary library(path);
    if (!library.Loaded()) continue;
    TPluginDescription plugin;
    if (!AskInfo(library, plugin.Info)) continue;
    plugin.Path = path;
    plugin.Menu = SplitMenuPath(plugin.Info.MenuPath);
    // ButtonBitmapFile copies the bytes, so the picture outlives the library, which is freed at
    // the end of this pass.
    if (plugin.Info.HasButton)
      plugin.ButtonBitmap = ButtonBitmapFile(library.DataSymbol("TOOLBARBUTTON"));
    found.push_back(std::move(plugin));
  }
  return found;
}

QByteArray ButtonBitmapFile(std::span<const std::uint8_t> exported) {
  // The file header (14 bytes: "BM", the file's size, ...) and at least the size
  // field of the picture header behind it.
  constexpr std::size_t Headers = 14 + 4;
  if (exported.size() < Headers || exported[0] != 'B' || exported[1] != 'M') return {};
  const std::uint32_t fileSize = ReadUInt32(exported, 2);
  // The upper bound keeps the copy inside the export. With 1000 bytes exported and 822 named by
  // the header, the first 822 are returned.
  if (fileSize < Headers || fileSize > exported.size()) return {};
  return QByteArray(reinterpret_cast<const char *>(exported.data()), qsizetype(fileSize));
}

TPluginCall CallPlugin(const QString &path, const TPluginCallContext &context) {
  // The library object lives until the function returns, so entry stays valid throughout the call.
  const TDynamicLibrary library(path);
  if (!library.Loaded()) return TPluginCall::NotLoaded;
  TPlgInfo info;
  AskInfo(library, info); // without the export the block stays zero, which calls nothing

  // A zero block has Type 0 with ShowForm unset, so form is false and the next line returns
  // NothingCalled. A form type without ShowForm ends the same way, even if the library exports
  // _PlgFunction.
  const bool form = (info.Type == PlgTypeForm || info.Type == PlgTypeFormWithData) && info.ShowForm;
  if (!form && info.Type != PlgTypeFunction) return TPluginCall::NothingCalled;
  void *entry = library.Symbol(form ? "_ShowModalForm" : "_PlgFunction");
  if (!entry) return TPluginCall::NothingCalled;

  TPlgHost host = MakePlgHost(context.WindowHandle, context.ProgramFolder);
  // Type 0 gets a null DataSet. The other types get a view in any case, one of zero records when
  // the context has no ShownData.
  const bool withData = info.Type != PlgTypeForm;
  std::vector<TPlgRecord> records;
  if (withData && context.ShownData) records = ShownRecords(*context.ShownData);
  // data will hold the address of view, and view that of the records, so both stay in this scope
  // until the plug-in returns.
  const TPlgDataSetView view = MakeDataSetView(records);
  TPlgData data = MakePlgData(context.Device ? *context.Device : TDeviceInfo{}, withData ? &view : nullptr);

  // Only the form call receives the settings, and by address, so what the plug-in writes there
  // lands in the caller's block.
  if (form) {
    reinterpret_cast<TShowModalFormProc>(entry)(&host, reinterpret_cast<TPlgProgramSettings *>(context.Settings),
                                                 &data);
    return TPluginCall::ShowModalForm;
  }
  reinterpret_cast<TPlgFunctionProc>(entry)(&host, &data);
  return TPluginCall::PlgFunction;
}

} // namespace viewer
