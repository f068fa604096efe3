#include "devtest/core/AdcTestCommands.h"

#include "devicelink/core/Link.h"
#include "devicelink/core/LinkSession.h"
#include "devtest/core/TestCommands.h"

namespace devtest {

namespace {
constexpr std::uint8_t ConverterCommand = 0x39;
constexpr std::uint8_t ThermometerCommand = 0x3A;
constexpr int SampleCount = 16;

int SendInterval(TDeviceInfo &device, std::uint8_t command, int interval) {
  const std::uint8_t value = std::uint8_t(interval);
  return SendTestCommand(device, command, &value, 1);
}

std::uint16_t FrameWord(const TFrameBuffer &payload, int k) {
  return std::uint16_t(AnswerDataByte(payload, k) | AnswerDataByte(payload, k + 1) << 8);
}

// A number of tenths as "0.0" writes it: the locale's decimal separator, no grouping,
// "-" before a negative value.
QString TenthsText(std::int64_t tenths, const QLocale &locale) {
  const std::int64_t size = tenths < 0 ? -tenths : tenths;
  return (tenths < 0 ? QStringLiteral("-") : QString()) + QString::number(size / 10) + locale.decimalPoint() +
         QString::number(size % 10);
}
} // namespace

int SendConverterInterval(TDeviceInfo &Device, int Interval) { return SendInterval(Device, ConverterCommand, Interval); }

int SendThermometerInterval(TDeviceInfo &Device, int Interval) {
  return SendInterval(Device, ThermometerCommand, Interval);
}

TConverterReading ConverterReading(const TFrameBuffer &Payload, const QLocale &Locale) {
  TConverterReading reading;
  std::uint32_t sum = 0;
  for (int k = 0; k < SampleCount; ++k) {
    const std::uint16_t sample = FrameWord(Payload, 2 * k);
    sum += sample;
    reading.Samples += QString::number(sample) + QStringLiteral("  ");
  }
  reading.Mean = int(sum / SampleCount);
  // mean × 4.922 × 0.001 mA rounded to tenths in whole numbers, so that a value that
  // lies half-way (a mean of 25000: 123.05 mA) rounds up as written, not by its binary
  // neighbour.
  const std::int64_t tenths = (std::int64_t(reading.Mean) * 4922 + 50000) / 100000;
  reading.Current = QStringLiteral("I = ") + TenthsText(tenths, Locale) + QStringLiteral(" mA");
  return reading;
}

QString ThermometerText(const TFrameBuffer &Payload, const QLocale &Locale) {
  return TenthsText(std::int64_t(FrameWord(Payload, 0)) - 400, Locale); // raw × 0.1 − 40 in tenths
}

} // namespace devtest
