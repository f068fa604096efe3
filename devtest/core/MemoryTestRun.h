#pragma once
// The memory test of both device kinds without a window: the start command (0x35),
// each page the device reports while it tests its memory, the end on the last page
// and the verdict.

#include "devicelink/core/DeviceInfo.h"
#include "devicelink/frame/Frame.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace devtest {

// The last page a device of the kind tests: 1023 for a ВСК-4М, 4092 for a ТРМД.
int MemoryTestLastPage(int deviceKind);

// 0x35: the device starts testing its memory and then streams one frame per step.
// The answer carries nothing; every result other than 0 is a failure.
int StartMemoryTest(TDeviceInfo &Device);

// One step of the test as a frame reports it: data bytes 0-1 the page (little-endian),
// 2 the byte written, 3 the error flag.
struct TMemoryStep {
  int Page = 0;
  std::uint8_t Byte = 0;
  bool Failed = false; // the device reports an error for this write
  QString Line;        // "страница    5: запись байта 55h - OK" or "... - Ошибка"
  bool Ends = false;   // the last page written with 0xFF: the test is over
};

// The step of a memory-test frame's payload; nothing for a payload too short to hold
// the four data bytes.
std::optional<TMemoryStep> MemoryTestStep(const TFrameBuffer &Payload, int lastPage);

// The verdict once the last page is reached.
QString MemoryVerdict(int errorCount);

} // namespace devtest
