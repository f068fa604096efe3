// The main window's shortcut table: which key with which modifiers runs what, and the
// keys a focused text field keeps.
#include "calibration/core/CalibShortcuts.h"

#include <Qt>
#include <gtest/gtest.h>

using namespace calibration;

// Each row pairs a key, the modifiers held and whether a text field has the focus with the command
// expected, or with nullopt when no shortcut may be found. FindShortcut gets the first three, and
// its row is compared by command and by OnlyWhenEnabled. Extra modifiers do not spoil a match: F2
// with Shift and Ctrl still connects, and Delete with Ctrl and Alt still deletes a point.
TEST(CalibShortcuts, KeysWithTheirModifiersNameTheirCommands) {
  const struct {
    int key;
    TShiftState held;
    bool inText;
    std::optional<TShortcutCommand> command;
    // Compared only where a command is expected; the false in the nullopt rows is never read.
    bool onlyWhenEnabled;
  } cases[] = {
      {Qt::Key_F4, {ssAlt}, false, TShortcutCommand::FileExit, true},
      {Qt::Key_F2, {ssShift}, false, TShortcutCommand::ManagerConnect, false},
      {Qt::Key_F2, {ssShift, ssCtrl}, true, TShortcutCommand::ManagerConnect, false},
      {Qt::Key_F3, {ssShift}, false, TShortcutCommand::ManagerInfo, false},
      {Qt::Key_F6, {ssShift}, false, TShortcutCommand::ManagerInit, true},
      {Qt::Key_F1, {ssShift}, true, TShortcutCommand::HelpAbout, false},
      {Qt::Key_Insert, {}, false, TShortcutCommand::ManagerAddPoint, true},
      {Qt::Key_Delete, {ssCtrl, ssAlt}, false, TShortcutCommand::ManagerDelPoint, true},
      {Qt::Key_End, {ssShift}, false, TShortcutCommand::ManagerLimit, true},
      // A text field with the focus keeps these.
      {Qt::Key_Insert, {}, true, std::nullopt, false},
      {Qt::Key_Delete, {}, true, std::nullopt, false},
      {Qt::Key_End, {ssShift}, true, std::nullopt, false},
      // Without their modifier, or another key.
      {Qt::Key_F2, {}, false, std::nullopt, false},
      {Qt::Key_F4, {ssShift}, false, std::nullopt, false},
      {Qt::Key_F1, {}, false, std::nullopt, false},
      {Qt::Key_F5, {ssShift}, false, std::nullopt, false},
      {Qt::Key_Home, {}, false, std::nullopt, false},
  };
  for (const auto &c : cases) {
    const TShortcutRow *row = FindShortcut(c.key, c.held, c.inText);
    // Must be an ASSERT: past this line a found row implies that c.command holds a value, so the
    // dereference below is valid.
    ASSERT_EQ(row != nullptr, c.command.has_value()) << c.key;
    if (!row) continue;
    EXPECT_EQ(row->Command, *c.command) << c.key;
    EXPECT_EQ(row->OnlyWhenEnabled, c.onlyWhenEnabled) << c.key;
  }
}
