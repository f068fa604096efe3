/*
 * Answers four self-test commands by updating or reading the simulated device's state, with
 * DeviceTestHandlers pairing each command byte with its function and InstallDeviceTestHandlers
 * passing the pairs to a simulator.
 */
#include "tools/devsim/SimSelfTestCommands.h"

#include "tools/devsim/DeviceSimulator.h"

#include <algorithm>

namespace {
std::optional<SimAnswer> Indicator(const SimRequest &request, SimDeviceState &state) {
  const auto data = request.data();
  // The check must come before the copy, which reads state.indication.size() bytes; further data
  // bytes are ignored.
  if (data.size() < state.indication.size()) return SimDeviceError(request);
  std::copy_n(data.begin(), state.indication.size(), state.indication.begin());
  return SimAnswer{request.command(), {}};
}

std::optional<SimAnswer> Relay(const SimRequest &request, SimDeviceState &state) {
  const auto data = request.data();
  if (data.empty()) return SimDeviceError(request);
  // Any nonzero byte counts as on, not just 1.
  state.relayOn = data[0] != 0;
  return SimAnswer{request.command(), {}};
}

std::optional<SimAnswer> ClockRun(const SimRequest &request, SimDeviceState &state) {
  const auto data = request.data();
  if (data.empty()) return SimDeviceError(request);
  SetSimClockRunning(state, data[0] != 0);
  return SimAnswer{request.command(), {}};
}

std::optional<SimAnswer> RtcRam(const SimRequest &request, SimDeviceState &state) {
  SimAnswer answer{request.command(), {}};
  for (std::size_t k = 0; k < SimRtcRamPattern.size(); ++k) {
    answer.data.push_back(SimRtcRamPattern[k]);
    // rtcRamFaults is indexed like the pattern: with only fault 1 set the answer is 55 00 AA 01 00
    // 00 FF 00.
    answer.data.push_back(state.rtcRamFaults[k] ? 1 : 0);
  }
  return answer;
}
} // namespace

SimHandlerTable DeviceTestHandlers() {
  return {{SimIndicatorCommand, Indicator},
          {SimRelayCommand, Relay},
          {SimClockRunCommand, ClockRun},
          {SimRtcRamCommand, RtcRam}};
}

void InstallDeviceTestHandlers(DeviceSimulator &simulator) {
  for (const auto &[command, handler] : DeviceTestHandlers()) simulator.setHandler(command, handler);
}
