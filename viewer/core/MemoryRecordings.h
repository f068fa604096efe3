#pragma once
// What follows a memory transfer: the debug dump of the image, the list of
// recordings in "records.cds" while the user ticks them, the data files of the ticked
// ones, and the refill of the data folder tree. Plain steps with the windows behind
// hooks, so that tests reach them without a dialog.

#include "devicelink/core/DeviceInfo.h"
#include "viewer/core/MemoryTransfer.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <span>

namespace viewer {

// Written into the current directory in debug mode: the whole image as read.
inline constexpr const char *MemoryDumpName = "memory.$$$";

struct TMemoryRecordingsHooks {
  // Shows the list in the file (the selection dialog) and returns SelectedCount; the
  // ticks are back in the file when it returns.
  std::function<std::int32_t(const QString &recordsPath)> SelectRecordings;
  std::function<void()> FillFileTree;
};

enum class TMemoryRecordingsEnd {
  Dropped,      // cancelled, failed or nothing in use: no list, no tree refill
  MemoryEmpty,  // no recording in the used part: "Память прибора пуста"
  NoneSelected, // the list was left with SelectedCount 0
  Written,      // the ticked recordings were written (those that could be)
};

// The number that names the folder and the trailers of a read: the SubNumbers entry
// at the chosen list position (for a ВСК-4М its own number), the device's number when
// the position is outside the four places.
std::int32_t ReadDeviceNumber(const TDeviceInfo &device, int selectedSubDevice);

// After the transfer: nothing more after a cancel; in debug mode the dump (also
// after a failure); nothing more when memoryUsed is 0 or less. Otherwise the list is
// made in programFolder's "records.cds" (its header, then the rows of the parse); an
// empty list shows "Память прибора пуста"; else the user ticks recordings and, when
// SelectedCount is above 0, the ticked rows as read back from the file are written in
// Number order under dataFolder for deviceNumber. Then the list file goes and the tree
// is refilled.
TMemoryRecordingsEnd FinishMemoryRead(TMemoryReadEnd transfer, std::span<const std::uint8_t> image,
                                      std::int32_t memoryUsed, std::int32_t deviceNumber,
                                      const QString &programFolder, const QString &dataFolder,
                                      const TMemoryRecordingsHooks &hooks);

} // namespace viewer
