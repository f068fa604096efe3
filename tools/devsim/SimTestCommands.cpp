/*
 * Answers the test program's commands from the simulated device's state, refusing short requests
 * before any change, and offers the handlers as a table or installed in a simulator.
 */
#include "tools/devsim/SimTestCommands.h"

#include "tools/devsim/DeviceSimulator.h"

namespace {
std::optional<SimAnswer> TestMode(const SimRequest &request, SimDeviceState &state) {
  if (!state.testMode) return SimDeviceError(request, SimNotInTestMode);
  return SimAnswer{request.command(), {}};
}

std::optional<SimAnswer> DeviceNumber(const SimRequest &request, SimDeviceState &state) {
  const auto data = request.data();
  if (data.size() < 3) return SimDeviceError(request, SimMalformedRequest);
  // Low byte first: 01 02 03 becomes 0x030201. ReplyPieces reads state.number after this handler
  // returns, so the answer already carries the new number.
  state.number = data[0] | data[1] << 8 | std::uint32_t(data[2]) << 16;
  return SimAnswer{request.command(), {}};
}

std::optional<SimAnswer> Leds(const SimRequest &request, SimDeviceState &state) {
  const auto data = request.data();
  if (data.empty()) return SimDeviceError(request, SimMalformedRequest);
  state.ledBits = data[0];
  return SimAnswer{request.command(), {}};
}
} // namespace

SimHandlerTable TestCommandHandlers() {
  return {{SimTestModeCommand, TestMode}, {SimLedCommand, Leds}, {SimNumberCommand, DeviceNumber}};
}

void InstallTestCommandHandlers(DeviceSimulator &simulator) {
  for (const auto &[command, handler] : TestCommandHandlers()) simulator.setHandler(command, handler);
}
