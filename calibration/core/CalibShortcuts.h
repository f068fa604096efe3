#pragma once
// The main window's keyboard shortcuts. A key is compared with the rows in order; the
// first row whose key matches and whose modifier is held (others may be held too; a
// row without a modifier takes the key with any) is taken. Its command runs always,
// or only while its menu item is enabled, and the key is consumed either way. Insert,
// Delete and End belong to a text field that has the focus: there they edit the text
// and never add, delete or set anything in the device.

#include "ShiftStateSet.h"

#include <array>
#include <optional>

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

struct TShortcutRow {
  int Key; // Qt::Key
  std::optional<TShiftStateMember> Modifier;
  TShortcutCommand Command;
  bool OnlyWhenEnabled;
  bool LeftToTextField;
};

extern const std::array<TShortcutRow, 8> ShortcutTable;

// The row a key takes with the modifiers held, or nullptr; rows left to a text field
// are passed over while one has the focus.
const TShortcutRow *FindShortcut(int key, TShiftState held, bool focusInTextField);

} // namespace calibration
