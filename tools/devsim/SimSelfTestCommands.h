#pragma once
// The self-test commands of a ВСК-4М as a simulated device answers them:
//   0x33 indicator: five data bytes, the four digits' segments and the lamps
//        (SimDeviceState::indication).
//   0x34 relay: one data byte, 1 on, 0 off (SimDeviceState::relayOn).
//   0x37 clock: one data byte, 1 runs the device clock, 0 stops it where it stands.
//   0x38 RTC RAM: writes four bytes into the clock chip's RAM and answers four pairs
//        (byte written, error flag); SimDeviceState::rtcRamFaults says which fail.
// A request too short for its data gets device error 1 and changes nothing.

#include "tools/devsim/SimDevice.h"

#include <array>
#include <cstdint>

class DeviceSimulator;

constexpr std::uint8_t SimIndicatorCommand = 0x33;
constexpr std::uint8_t SimRelayCommand = 0x34;
constexpr std::uint8_t SimClockRunCommand = 0x37;
constexpr std::uint8_t SimRtcRamCommand = 0x38;
// The bytes the RTC RAM test writes, in the order of its answer's pairs.
constexpr std::array<std::uint8_t, 4> SimRtcRamPattern{0x55, 0xAA, 0x00, 0xFF};

SimHandlerTable DeviceTestHandlers();
// Registers the four handlers with a simulator.
void InstallDeviceTestHandlers(DeviceSimulator &simulator);
