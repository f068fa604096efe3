/*
 * Starts the device's memory test and turns each frame it then streams into a step with its text
 * line. The caller supplies the last page for the device kind and counts the errors for the
 * verdict.
 */
#include "devtest/core/MemoryTestRun.h"

#include "devicelink/core/Link.h"
#include "devicelink/core/LinkSession.h"
#include "devtest/core/TestCommands.h"

namespace devtest {

namespace {
constexpr std::uint8_t MemoryTestCommand = 0x35;
constexpr int HeaderBytes = 6;   // command, number, data length
constexpr int StepDataBytes = 4; // page (2), byte written, error flag
constexpr std::uint8_t LastByte = 0xFF;
} // namespace

int MemoryTestLastPage(int deviceKind) { return deviceKind == 2 ? 4092 : 1023; }

int StartMemoryTest(TDeviceInfo &Device) {
  return SendTestCommand(Device, MemoryTestCommand);
}

std::optional<TMemoryStep> MemoryTestStep(const TFrameBuffer &Payload, int lastPage) {
  // Requires 10 to 2048 bytes before Data is read; a negative Length also fails the first
  // comparison.
  if (Payload.Length < HeaderBytes + StepDataBytes || Payload.Length > int(sizeof Payload.Data))
    return std::nullopt;
  const std::uint8_t *data = Payload.Data + HeaderBytes;
  TMemoryStep step;
  // Low byte first: FF 03 gives 0x03FF, page 1023.
  step.Page = data[0] | data[1] << 8;
  step.Byte = data[2];
  step.Failed = data[3] != 0;
  step.Line = QString::asprintf("страница %4d: запись байта %02Xh - ", step.Page, step.Byte) +
              (step.Failed ? QStringLiteral("Ошибка") : QStringLiteral("OK")); // Latin O, K
  // Both conditions are needed, since the last page may also be reported with other bytes.
  step.Ends = step.Page == lastPage && step.Byte == LastByte;
  return step;
}

QString MemoryVerdict(int errorCount) {
  return errorCount == 0 ? QStringLiteral("Память исправна") : QStringLiteral("Память неисправна");
}

} // namespace devtest
