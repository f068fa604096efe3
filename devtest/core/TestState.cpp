#include "TestState.h"

#include "MessageBox.h"

#include <QString>

namespace devtest {

int TestsModeOn = 0;
int TestState = tsNone;

bool MemoryTestRunning() { return TestState == tsMemory || TestState == tsUnitMemory; }

bool RefuseDuringMemoryTest() {
  if (!MemoryTestRunning()) return false;
  ApplicationMessageBox(QStringLiteral("Дождитесь окончания теста памяти"), QString(), MB_OK);
  return true;
}

} // namespace devtest
