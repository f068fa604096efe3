/*
 * Turns one request and its reply plan into timed pieces in three steps: choose an answer, build
 * and perhaps spoil its frame, then split it, where a handler run in the first step may change the
 * state that the second reads.
 */
#include "tools/devsim/SimResponder.h"

#include <algorithm>

std::vector<SimReplyPiece> ReplyPieces(const SimReply &plan, const SimRequest &request, SimDeviceState &state,
                                       const SimHandlerTable &handlers) {
  std::optional<SimAnswer> answer;
  if (request.hasHeader() && request.checksumOk) {
    if (plan.mode == SimAnswerMode::DeviceError) {
      answer = SimAnswer{std::uint8_t(request.command() | 0x40), {plan.errorCode}};
    } else if (plan.mode != SimAnswerMode::None) {
      const auto handler = handlers.find(request.command());
      if (handler != handlers.end() && handler->second) answer = handler->second(request, state);
    }
  }
  std::vector<std::uint8_t> frame;
  // Lost drops the answer only after the handler has run, so its state changes stand.
  if (answer && plan.mode != SimAnswerMode::Lost) frame = WireFrame(AnswerPayload(*answer, state.number));
  if (plan.mode == SimAnswerMode::WrongChecksum) frame = WithWrongChecksum(std::move(frame));

  std::vector<SimReplyPiece> pieces;
  auto push = [&](std::vector<std::uint8_t> bytes, std::chrono::nanoseconds gap) {
    if (bytes.empty()) return;
    pieces.push_back({std::move(bytes), pieces.empty() ? std::chrono::nanoseconds(0) : gap});
  };
  push(plan.before, std::chrono::nanoseconds(0));
  if (plan.mode == SimAnswerMode::Stall && !frame.empty()) {
    // A negative stallAfter cuts in the middle, 11 bytes into 5 and 6; a value beyond the frame's
    // size sends it whole.
    const std::size_t cut =
        plan.stallAfter < 0 ? frame.size() / 2 : std::min(frame.size(), std::size_t(plan.stallAfter));
    std::vector<std::uint8_t> rest(frame.begin() + long(cut), frame.end());
    frame.resize(cut);
    push(std::move(frame), plan.gapAfterBefore);
    if (plan.resumeAfter) push(std::move(rest), *plan.resumeAfter);
  } else {
    push(std::move(frame), plan.gapAfterBefore);
  }
  return pieces;
}
