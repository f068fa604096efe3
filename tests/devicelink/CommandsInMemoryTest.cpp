// The device commands the programs build their own on: a command of any code with
// its data, and the block read, on a port in memory.
#include "devicelink/core/Commands.h"
#include "devicelink/core/Link.h"
#include "devicelink/core/LinkSession.h"
#include "tests/support/SimulatedPorts.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace {
// Sends a command with a code and data of the caller's own, and reads whole memory blocks, through
// a port in memory. Both ends are compared: the request bytes the simulated device received and
// what the caller got back. SetUp opens the line and puts the port into the shared Link() before a
// command runs, and TearDown takes it out again. The simulated state and the device record passed
// to the commands carry the same number, 0x012345.
class CommandsInMemory : public ::testing::Test {
protected:
  void SetUp() override {
    port.OpenLine(3, 115200);
    Link().Port = &port;
    std::strcpy(device.PortName, "COM3");
    device.PortBaud = 115200;
    device.DeviceNumber = 0x012345;
  }
  void TearDown() override { Link().Port = nullptr; }

  SimulatedPorts ports;
  InMemoryDevice &sim = ports.add(3, [] {
    SimDeviceState state;
    state.number = 0x012345;
    state.relayCode = 1234;
    return state;
  }());
  SimulatedPort port{ports};
  TDeviceInfo device{};
};

TEST_F(CommandsInMemory, AProgramsCommandGoesOutWithTheDevicesNumberAndItsData) {
  sim.setEcho(0x16, {});
  const std::uint8_t data[8] = {0x78, 0x00, 0x01, 0x00, 0x07, 0x00, 0x00, 0x80};
  ASSERT_EQ(SendToDevice(device, 0x16, data, 8, 500, true), lrOk);
  ASSERT_EQ(sim.requestCount(), 1u);
  // The code comes first, then the number 0x012345 low byte first as 45 23 01, the data length 8
  // as 08 00, and the data.
  EXPECT_EQ(sim.requests()[0].payload,
            (std::vector<std::uint8_t>{0x16, 0x45, 0x23, 0x01, 0x08, 0x00, 0x78, 0x00, 0x01, 0x00, 0x07, 0x00, 0x00, 0x80}));
  EXPECT_EQ(Link().LinkAnswer.Data[0], 0x16);

  sim.queueReply(SimReply::NoAnswer(), 1);
  EXPECT_EQ(SendToDevice(device, 0x16, data, 8, 500, false), lrNoAnswer); // one try
  EXPECT_EQ(sim.requestCount(), 2u);
}

TEST_F(CommandsInMemory, ABlockReadTakesTheBytesAtItsAddress) {
  std::uint8_t block[ParamBlockSize];
  // The fill makes a byte that the read did not write stand out in the comparison below.
  std::fill(std::begin(block), std::end(block), 0xEE);
  ASSERT_EQ(ReadMemoryBlock(device, ParamBlockAddress, ParamBlockSize, block), lrOk);
  EXPECT_EQ(sim.requests()[0].data(), (std::vector<std::uint8_t>{0x00, 0x10, 0x08, 0x01}));
  const auto stored = SimTableBlock(sim.state());
  EXPECT_TRUE(std::equal(std::begin(block), std::end(block), stored.begin()));
  EXPECT_EQ(ReadTableBlock(block).RelayCode, 1234);

  // The working table's address; the simulated device keeps zeros there.
  ASSERT_EQ(ReadMemoryBlock(device, WorkTableAddress, ParamBlockSize, block), lrOk);
  EXPECT_EQ(sim.requests()[1].data(), (std::vector<std::uint8_t>{0x00, 0x02, 0x08, 0x01}));
  EXPECT_TRUE(std::all_of(std::begin(block), std::end(block), [](std::uint8_t b) { return b == 0; }));

  // A failed read leaves the buffer as it was.
  std::fill(std::begin(block), std::end(block), 0xEE);
  sim.queueReply(SimReply::DeviceError(1), 3);
  // The error is queued three times so that repeated tries meet it too. The device's code 1
  // reaches the caller as 3.
  EXPECT_EQ(ReadMemoryBlock(device, ParamBlockAddress, ParamBlockSize, block), 3);
  EXPECT_TRUE(std::all_of(std::begin(block), std::end(block), [](std::uint8_t b) { return b == 0xEE; }));
}
} // namespace
