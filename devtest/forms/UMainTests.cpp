// Tests mode: the test panel with its tabs, switched on and off by "Тесты >>".
#include "UMain.h"

namespace devtest {

// The test panel has no tabs yet: tests mode stays off.
void TFMain::BitBtnStartTestModeClick() {}

void TFMain::MenuDeviceTestStartClick() { BitBtnStartTestModeClick(); }

} // namespace devtest
