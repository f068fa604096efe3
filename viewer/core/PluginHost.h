#pragma once
// The host's side of the plug-ins: the scan of the program's folder at start, and the
// call of one plug-in at a click. A library is loaded only for one scan step or one
// call and freed right after.

#include "viewer/core/PluginMenuPath.h"
#include "viewer/plugin/KalveroPlugin.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>
#include <vector>

class TClientDataSet;
struct TDeviceInfo;

namespace viewer {

struct TProgramSettings;

// What the scan learnt of one plug-in.
struct TPluginDescription {
  QString Path;          // the library's full path
  TPlgInfo Info{};       // as _GetPlgInfo filled it
  TPluginMenuPath Menu;  // Info.MenuPath taken apart
  QByteArray ButtonBitmap; // for HasButton: the BMP file of its picture; empty when there is none
};

// The entries of a folder named "*." + extension (the case as given), in the byte
// order of their names, so that the menus and the plug-ins' numbers stay the same
// from one start to the next.
QStringList PluginLibraryPaths(const QString &folder, const QString &extension);

// Loads each library of programFolder/folder (folder may be empty) in turn: those that
// load and export _GetPlgInfo are described, in order; the others are passed over.
std::vector<TPluginDescription> ScanPlugins(const QString &programFolder, const QString &folder,
                                            const QString &extension);

// The BMP file held by a TOOLBARBUTTON export: its bytes up to the size its file
// header names. Empty when the export is shorter than the headers, holds no BMP, or
// its header names more bytes than the export holds.
QByteArray ButtonBitmapFile(std::span<const std::uint8_t> exported);

// What a click gives the plug-in.
struct TPluginCallContext {
  std::uint32_t WindowHandle = 0;
  QString ProgramFolder;
  TProgramSettings *Settings = nullptr;      // the live block, not a copy
  const TDeviceInfo *Device = nullptr;       // copied into the data block
  const TClientDataSet *ShownData = nullptr; // the data set the table and chart show
};

enum class TPluginCall {
  NotLoaded,     // the library cannot be loaded (any more)
  NothingCalled, // its Type and ShowForm ask for no call, or the export is missing
  ShowModalForm,
  PlgFunction,
};

// A click on a plug-in's item or button: loads the library, asks for its description
// anew, calls _ShowModalForm (Type 0 or 1 with ShowForm) or _PlgFunction (Type 2)
// and frees the library.
TPluginCall CallPlugin(const QString &path, const TPluginCallContext &context);

} // namespace viewer
