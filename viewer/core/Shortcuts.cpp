/*
 * Holds the main window's key table and looks a key up in it through the shared FindShortcutRow.
 * The lookup only returns a row; running its command is left to the caller.
 */
#include "viewer/core/Shortcuts.h"

#include <Qt>

namespace viewer {

// The order matters when several modifiers are held: Shift+Alt+F4 fits both F4 rows and takes
// FileExit, which stands first. Moving ManagerCurrent above it would change that.
const std::array<TShortcutRow, 14> ShortcutTable = {{
    {Qt::Key_O, ssCtrl, TShortcutCommand::FileOpen, true},
    {Qt::Key_S, ssCtrl, TShortcutCommand::FileSaveAs, true},
    {Qt::Key_P, ssCtrl, TShortcutCommand::FilePrint, true},
    {Qt::Key_F4, ssAlt, TShortcutCommand::FileExit, true},
    {Qt::Key_F2, ssShift, TShortcutCommand::ManagerConnect, false},
    {Qt::Key_F3, ssShift, TShortcutCommand::ManagerInfo, false},
    {Qt::Key_F4, ssShift, TShortcutCommand::ManagerCurrent, true},
    {Qt::Key_F5, ssShift, TShortcutCommand::ManagerReadMemory, true},
    {Qt::Key_F6, ssShift, TShortcutCommand::ManagerInit, true},
    {Qt::Key_F7, ssShift, TShortcutCommand::SetupChange, false},
    {Qt::Key_1, ssAlt, TShortcutCommand::WindowPanelFiles, false},
    {Qt::Key_2, ssAlt, TShortcutCommand::WindowIndication, false},
    {Qt::Key_3, ssAlt, TShortcutCommand::WindowTable, false},
    {Qt::Key_F1, ssShift, TShortcutCommand::HelpAbout, false},
}};

const TShortcutRow *FindShortcut(int key, TShiftState held) {
  return FindShortcutRow(ShortcutTable, key, held, false); // every row names its modifier
}

} // namespace viewer
