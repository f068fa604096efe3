#include "CalibShortcuts.h"

#include <Qt>

namespace calibration {

const std::array<TShortcutRow, 8> ShortcutTable = {{
    {Qt::Key_F4, ssAlt, TShortcutCommand::FileExit, true, false},
    {Qt::Key_F2, ssShift, TShortcutCommand::ManagerConnect, false, false},
    {Qt::Key_F3, ssShift, TShortcutCommand::ManagerInfo, false, false},
    {Qt::Key_F6, ssShift, TShortcutCommand::ManagerInit, true, false},
    {Qt::Key_Insert, std::nullopt, TShortcutCommand::ManagerAddPoint, true, true},
    {Qt::Key_Delete, std::nullopt, TShortcutCommand::ManagerDelPoint, true, true},
    {Qt::Key_End, std::nullopt, TShortcutCommand::ManagerLimit, true, true},
    {Qt::Key_F1, ssShift, TShortcutCommand::HelpAbout, false, false},
}};

const TShortcutRow *FindShortcut(int key, TShiftState held, bool focusInTextField) {
  for (const TShortcutRow &row : ShortcutTable) {
    if (row.Key != key || (row.Modifier && !held.Contains(*row.Modifier))) continue;
    if (row.LeftToTextField && focusInTextField) continue;
    return &row;
  }
  return nullptr;
}

} // namespace calibration
