#pragma once
// The test commands of a ВСК-4М's self-tests that need no stream: the indicator
// (0x33), the relay (0x34), the device clock's run and stop (0x37) and the RTC RAM
// (0x38). Each request is built in TestRequest with the device's number and sent
// with up to three tries; the answer is in TestAnswer. Nothing is shown; the caller
// passes a failure to the link-error box. Every result other than 0 is a failure
// (a device error n comes back as n + 2).

#include "devicelink/core/DeviceInfo.h"
#include "devicelink/frame/Frame.h"

#include <QStringList>
#include <array>
#include <cstdint>

namespace devtest {

extern TFrameBuffer TestRequest, TestAnswer;

// How long each try of a test command waits for its answer.
constexpr int TestCommandWaitMs = 1500;

// Builds a test command with the device's number in TestRequest and sends it with up
// to three tries; the answer is in TestAnswer.
int SendTestCommand(TDeviceInfo &Device, std::uint8_t Command, const std::uint8_t *Data = nullptr, int Count = 0,
                    int WaitMs = TestCommandWaitMs);

// 0x33 with the five bytes: the four digits' segments and the lamps.
int SendIndication(TDeviceInfo &Device, const std::array<std::uint8_t, 5> &Bytes);
// 0x34: the relay on or off.
int SwitchRelay(TDeviceInfo &Device, bool On);
// 0x37: the device clock runs or stops.
int SwitchDeviceClock(TDeviceInfo &Device, bool Run);

// 0x38: the device writes four bytes into its clock chip's RAM and reports each.
struct TRtcRamOutcome {
  QStringList Lines;       // "Запись байта 55h - ОК" or "... - Ошибка", one per pair
  QStringList FailedLines; // those of the pairs the device reports as failed
  QString Verdict;   // "ОЗУ RTC исправно" / "ОЗУ RTC не исправно"
};
int RunRtcRamTest(TDeviceInfo &Device, TRtcRamOutcome &Outcome);
// The outcome of an answer's four pairs (byte written, error flag).
TRtcRamOutcome RtcRamOutcome(const TFrameBuffer &Answer);

} // namespace devtest
