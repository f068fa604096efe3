#pragma once
// Calibration mode of a simulated ВСК-4М, the commands of the calibration program:
//   0x14 start: calibration mode on, a working table of the zero point {819, 0, 0}
//        (LastIndex 0) with the relay code and intervals of the stored table
//   0x15 record parameters: u16 save interval, output interval and two more words
//   0x16 sets the four (the stored table's intervals, and the working table's)
//   0x17 point (i16 load in tenths) at the present converter reading; device error 7
//        when the reading is not above the last point's code
//   0x18 drops the last point (i16 its load)
//   0x19 stores: the working table becomes the stored one; answer the new u16
//        calibration code, which identify reports from then on; calibration mode off.
//        Out of calibration mode (a repeat after a lost answer) it answers the code
//        it has without storing again
//   0x1A calibration mode off without storing
//   0x1B relay code (i16) of the working table
//   0x3F memory read: the working table block at 0x0200, the stored one at 0x1000
// A request too short for its data, a point beyond the tenth and a delete without a
// point or with another load get device error 1.
//
// K and B of a new point are worked out as the program works out its own copy:
// dA = code − previous code, dL = load − previous load, K = dA · 16384 / dL (0 when
// dL is 0), B = load − code · dL / dA, 32-bit integers truncated toward zero.

#include "tools/devsim/SimDevice.h"

#include <array>
#include <cstdint>
#include <vector>

class DeviceSimulator;

constexpr std::uint16_t SimWorkTableAddress = 0x0200;
constexpr std::uint8_t SimPointRefused = 7; // the reading did not rise

// Calibration mode's frames: command 0x0B, the BCD clock in data 0..5, the load in
// data 6..7 (u16 tenths from the working table; FC FC above its last point), the
// converter code in data 8..9.
constexpr std::uint8_t SimCalibrationFrameCommand = 0x0B;

// The new calibration code of a store: the count in the top four bits one up, the
// device number's low twelve bits below (0x24D2 on device 1234 gives 0x34D2).
std::uint16_t NextSimCalibCode(std::uint16_t code, std::uint32_t number);

SimHandlerTable CalibrationHandlers();
// Registers them with a simulator (0x3F replacing the standard memory read).
void InstallCalibrationHandlers(DeviceSimulator &simulator);

// The working table block as the device keeps it in memory.
std::array<std::uint8_t, SimTableBlockSize> SimWorkTableBlock(const SimDeviceState &state);

// The load the device shows for a converter code by its working table: on the first
// segment whose code range holds it, code · 16384 / K + B; 0 at or below the zero
// point or on a segment without a slope; nothing (FC FC) above the last point.
std::optional<std::int16_t> SimCalibratedLoad(const SimDeviceState &state, std::int16_t code);

// The payload of the next calibration-mode frame at the present reading.
std::vector<std::uint8_t> NextCalibrationFrame(SimDeviceState &state);
