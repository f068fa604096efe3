#pragma once
// The main window's keyboard shortcuts, read by the shared shortcut rule: the first row
// whose key matches and whose modifier is held (others may be held too) is taken; its
// command runs always, or only while its menu item is enabled, and the key is consumed
// either way. Insert, Delete and End, which need no modifier, belong to a text field
// that has the focus: there they edit the text and never add, delete or set anything
// in the device.

#include "platform/core/ShortcutTable.h"

#include <array>

namespace calibration {

enum class TShortcutCommand {
  FileExit,
  ManagerConnect,
  ManagerInfo,
  ManagerInit,
  ManagerAddPoint,
  ManagerDelPoint,
  ManagerLimit,
  HelpAbout,
};

using TShortcutRow = TShortcutRowOf<TShortcutCommand>;

extern const std::array<TShortcutRow, 8> ShortcutTable;

// The row a key takes with the modifiers held, or nullptr.
const TShortcutRow *FindShortcut(int key, TShiftState held, bool focusInTextField);

} // namespace calibration
