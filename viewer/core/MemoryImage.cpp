/*
 * Builds the requests of a memory read and takes their answers apart, keeping no state of its own.
 * The used-size answer gives the byte count that UsableMemorySize limits to the image, and each
 * page answer goes to its own place in an image that starts out erased.
 */
#include "viewer/core/MemoryImage.h"

#include "devicelink/core/Link.h"

#include <algorithm>
#include <cstring>

namespace viewer {

namespace {
constexpr int AnswerHeaderSize = 6;     // command, number, data length
constexpr int PagePrefix = 2;           // answer data bytes ahead of the page bytes

// The number field carries the number's three low bytes.
std::uint32_t NumberField(std::int32_t number) { return std::uint32_t(number) & 0xFFFFFF; }
} // namespace

std::vector<std::uint8_t> ErasedMemoryImage() { return std::vector<std::uint8_t>(MemoryImageSize, ErasedByte); }

void BuildPageRequest(TFrameBuffer &buffer, std::uint8_t command, std::int32_t number, std::uint16_t value) {
  // Low byte first: page 1023 (0x03FF) goes out as FF 03.
  const std::uint8_t data[2] = {std::uint8_t(value), std::uint8_t(value >> 8)};
  BuildRequest(buffer, command, NumberField(number), data, 2);
}

void BuildUsedSizeRequest(TFrameBuffer &buffer, std::int32_t number, std::uint8_t subDevice) {
  BuildRequest(buffer, UsedSizeCommand, NumberField(number), &subDevice, 1);
}

std::uint8_t UsedSizeSelector(const TDeviceInfo &device, int selectedSubDevice) {
  return device.DeviceKind == 2 ? std::uint8_t(selectedSubDevice) : 0;
}

std::int32_t PageRequestNumber(const TDeviceInfo &device) { return device.DeviceKind == 2 ? 0 : device.DeviceNumber; }

bool UsedSizeFromAnswer(const TFrameBuffer &answer, std::int32_t &used) {
  // Zeroed first, so that a refused answer never leaves an old size behind.
  used = 0;
  if (answer.Length < AnswerHeaderSize + 4 || answer.Length > std::int32_t(sizeof answer.Data)) return false;
  std::memcpy(&used, answer.Data + AnswerHeaderSize, sizeof used);
  return true;
}

bool CopyPageFromAnswer(const TFrameBuffer &answer, int page, std::span<std::uint8_t> image) {
  if (page < 0 || std::size_t(page + 1) * MemoryPageSize > image.size()) return false;
  const int length = std::clamp<std::int32_t>(answer.Length, 0, sizeof answer.Data);
  // A full answer is 6 + 2 + 264 = 272 bytes; one of Length 100 gives 92 page bytes and false, and
  // one of 8 or fewer copies nothing.
  const int present = std::clamp(length - AnswerHeaderSize - PagePrefix, 0, MemoryPageSize);
  std::memcpy(image.data() + std::size_t(page) * MemoryPageSize, answer.Data + AnswerHeaderSize + PagePrefix,
              std::size_t(present));
  return present == MemoryPageSize;
}

int UsableMemorySize(std::int32_t memoryUsed, std::size_t imageSize) {
  // Tested before the cast: a negative size turned unsigned would pass for the whole image.
  if (memoryUsed <= 0) return 0;
  return int(std::min<std::size_t>(std::size_t(memoryUsed), imageSize));
}

} // namespace viewer
