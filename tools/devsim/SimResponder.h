#pragma once
// What a device sends back for one request under a reply plan: the handler's answer
// (or a device error, or nothing) as a wire frame, with the plan's bytes ahead of it,
// its checksum spoilt or the frame cut short as the plan says. Shared by the
// simulator on a pty and the in-memory device.

#include "tools/devsim/SimDevice.h"
#include "tools/devsim/SimReply.h"

#include <chrono>
#include <cstdint>
#include <vector>

struct SimReplyPiece {
  std::vector<std::uint8_t> bytes;
  std::chrono::nanoseconds gap{0}; // after the end of the piece before (the first piece: 0)
};

// The pieces in the order they go out; empty when the device stays silent. A request
// cut short or with a wrong checksum gets no answer. Handlers may change the state.
std::vector<SimReplyPiece> ReplyPieces(const SimReply &plan, const SimRequest &request, SimDeviceState &state,
                                       const SimHandlerTable &handlers);
