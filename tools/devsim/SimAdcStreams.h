#pragma once
// The converter and thermometer tests of a ВСК-4М as a simulated device runs them:
//   0x39 converter: one data byte, the measuring interval in seconds; from then on a
//        frame 0x0C every interval with sixteen samples (u16 little-endian each,
//        SimDeviceState::converterSamples); 0 stops the frames.
//   0x3A thermometer: one data byte, the interval; a frame 0x0D every interval with
//        the raw reading (u16 little-endian, SimDeviceState::thermometerRaw); 0 stops.
// Both streams run side by side with each other, with any other stream and with the
// answers (SimDeviceState::ownStreams). A second lasts SimDeviceState::testSecond. A
// request without its data byte gets device error 1 and changes nothing.

#include "tools/devsim/SimDevice.h"

#include <cstdint>
#include <vector>

class DeviceSimulator;

constexpr std::uint8_t SimConverterCommand = 0x39;
constexpr std::uint8_t SimThermometerCommand = 0x3A;
constexpr std::uint8_t SimConverterFrameCommand = 0x0C;
constexpr std::uint8_t SimThermometerFrameCommand = 0x0D;

// The payloads of the two frames from the state as it is.
std::vector<std::uint8_t> SimConverterFrame(SimDeviceState &state);
std::vector<std::uint8_t> SimThermometerFrame(SimDeviceState &state);

SimHandlerTable AdcTestHandlers();
// Registers the two handlers with a simulator.
void InstallAdcTestHandlers(DeviceSimulator &simulator);
