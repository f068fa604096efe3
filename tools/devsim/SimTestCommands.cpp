#include "SimTestCommands.h"

#include "DeviceSimulator.h"

namespace {
constexpr std::uint8_t ErrorBit = 0x40;
constexpr std::uint8_t MalformedRequest = 1;

SimAnswer DeviceError(const SimRequest &request, std::uint8_t code) {
  return {std::uint8_t(request.command() | ErrorBit), {code}};
}

std::optional<SimAnswer> TestMode(const SimRequest &request, SimDeviceState &state) {
  if (!state.testMode) return DeviceError(request, SimNotInTestMode);
  return SimAnswer{request.command(), {}};
}

std::optional<SimAnswer> DeviceNumber(const SimRequest &request, SimDeviceState &state) {
  const auto data = request.data();
  if (data.size() < 3) return DeviceError(request, MalformedRequest);
  state.number = data[0] | data[1] << 8 | std::uint32_t(data[2]) << 16;
  return SimAnswer{request.command(), {}};
}

std::optional<SimAnswer> Leds(const SimRequest &request, SimDeviceState &state) {
  const auto data = request.data();
  if (data.empty()) return DeviceError(request, MalformedRequest);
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
