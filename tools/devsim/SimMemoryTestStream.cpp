/*
 * Runs the memory self-test as a stream of frames. The start request resets the progress in
 * SimDeviceState::memoryTest and installs NextMemoryTestFrame with its interval; each call then
 * reports one write and moves on, until it sets the interval to zero.
 */
#include "tools/devsim/SimMemoryTestStream.h"

#include "tools/devsim/DeviceSimulator.h"

namespace {
std::optional<SimAnswer> StartMemoryTest(const SimRequest &request, SimDeviceState &state) {
  SimMemoryTestState &test = state.memoryTest;
  test.running = true;
  test.page = 0;
  test.step = 0;
  state.streamFrame = NextMemoryTestFrame;
  // Zero is the value that stops the stream, so a running test gets at least 1 ms.
  state.streamEvery = std::max(test.every, std::chrono::milliseconds(1));
  return SimAnswer{request.command(), {}};
}
} // namespace

int SimMemoryTestLastPage(int kind) { return kind == 2 ? 4092 : 1023; }

std::vector<std::uint8_t> NextMemoryTestFrame(SimDeviceState &state) {
  SimMemoryTestState &test = state.memoryTest;
  // An empty pattern counts as one write of FF per page.
  const std::size_t steps = std::max<std::size_t>(test.pattern.size(), 1);
  const std::uint8_t written = test.pattern.empty() ? 0xFF : test.pattern[test.step];
  const int page = test.page;
  SimAnswer frame{SimMemoryTestFrame,
                  {std::uint8_t(page & 0xFF), std::uint8_t(page >> 8), written,
                   std::uint8_t(test.failingPages.count(page) != 0 ? 1 : 0)}};
  if (test.errorBitPages.count(page) != 0) frame.command |= SimErrorBit;
  ++test.framesSent;

  // With pattern 00, FF the order is page 0 twice, then page 1 twice.
  if (++test.step == steps) {
    test.step = 0;
    ++test.page;
  }
  const bool lastWritten = test.page > SimMemoryTestLastPage(state.kind);
  // The page has already moved on, so a stop after page 10 still reports all writes of page 10.
  const bool fallsSilent = test.stopAfterPage && test.page > *test.stopAfterPage;
  if (lastWritten || fallsSilent) {
    test.running = false;
    state.streamEvery = std::chrono::milliseconds(0);
  }
  return AnswerPayload(frame, state.number);
}

SimHandlerTable MemoryTestHandlers() { return {{SimMemoryTestCommand, StartMemoryTest}}; }

void InstallMemoryTestHandlers(DeviceSimulator &simulator) {
  for (const auto &[command, handler] : MemoryTestHandlers()) simulator.setHandler(command, handler);
}
