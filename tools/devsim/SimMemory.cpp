/*
 * Answers used-size and page requests from the images in the device state, and turns a list of
 * requests into a log of how the memory was read. The two handlers meet in SimMemory::selected:
 * UsedSize stores the index, and Page serves whatever image it names, so a used-size request has
 * to come before the pages it is meant for. MemoryReadLog works from the requests alone and
 * touches no device state.
 */
#include "tools/devsim/SimMemory.h"

#include "tools/devsim/DeviceSimulator.h"

#include <algorithm>

namespace {
// An index without an image gives null, which the handlers treat as an erased memory: with two
// images and selector 5, the used size is 0 and each page is all FF.
const SimMemoryImage *SelectedImage(const SimDeviceState &state) {
  const SimMemory &memory = state.memory;
  if (memory.selected < 0 || std::size_t(memory.selected) >= memory.images.size()) return nullptr;
  return &memory.images[std::size_t(memory.selected)];
}

std::optional<SimAnswer> UsedSize(const SimRequest &request, SimDeviceState &state) {
  const std::vector<std::uint8_t> data = request.data();
  if (data.empty()) return SimDeviceError(request, SimMalformedRequest);
  // The choice is stored before it is checked, so a selector without an image stays in force for
  // the following pages. Other kinds need the byte too, but its value is ignored.
  state.memory.selected = state.kind == 2 ? data[0] : 0;
  const SimMemoryImage *image = SelectedImage(state);
  const std::int32_t used = image ? image->used : 0;
  SimAnswer answer{request.command(), {}};
  // Low byte first: a used size of 1000 (0x3E8) goes out as E8 03 00 00.
  for (int k = 0; k < 4; ++k) answer.data.push_back(std::uint8_t(std::uint32_t(used) >> (8 * k)));
  return answer;
}

std::optional<SimAnswer> Page(const SimRequest &request, SimDeviceState &state) {
  const std::vector<std::uint8_t> data = request.data();
  if (data.size() < 2) return SimDeviceError(request, SimMalformedRequest);
  const int page = data[0] | (data[1] << 8);
  if (page == SimClosingPage) return SimAnswer{request.command(), {}};
  if (page > SimClosingPage) return SimDeviceError(request, SimMalformedRequest);

  SimAnswer answer{request.command(), {data[0], data[1]}};
  // Only the added bytes become FF, so the page number stays in front and whatever the image
  // doesn't cover reads as erased.
  answer.data.resize(2 + SimMemoryPageSize, 0xFF);
  if (const SimMemoryImage *image = SelectedImage(state)) {
    // Page 2 starts at byte 528. The loop also checks the image's own size, since the vector may
    // be shorter than the full memory.
    const std::size_t from = std::size_t(page) * SimMemoryPageSize;
    for (std::size_t k = 0; k < SimMemoryPageSize && from + k < image->bytes.size(); ++k)
      answer.data[2 + k] = image->bytes[from + k];
  }
  return answer;
}
} // namespace

SimHandlerTable MemoryHandlers() { return {{SimUsedSizeCommand, UsedSize}, {SimPageCommand, Page}}; }

void InstallMemoryHandlers(DeviceSimulator &simulator) {
  for (auto &[command, handler] : MemoryHandlers()) simulator.setHandler(command, handler);
}

bool SimMemoryReadLog::closingSent() const {
  return std::find(pages.begin(), pages.end(), SimClosingPage) != pages.end();
}

bool SimMemoryReadLog::allPagesInOrder() const {
  // The closing page follows the 1024 data pages in the same list, so a longer list is accepted.
  if (pages.size() < std::size_t(SimMemoryPageCount)) return false;
  for (int p = 0; p < SimMemoryPageCount; ++p)
    if (pages[std::size_t(p)] != p) return false;
  return true;
}

SimMemoryReadLog MemoryReadLog(const std::vector<SimRequest> &requests) {
  SimMemoryReadLog log;
  for (const SimRequest &request : requests) {
    const std::vector<std::uint8_t> data = request.data();
    if (request.command() == SimUsedSizeCommand) {
      // No byte equals -1, so a missing selector can't be taken for 0, and both used-size lists
      // keep the same indices.
      log.usedSizeSelectors.push_back(data.empty() ? -1 : data[0]);
      log.usedSizeNumbers.push_back(request.number());
    } else if (request.command() == SimPageCommand && data.size() >= 2) {
      log.pages.push_back(data[0] | (data[1] << 8));
      log.pageNumberFields.insert(request.number());
    }
  }
  return log;
}
