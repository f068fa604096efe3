#pragma once
// The memory-reading commands of a simulated device, served from SimDeviceState::memory:
//   0x1E used size: request data byte 0 chooses the attached device of a ТРМД (a
//        ВСК-4М has one memory); answer data bytes 0..3 the int32 used size.
//   0x1F page: request data the page number (16-bit); answer data bytes 0..1 the page
//        number, bytes 2..265 the page. Page 1024 closes the read: an answer without
//        page data. A ТРМД serves the pages of the device the last 0x1E chose.
// A request too short for its data, or a page beyond 1024, gets device error 1.

#include "tools/devsim/SimDevice.h"

#include <cstdint>
#include <set>
#include <vector>

class DeviceSimulator;

constexpr std::uint8_t SimUsedSizeCommand = 0x1E;
constexpr std::uint8_t SimPageCommand = 0x1F;
constexpr int SimClosingPage = SimMemoryPageCount;

SimHandlerTable MemoryHandlers();
// Registers both handlers with a simulator.
void InstallMemoryHandlers(DeviceSimulator &simulator);

// What a memory read looked like from the device's side.
struct SimMemoryReadLog {
  std::vector<int> usedSizeSelectors;          // data byte 0 of each 0x1E, -1 when missing
  std::vector<std::uint32_t> usedSizeNumbers;  // their number fields
  std::vector<int> pages;                      // 0x1F page numbers in order, the closing 1024 included
  std::set<std::uint32_t> pageNumberFields;    // the number fields the 0x1F requests carried

  bool closingSent() const;
  // Every page 0..1023 once, in order.
  bool allPagesInOrder() const;
};

SimMemoryReadLog MemoryReadLog(const std::vector<SimRequest> &requests);
