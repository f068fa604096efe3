/*
 * Holds the state the tests share between handlers, plus a guard that treats both memory states
 * alike and answers false without showing a box when neither is set.
 */
#include "TestState.h"

#include "MessageBox.h"

#include <QString>

namespace devtest {

int TestsModeOn = 0;
int TestState = tsNone;
std::array<std::uint8_t, 5> IndicationBytes{};
std::uint8_t LedBits = 0;
int ClockRunState = 0;
TDateTime PrevClockReading = 0;
TDateTime LastFrameTime = 0;
int MemoryErrorCount = 0;
int MemoryPage = 0;

bool MemoryTestRunning() { return TestState == tsMemory || TestState == tsUnitMemory; }

bool RefuseDuringMemoryTest() {
  if (!MemoryTestRunning()) return false;
  ApplicationMessageBox(QStringLiteral("Дождитесь окончания теста памяти"), QString(), MB_OK);
  return true;
}

} // namespace devtest
