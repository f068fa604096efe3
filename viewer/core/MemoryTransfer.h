#pragma once
// The transfer of a memory read: the used-size request, every page in turn into the
// image, and the closing request that tells the device the read is over. It runs on
// the GUI thread and leaves the windows to the caller's hooks, so that the dialog
// stays a thin shell around it.

#include "devicelink/core/DeviceInfo.h"
#include "devicelink/frame/Frame.h"

#include <cstdint>
#include <functional>
#include <span>

class TLinkPort;

namespace viewer {

enum class TMemoryReadEnd {
  Read,       // every page, and the closing request answered
  Cancelled,  // stopped on request after a page, or cancelled while the closing request ran
  LinkFailed, // a request failed after its tries; its box has been shown
};

// What the transfer asks of its caller; every hook may be left empty.
struct TMemoryReadHooks {
  std::function<void()> AfterAnswer;         // after each page answer and the closing one: serve the windows
  std::function<void(int pagesRead)> Progress;
  std::function<bool()> CancelRequested;     // looked at after each page and after the closing request
};

// The link-error boxes of the read carry this caption.
inline constexpr const char *MemoryLinkErrorCaption = "Ошибка связи";

// Reads the memory of the device, or of the attached device at list position
// selectedSubDevice of a ТРМД, into image (MemoryImageSize bytes, erased by the
// caller), with every request sent with retries through SendRequest in the caller's
// request and answer buffers:
//   0x1E (number field the device's, data byte UsedSizeSelector), 300 ms: memoryUsed;
//   0x1F for pages 0 .. 1023 (number field PageRequestNumber), 500 ms each;
//   0x1F for page 1024 after the last page and after a cancel, never after a failure.
// A failing request shows one link-error box (ShowLinkError) and ends the transfer.
// memoryUsed is 0 after a cancel or a failure, the closing request's included.
TMemoryReadEnd ReadMemoryImage(TLinkPort *port, TDeviceInfo &device, int selectedSubDevice,
                               std::span<std::uint8_t> image, std::int32_t &memoryUsed, TFrameBuffer &request,
                               TFrameBuffer &answer, const TMemoryReadHooks &hooks);

} // namespace viewer
