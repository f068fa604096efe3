/*
 * Answers the two test commands by changing entries in the state's ownStreams, keyed by the
 * command byte of the frames they carry. An entry holds a period and a frame function, which reads
 * the samples or the raw reading when it is called, so a state change shows in later frames
 * without a new request.
 */
#include "tools/devsim/SimAdcStreams.h"

#include "tools/devsim/DeviceSimulator.h"

namespace {
// Low byte first: 1000 (0x03E8) goes out as E8 03.
void PutWord(std::vector<std::uint8_t> &data, std::uint16_t value) {
  data.push_back(std::uint8_t(value & 0xFF));
  data.push_back(std::uint8_t(value >> 8));
}

// Starts, re-times or stops the stream of frameCommand by the request's interval byte.
SimHandler StreamSwitch(std::uint8_t frameCommand, std::vector<std::uint8_t> (*frame)(SimDeviceState &)) {
  return [frameCommand, frame](const SimRequest &request, SimDeviceState &state) -> std::optional<SimAnswer> {
    const auto data = request.data();
    if (data.empty()) return SimDeviceError(request);
    // A repeated request replaces the entry: interval 5 with a testSecond of 1000 ms gives a
    // period of 5000 ms.
    if (data[0] == 0) state.ownStreams.erase(frameCommand);
    else state.ownStreams[frameCommand] = {data[0] * state.testSecond, frame};
    return SimAnswer{request.command(), {}};
  };
}
} // namespace

std::vector<std::uint8_t> SimConverterFrame(SimDeviceState &state) {
  SimAnswer frame{SimConverterFrameCommand, {}};
  for (std::uint16_t sample : state.converterSamples) PutWord(frame.data, sample);
  return AnswerPayload(frame, state.number);
}

std::vector<std::uint8_t> SimThermometerFrame(SimDeviceState &state) {
  SimAnswer frame{SimThermometerFrameCommand, {}};
  PutWord(frame.data, state.thermometerRaw);
  return AnswerPayload(frame, state.number);
}

SimHandlerTable AdcTestHandlers() {
  return {{SimConverterCommand, StreamSwitch(SimConverterFrameCommand, SimConverterFrame)},
          {SimThermometerCommand, StreamSwitch(SimThermometerFrameCommand, SimThermometerFrame)}};
}

void InstallAdcTestHandlers(DeviceSimulator &simulator) {
  for (const auto &[command, handler] : AdcTestHandlers()) simulator.setHandler(command, handler);
}
