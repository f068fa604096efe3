#pragma once
// The device's recording memory as the viewer reads it: 1024 pages of 264 bytes,
// fetched one page per request after the used-size request, then a closing request
// one past the last page. Building the requests and taking the answers apart are
// plain functions here; the memory-reading dialog only sends them.

#include "devicelink/core/DeviceInfo.h"
#include "devicelink/frame/Frame.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace viewer {

constexpr int MemoryPageCount = 1024;
constexpr int MemoryPageSize = 264;
constexpr int MemoryImageSize = MemoryPageCount * MemoryPageSize; // 270,336
constexpr int ClosingPageNumber = MemoryPageCount;                // the request after the last page

constexpr std::uint8_t UsedSizeCommand = 0x1E;
constexpr std::uint8_t PageCommand = 0x1F;
constexpr int UsedSizeWaitMs = 300;
constexpr int PageWaitMs = 500;

// Unread memory reads as erased bytes.
constexpr std::uint8_t ErasedByte = 0xFF;

// A whole image, every byte erased.
std::vector<std::uint8_t> ErasedMemoryImage();

// Command, the three low bytes of number, data length 2, value: 8 bytes.
void BuildPageRequest(TFrameBuffer &buffer, std::uint8_t command, std::int32_t number, std::uint16_t value);

// 0x1E: the device's number and one data byte choosing the attached device: 7 bytes.
void BuildUsedSizeRequest(TFrameBuffer &buffer, std::int32_t number, std::uint8_t subDevice);

// The 0x1E request's data byte: 0 for a ВСК-4М, the list position for a ТРМД.
std::uint8_t UsedSizeSelector(const TDeviceInfo &device, int selectedSubDevice);
// The page requests' number field: the device's own for a ВСК-4М, 0 for a ТРМД.
std::int32_t PageRequestNumber(const TDeviceInfo &device);

// The used size from the 0x1E answer's data bytes 0..3; false (and 0) when the answer
// is too short to hold them.
bool UsedSizeFromAnswer(const TFrameBuffer &answer, std::int32_t &used);

// Copies the page bytes of a 0x1F answer (data bytes 2..265) to page `page` of the
// image. An answer shorter than a page copies what it holds and leaves the rest of the
// page as it was; false then, or when the page lies outside the image.
bool CopyPageFromAnswer(const TFrameBuffer &answer, int page, std::span<std::uint8_t> image);

// The part of the image the device reports in use, limited to the image: never
// negative, never past its end.
int UsableMemorySize(std::int32_t memoryUsed, std::size_t imageSize);

} // namespace viewer
