/*
 * Tests each modifier's key separately, so several can be set together.
 */
#include "devicelink/forms/ShiftState.h"

TShiftState GetShiftState() {
  TShiftState state;
  if (KeyIsDown(VK_SHIFT)) state << ssShift;
  if (KeyIsDown(VK_CONTROL)) state << ssCtrl;
  if (KeyIsDown(VK_MENU)) state << ssAlt;
  return state;
}
