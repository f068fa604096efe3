/*
 * Runs a memory read as one series of requests and answers, all through Send, which shows the
 * error box itself so that its caller only has to end the read. A cancel leaves the page loop yet
 * still sends the closing request, while a failed request returns at once. memoryUsed comes from
 * the first answer and goes back to 0 on the ways out other than Read.
 */
#include "viewer/core/MemoryTransfer.h"

#include "devicelink/core/Link.h"
#include "viewer/core/MemoryImage.h"

namespace viewer {

namespace {
// A result code above 0 is a failure; the transfer takes 0 and below as success.
bool Failed(int result) { return result > 0; }

int Send(TLinkPort *port, TDeviceInfo &device, const TFrameBuffer &request, TFrameBuffer &answer, int ms) {
  const int result = SendRequest(port, request, answer, device, ms, true);
  if (Failed(result)) ShowLinkError(MemoryLinkErrorCaption, result);
  return result;
}

void Call(const std::function<void()> &hook) {
  // Calling an empty std::function would throw.
  if (hook) hook();
}
} // namespace

TMemoryReadEnd ReadMemoryImage(TLinkPort *port, TDeviceInfo &device, int selectedSubDevice,
                               std::span<std::uint8_t> image, std::int32_t &memoryUsed, TFrameBuffer &request,
                               TFrameBuffer &answer, const TMemoryReadHooks &hooks) {
  memoryUsed = 0;
  BuildUsedSizeRequest(request, device.DeviceNumber, UsedSizeSelector(device, selectedSubDevice));
  if (Failed(Send(port, device, request, answer, UsedSizeWaitMs))) return TMemoryReadEnd::LinkFailed;
  // Too short an answer leaves memoryUsed 0; the pages are read all the same, and FinishMemoryRead
  // then drops them.
  UsedSizeFromAnswer(answer, memoryUsed);

  const std::int32_t number = PageRequestNumber(device);
  bool cancelled = false;
  for (int page = 0; page < MemoryPageCount; ++page) {
    BuildPageRequest(request, PageCommand, number, std::uint16_t(page));
    if (Failed(Send(port, device, request, answer, PageWaitMs))) {
      memoryUsed = 0;
      return TMemoryReadEnd::LinkFailed;
    }
    Call(hooks.AfterAnswer);
    CopyPageFromAnswer(answer, page, image);
    if (hooks.Progress) hooks.Progress(page + 1);
    if (hooks.CancelRequested && hooks.CancelRequested()) {
      cancelled = true;
      memoryUsed = 0;
      // Leaves the loop only, because the closing request below must still go out.
      break;
    }
  }

  BuildPageRequest(request, PageCommand, number, std::uint16_t(ClosingPageNumber));
  // The result is held until the cancel hook has been asked, so that a cancel outranks a failed
  // closing request.
  const int closing = Send(port, device, request, answer, PageWaitMs);
  Call(hooks.AfterAnswer);
  // A cancel clicked while the closing request waited discards a read just as well.
  if (!cancelled && hooks.CancelRequested && hooks.CancelRequested()) {
    cancelled = true;
    memoryUsed = 0;
  }
  if (cancelled) return TMemoryReadEnd::Cancelled;
  if (Failed(closing)) {
    memoryUsed = 0;
    return TMemoryReadEnd::LinkFailed;
  }
  return TMemoryReadEnd::Read;
}

} // namespace viewer
