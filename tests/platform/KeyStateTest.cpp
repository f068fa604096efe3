/*
 * Checks how key codes and key events turn into Qt keys, and how a set of held modifiers compares
 * and grows.
 */
#include "platform/widgets/KeyState.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

TEST(KeyState, LettersAndDigitsAreNamedByTheirPlaceOnTheKeyboard) {
  // Codes follow the physical rows: the digit row runs from 10 for the key 1 to 19 for the key 0.
  // The listed keys that are neither letter nor digit give 0.
  const std::vector<std::pair<std::uint32_t, int>> cases = {
      {32, Qt::Key_O}, {39, Qt::Key_S}, {33, Qt::Key_P}, {10, Qt::Key_1}, {12, Qt::Key_3}, {19, Qt::Key_0},
      {24, Qt::Key_Q}, {46, Qt::Key_L}, {52, Qt::Key_Z}, {58, Qt::Key_M},
      {0, 0},   // no key code
      {9, 0},   // Escape
      {20, 0},  // minus
      {59, 0},  // comma
      {67, 0},  // F1
  };
  for (const auto &[code, key] : cases) EXPECT_EQ(LatinKeyAtKeyCode(code), key) << code;
}

TEST(KeyState, AnEventKeepsItsKeyWhereThePlatformGivesNoKeyCodes) {
  // Offscreen: the key stays what the event says, Latin or not.
  const QKeyEvent latin(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier, 32, 0, 0);
  EXPECT_EQ(VirtualKeyOf(latin), Qt::Key_O);
  // Code 32 gives O in the table above, yet here the event's own key must win.
  const QKeyEvent cyrillic(QEvent::KeyPress, Qt::Key(0x0429) /* Щ */, Qt::ControlModifier, 32, 0, 0);
  EXPECT_EQ(VirtualKeyOf(cyrillic), 0x0429);
}

TEST(KeyState, ShiftStateHoldsItsMembers) {
  TShiftState state{ssShift, ssCtrl};
  EXPECT_TRUE(state.Contains(ssShift));
  EXPECT_TRUE(state.Contains(ssCtrl));
  EXPECT_FALSE(state.Contains(ssAlt));
  state << ssAlt;
  // Members compare equal whatever the order they were added in.
  EXPECT_EQ(state, (TShiftState{ssAlt, ssCtrl, ssShift}));
  for (TModifierKey key : {VK_SHIFT, VK_CONTROL, VK_MENU}) EXPECT_FALSE(KeyIsDown(key)) << "nothing is held in a test run";
}
