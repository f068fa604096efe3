#include "devtest/core/DevtestCommands.h"

#include "devicelink/core/Commands.h"
#include "devicelink/core/Link.h"
#include "devicelink/core/LinkCounters.h"
#include "devicelink/core/LinkSession.h"
#include "devicelink/core/Search.h"

namespace devtest {

namespace {
constexpr std::uint8_t IdentifyCommand = 0x00;
constexpr std::uint8_t TestModeCommand = 0x32;
constexpr std::uint8_t LedCommand = 0x3B;
constexpr std::uint8_t NumberCommand = 0x3E;
constexpr int WaitMs = 500;

int Send(TDeviceInfo &device) { return SendRequest(Link().Port, Link().LinkRequest, Link().LinkAnswer, device, WaitMs, true); }

// The number field of an answer's header (payload bytes 1 to 3).
std::int32_t AnswerNumber(const TFrameBuffer &answer) {
  return answer.Data[1] | answer.Data[2] << 8 | answer.Data[3] << 16;
}
} // namespace

int IdentifyDevice(std::uint8_t *Signature, TDeviceInfo &Device) {
  BuildRequest(Link().LinkRequest, IdentifyCommand, 0);
  const int result = Send(Device);
  if (result != lrOk) return result;
  ParseIdentifyAnswer(Link().LinkAnswer, Signature, Device);
  Device.CalibCode = AnswerDataByte(Link().LinkAnswer, 7) | AnswerDataByte(Link().LinkAnswer, 8) << 8;
  return lrOk;
}

int QueryTestMode(TDeviceInfo &Device) {
  BuildRequest(Link().LinkRequest, TestModeCommand, 0);
  return Send(Device);
}

int WriteLedBits(TDeviceInfo &Device, std::uint8_t Bits) { return SendToDevice(Device, LedCommand, &Bits, 1, WaitMs, true); }

int WriteDeviceNumber(int Number, TDeviceInfo &Device) {
  const std::uint8_t data[3] = {std::uint8_t(Number), std::uint8_t(Number >> 8), std::uint8_t(Number >> 16)};
  BuildRequest(Link().LinkRequest, NumberCommand, 0, data, 3);
  const int result = Send(Device);
  if (result == lrOk) {
    Device.DeviceNumber = AnswerNumber(Link().LinkAnswer);
    return result;
  }
  // What is left in the answer buffer may be a spoilt frame or an earlier answer; the
  // device itself says which number it took. Identify carries number 0, so it reaches
  // the device whatever its number is now. A port that has gone answers nothing.
  if (result != lrPortMissing) {
    TDeviceInfo asked = Device;
    std::uint8_t signature[5] = {};
    const int identified = devtest::IdentifyDevice(signature, asked);
    if (identified == lrOk) Device.DeviceNumber = asked.DeviceNumber;
    TakeCounters(Device, asked);
  }
  return result;
}

const TLinkErrorBox TestLinkErrors{{{lrNoAnswer, NoLinkText}, {lrBadChecksum, TransferErrorText}}, true};

} // namespace devtest
