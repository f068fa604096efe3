/*
 * Sends the device's calibration commands through one helper with a fixed wait, and hands the
 * link's result code back unchanged. Words travel low byte first in both directions. An answer
 * isn't part of the return value: it stays in the shared link state, so it has to be picked out
 * after lrOk and before another command is sent. The working table takes another path, from a
 * memory read into raw bytes, then a TTableBlock, then the caller's table.
 */
#include "calibration/core/CalibCommands.h"

#include "devicelink/core/Commands.h"
#include "devicelink/core/Link.h"
#include "devicelink/core/LinkSession.h"

namespace calibration {

namespace {
constexpr int CommandWaitMs = 500;

int Send(TDeviceInfo &device, std::uint8_t command, const std::uint8_t *data = nullptr, int count = 0) {
  return SendToDevice(device, command, data, count, CommandWaitMs, true);
}

// The cast to unsigned keeps the bit pattern, so a negative value travels as two's complement: -2
// becomes 0xFFFE and is sent as FE FF.
int SendWord(TDeviceInfo &device, std::uint8_t command, std::int16_t value) {
  const auto v = std::uint16_t(value);
  const std::uint8_t data[2] = {std::uint8_t(v), std::uint8_t(v >> 8)};
  return Send(device, command, data, 2);
}

// Takes word k, counted from 0, out of the last answer: k = 1 joins data bytes 2 and 3, the latter
// as the high byte.
int AnswerWord(int k) { return AnswerDataByte(Link().LinkAnswer, 2 * k) | AnswerDataByte(Link().LinkAnswer, 2 * k + 1) << 8; }
} // namespace

int StartCalibration(TDeviceInfo &device) { return Send(device, 0x14); }

int FinishCalibration(TDeviceInfo &device, bool store) {
  const int result = Send(device, store ? 0x19 : 0x1A);
  // Leaving without storing brings no new code, so the answer is read for a successful store
  // alone.
  if (store && result == lrOk) device.CalibCode = AnswerWord(0);
  return result;
}

int ReadWorkBlock(TDeviceInfo &device, TTableBlock &block) {
  std::uint8_t bytes[ParamBlockSize] = {};
  const int result = ReadMemoryBlock(device, WorkTableAddress, ParamBlockSize, bytes);
  if (result == lrOk) block = ReadTableBlock(bytes);
  return result;
}

int ReadWorkTable(TDeviceInfo &device, TCalibTable &table) {
  TTableBlock block;
  const int result = ReadWorkBlock(device, block);
  if (result == lrOk) UnpackTableBlock(block, table);
  return result;
}

int ReadRecordParams(TDeviceInfo &device, int &save, int &output, int &word3, int &word4) {
  // Cleared before sending, so that the early return on a failure leaves zeros and not the
  // caller's old values.
  save = output = word3 = word4 = 0;
  const int result = Send(device, 0x15);
  if (result != lrOk) return result;
  save = AnswerWord(0);
  output = AnswerWord(1);
  word3 = AnswerWord(2);
  word4 = AnswerWord(3);
  return lrOk;
}

int WriteRecordParams(TDeviceInfo &device, std::uint16_t save, std::uint16_t output, std::uint16_t word3,
                      std::uint16_t word4) {
  const std::uint8_t data[8] = {std::uint8_t(save),  std::uint8_t(save >> 8),  std::uint8_t(output),
                                std::uint8_t(output >> 8), std::uint8_t(word3), std::uint8_t(word3 >> 8),
                                std::uint8_t(word4), std::uint8_t(word4 >> 8)};
  return Send(device, 0x16, data, 8);
}

int AddCalibrationPoint(TDeviceInfo &device, std::int16_t load) { return SendWord(device, 0x17, load); }

int DeleteCalibrationPoint(TDeviceInfo &device, std::int16_t load) { return SendWord(device, 0x18, load); }

int SetRelayLevel(TDeviceInfo &device, std::int16_t code) { return SendWord(device, 0x1B, code); }

} // namespace calibration
