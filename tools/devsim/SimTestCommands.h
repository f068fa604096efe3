#pragma once
// The commands the test program adds, as a simulated device answers them:
//   0x32 test mode: an empty answer while the device is in test mode
//        (SimDeviceState::testMode), device error 1 otherwise.
//   0x3E device number: the new number as data (24-bit); the device takes it, and the
//        answer's header carries it.
//   0x3B LEDs of a ТРМД: one data byte, bit 0 red, bit 1 green (SimDeviceState::ledBits).
// A request too short for its data gets device error 1 and changes nothing.

#include "tools/devsim/SimDevice.h"

#include <cstdint>

class DeviceSimulator;

constexpr std::uint8_t SimTestModeCommand = 0x32;
constexpr std::uint8_t SimLedCommand = 0x3B;
constexpr std::uint8_t SimNumberCommand = 0x3E;
constexpr std::uint8_t SimNotInTestMode = 1; // the device error of 0x32 outside test mode

SimHandlerTable TestCommandHandlers();
// Registers the three handlers with a simulator.
void InstallTestCommandHandlers(DeviceSimulator &simulator);
