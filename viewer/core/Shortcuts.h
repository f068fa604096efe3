#pragma once
// The main window's keyboard shortcuts. A key is compared with the rows in order; the
// first row whose key matches and whose modifier is held (others may be held too)
// is taken. Its command runs always, or only while its menu item is enabled, and the
// key is consumed either way.

#include "platform/core/ShortcutTable.h"

#include <array>

namespace viewer {

enum class TShortcutCommand {
  FileOpen,
  FileSaveAs,
  FilePrint,
  FileExit,
  ManagerConnect,
  ManagerInfo,
  ManagerCurrent,
  ManagerReadMemory,
  ManagerInit,
  SetupChange,
  WindowPanelFiles,
  WindowIndication,
  WindowTable,
  HelpAbout,
};

using TShortcutRow = TShortcutRowOf<TShortcutCommand>;

extern const std::array<TShortcutRow, 14> ShortcutTable;

// The row a key takes with the modifiers held, or nullptr.
const TShortcutRow *FindShortcut(int key, TShiftState held);

} // namespace viewer
