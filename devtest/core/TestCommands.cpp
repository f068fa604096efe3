/*
 * Sends the short request-and-answer test commands and turns the RTC RAM answer into readable
 * lines. The named commands all go through SendTestCommand, which fills the shared TestRequest and
 * has the link put the reply into the shared TestAnswer. Because both buffers are shared, an
 * answer has to be evaluated before the next test command goes out, as RunRtcRamTest does directly
 * after its send.
 */
#include "devtest/core/TestCommands.h"

#include "devicelink/core/Commands.h"
#include "devicelink/core/Link.h"
#include "devicelink/core/LinkSession.h"

namespace devtest {

TFrameBuffer TestRequest{}, TestAnswer{};

namespace {
constexpr std::uint8_t IndicatorCommand = 0x33;
constexpr std::uint8_t RelayCommand = 0x34;
constexpr std::uint8_t ClockRunCommand = 0x37;
constexpr std::uint8_t RtcRamCommand = 0x38;
constexpr int RtcRamWaitMs = 2500;

// Two upper-case hex digits, as "%02X" gives them.
QString HexByte(std::uint8_t value) { return QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0')); }

int SendSwitch(TDeviceInfo &device, std::uint8_t command, bool on) {
  const std::uint8_t value = on ? 1 : 0;
  return SendTestCommand(device, command, &value, 1);
}
} // namespace

int SendTestCommand(TDeviceInfo &Device, std::uint8_t Command, const std::uint8_t *Data, int Count, int WaitMs) {
  // Only the low 24 bits of the device number go into the request: 0x1234567 would be sent as
  // 0x234567.
  BuildRequest(TestRequest, Command, std::uint32_t(Device.DeviceNumber) & 0xFFFFFF, Data, Count);
  return SendRequest(Link().Port, TestRequest, TestAnswer, Device, WaitMs, true);
}

int SendIndication(TDeviceInfo &Device, const std::array<std::uint8_t, 5> &Bytes) {
  return SendTestCommand(Device, IndicatorCommand, Bytes.data(), int(Bytes.size()));
}

int SwitchRelay(TDeviceInfo &Device, bool On) { return SendSwitch(Device, RelayCommand, On); }

int SwitchDeviceClock(TDeviceInfo &Device, bool Run) { return SendSwitch(Device, ClockRunCommand, Run); }

TRtcRamOutcome RtcRamOutcome(const TFrameBuffer &Answer) {
  TRtcRamOutcome outcome;
  bool failed = false;
  // Pair k takes data bytes 2k and 2k + 1: for k = 2, byte 4 is the value written and byte 5 its
  // flag, where any value but 0 means failure.
  for (int k = 0; k < 4; ++k) {
    const bool pairFailed = AnswerDataByte(Answer, 2 * k + 1) != 0;
    failed = failed || pairFailed;
    const QString line = QStringLiteral("Запись байта %1h").arg(HexByte(AnswerDataByte(Answer, 2 * k))) +
                         (pairFailed ? QStringLiteral(" - Ошибка") : QStringLiteral(" - ОК")); // Cyrillic О, К
    outcome.Lines << line;
    if (pairFailed) outcome.FailedLines << line;
  }
  outcome.Verdict = failed ? QStringLiteral("ОЗУ RTC не исправно") : QStringLiteral("ОЗУ RTC исправно");
  return outcome;
}

int RunRtcRamTest(TDeviceInfo &Device, TRtcRamOutcome &Outcome) {
  const int result = SendTestCommand(Device, RtcRamCommand, nullptr, 0, RtcRamWaitMs);
  // Outcome is replaced only after lrOk, so a failed command leaves the caller's earlier verdict
  // in place.
  if (result == lrOk) Outcome = RtcRamOutcome(TestAnswer);
  return result;
}

} // namespace devtest
