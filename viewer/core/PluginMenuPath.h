#pragma once
// Where a plug-in's menu item goes: its MenuPath cut into parts, and the way menu
// captions are compared when the menus for those parts are looked up.

#include "viewer/plugin/KalveroPlugin.h"

#include <QString>
#include <array>

namespace viewer {

// The top menu of plug-ins whose path names no menu.
extern const QString PluginsMenuCaption; // "Плагины"

// The most characters a part keeps.
constexpr int MenuPathPartMax = 63;

struct TPluginMenuPath {
  int Count = 1;                  // 1 to 4
  std::array<QString, 4> Parts{}; // Parts[0 .. Count - 1]

  // The top menu that takes the item: part 1, or "Плагины" for a path of one part.
  QString TopMenu() const { return Count == 1 ? PluginsMenuCaption : Parts[0]; }
  // The submenu of the top menu that takes the item: part 2 of a path of three or
  // four parts; empty when the item goes into the top menu itself.
  QString SubMenu() const { return Count >= 3 ? Parts[1] : QString(); }
  QString Caption() const { return Parts[std::size_t(Count - 1)]; }
};

// Splits MenuPath: a "\" ends a part while fewer than three have ended, after that it
// is an ordinary character, so a fourth part keeps the rest. The field is read up to
// its NUL or its end, each part is cut to MenuPathPartMax characters, and the
// Windows-1251 bytes become text.
TPluginMenuPath SplitMenuPath(const char (&menuPath)[sizeof(TPlgInfo::MenuPath)]);

// A menu text as captions are compared: without the shortcut text after a tab and
// without "&" marks ("&&" stands for one "&").
QString BareCaption(const QString &text);

// True when a menu text names the caption, compared as bare captions regardless of case.
bool SameCaption(const QString &menuText, const QString &caption);

} // namespace viewer
