#pragma once
// What the simulated device is and how it answers: its state, the requests it has
// decoded, and one handler per command code that turns a request into an answer.

#include "Signature.h"
#include "SimMemoryImage.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct SimSubDevice {
  std::uint32_t number = 0;   // 24-bit
  std::uint8_t status = 0;    // bit 7 set: not the last one recorded
};

// The device as the programs see it. Handlers read and change it on the simulator's
// thread; tests change it through DeviceSimulator::updateState.
struct SimDeviceState {
  int kind = 1;                          // 1 ВСК-4М, 2 ТРМД; signed byte on the wire
  std::uint32_t number = 1;              // 24-bit; the number field of every answer
  std::array<std::uint8_t, 4> signature = DeviceSignature;
  std::uint16_t calibCode = 0;           // identify answer; the programs use it for kind 1
  std::string versionText = "ver 1.0";  // identify answer's free text, as bytes
  std::vector<SimSubDevice> subDevices;  // command 0x21 (kind 2)
  SimMemory memory;                      // commands 0x1E, 0x1F (SimMemory.h)
};

// A request frame as the device decoded it.
struct SimRequest {
  std::vector<std::uint8_t> payload;  // without the checksum byte
  bool checksumOk = false;
  bool flushedBefore = false;         // the program flushed the port since the last request
  std::size_t wireBytes = 0;          // from the opening to the closing C0, both included
  std::chrono::steady_clock::time_point firstByteAt;
  std::chrono::steady_clock::time_point completedAt;

  bool hasHeader() const { return payload.size() >= 6; }
  std::uint8_t command() const { return payload.empty() ? 0 : payload[0]; }
  std::uint32_t number() const;       // header bytes 1..3, little-endian
  std::uint16_t dataLength() const;   // header bytes 4..5, as the sender filled them
  std::vector<std::uint8_t> data() const; // payload bytes from 6 on
};

struct SimAnswer {
  std::uint8_t command = 0;           // carries the request's command bits
  std::vector<std::uint8_t> data;
};

// No answer (std::nullopt) means the device stays silent.
using SimHandler = std::function<std::optional<SimAnswer>(const SimRequest &, SimDeviceState &)>;
using SimHandlerTable = std::map<std::uint8_t, SimHandler>;

// The commands every simulated device answers: 0x00 identify; 0x21 sub-devices (kind 2).
SimHandlerTable StandardHandlers();

// An answer with the request's command and fixed data, whatever the request carried.
SimHandler EchoHandler(std::vector<std::uint8_t> data);

// The answer payload: command, the device number (24-bit LE), data length (16-bit LE), data.
std::vector<std::uint8_t> AnswerPayload(const SimAnswer &answer, std::uint32_t number);

// The wire frame of a payload, as the programs' codec builds it.
std::vector<std::uint8_t> WireFrame(const std::vector<std::uint8_t> &payload);

// A live reading (command 0x0A) such as a ВСК-4М sends on its own: BCD date and time,
// load in tenths of a kilonewton.
std::vector<std::uint8_t> LiveReadingPayload(std::uint32_t number, const std::array<std::uint8_t, 6> &bcdTime,
                                             std::int16_t load);
