/*
 * Holds the shortcut rows and passes a key press, with its modifiers and focus state, to the
 * shared lookup.
 */
#include "calibration/core/CalibShortcuts.h"

#include <Qt>

namespace calibration {

// No key appears twice, so row order decides nothing yet; it would with a second row for a key, as
// the first match wins.
const std::array<TShortcutRow, 8> ShortcutTable = {{
    {Qt::Key_F4, ssAlt, TShortcutCommand::FileExit, true},
    {Qt::Key_F2, ssShift, TShortcutCommand::ManagerConnect, false},
    {Qt::Key_F3, ssShift, TShortcutCommand::ManagerInfo, false},
    {Qt::Key_F6, ssShift, TShortcutCommand::ManagerInit, true},
    {Qt::Key_Insert, std::nullopt, TShortcutCommand::ManagerAddPoint, true},
    {Qt::Key_Delete, std::nullopt, TShortcutCommand::ManagerDelPoint, true},
    {Qt::Key_End, std::nullopt, TShortcutCommand::ManagerLimit, true},
    {Qt::Key_F1, ssShift, TShortcutCommand::HelpAbout, false},
}};

const TShortcutRow *FindShortcut(int key, TShiftState held, bool focusInTextField) {
  return FindShortcutRow(ShortcutTable, key, held, focusInTextField);
}

} // namespace calibration
