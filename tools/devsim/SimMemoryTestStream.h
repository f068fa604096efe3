#pragma once
// The memory self-test as a simulated device runs it:
//   0x35 starts it (no data, an empty answer); the device then writes every page from
//        0 to its kind's last one (1023 for a ВСК-4М, 4092 for a ТРМД) with the bytes
//        of SimMemoryTestState::pattern in turn, and reports each write in a frame of
//        its own on the stream: command 0x36, data page (16-bit LE), the byte written
//        and an error flag (1 for the pages in failingPages). A page in errorBitPages
//        is reported by a frame with the error bit (0x76) instead. The stream ends
//        after the last write, or falls silent after stopAfterPage. Requests are
//        answered meanwhile, between the frames.
// A new 0x35 starts the test again from page 0.

#include "tools/devsim/SimDevice.h"

#include <cstdint>

class DeviceSimulator;

constexpr std::uint8_t SimMemoryTestCommand = 0x35;
constexpr std::uint8_t SimMemoryTestFrame = 0x36;

// The last page the device of the kind tests.
int SimMemoryTestLastPage(int kind);

// The payload of the next frame of a running memory test; the test moves on, and the
// stream stops after its last frame.
std::vector<std::uint8_t> NextMemoryTestFrame(SimDeviceState &state);

SimHandlerTable MemoryTestHandlers();
// Registers the handler with a simulator.
void InstallMemoryTestHandlers(DeviceSimulator &simulator);
