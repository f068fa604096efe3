#pragma once
// What the simulated device is and how it answers: its state, the requests it has
// decoded, and one handler per command code that turns a request into an answer.

#include "devicelink/frame/Signature.h"
#include "platform/core/DateTime.h"
#include "tools/devsim/SimMemoryImage.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <initializer_list>
#include <span>
#include <vector>

struct SimSubDevice {
  std::uint32_t number = 0;   // 24-bit
  std::uint8_t status = 0;    // bit 7 set: not the last one recorded
};

// One entry of the calibration table: converter code, slope K (converter codes per
// tenth of a kilonewton, scaled by 16384; 0 or below: no segment), offset B (tenths).
struct SimTableEntry {
  std::int16_t code = 0;
  std::int32_t k = 0;
  std::int16_t b = 0;
};

// A table of 0.1 kN per 10 converter codes from code 100 on, up to 20.0 kN at 2100.
std::array<SimTableEntry, 11> DefaultSimTable();

// Calibration mode (SimCalibration.h): the run in progress and the working table it
// builds, which a store makes the stored one.
struct SimCalibrationState {
  bool on = false;                        // 0x14 .. 0x19 or 0x1A
  std::int16_t reading = 1000;            // the converter code the device measures now
  std::array<SimTableEntry, 11> table{};  // the working table
  std::array<std::int16_t, 11> loads{};   // each point's load, tenths
  std::uint16_t lastIndex = 0;
  std::uint16_t relayCode = 0;
  std::uint16_t saveInterval = 0;
  std::uint16_t outputInterval = 0;
  std::uint16_t word3 = 0, word4 = 0;     // the two further words of 0x15 and 0x16
  std::uint64_t framesSent = 0;
  // The device sends a calibration-mode frame of its own every output interval (1 s
  // when it is 0) from 0x14 until it leaves calibration mode. Tests that hand over each
  // frame themselves leave it off; the devsim tool switches it on.
  bool sendsFrames = false;
};

// A memory self-test (0x35, SimMemoryTestStream.h): the device writes each page from
// 0 to its kind's last one with the bytes of the pattern in turn and reports every
// write in a frame of its own (0x36), one every `every`.
struct SimMemoryTestState {
  std::chrono::milliseconds every{5};
  std::vector<std::uint8_t> pattern{0xFF}; // the last byte is what each page keeps
  std::set<int> failingPages;              // writes the device reports as failed
  std::set<int> errorBitPages;             // reported by a frame with the error bit instead
  std::optional<int> stopAfterPage;        // the device falls silent after this page
  bool running = false;
  int page = 0;                            // the next write: page and pattern index
  std::size_t step = 0;
  std::uint64_t framesSent = 0;
};

struct SimDeviceState;

// Sixteen converter samples of 1000 (about 4.9 mA).
constexpr std::array<std::uint16_t, 16> SimDefaultSamples() {
  std::array<std::uint16_t, 16> samples{};
  for (std::uint16_t &sample : samples) sample = 1000;
  return samples;
}

// A stream of its own beside the single one below, for frames that run side by side
// (a ВСК-4М's converter and thermometer frames, say): one every `every` (0: stopped),
// each made from the state as it goes out.
struct SimOwnStream {
  std::chrono::milliseconds every{0};
  std::function<std::vector<std::uint8_t>(SimDeviceState &)> frame;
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

  // The device clock runs with the host's local clock, this far ahead (0x01, 0x02);
  // while it is stopped (0x37) it stands at clockStoppedAt (linear milliseconds).
  std::int64_t clockOffsetMs = 0;
  std::optional<std::int64_t> clockStoppedAt;

  // The stored calibration table block at 0x1000 (0x3F).
  std::array<SimTableEntry, 11> table = DefaultSimTable();
  std::uint16_t lastIndex = 2;        // entries 0 .. lastIndex are valid
  std::uint16_t relayCode = 1600;     // blocking-relay level, a converter code
  std::uint16_t saveInterval = 60;    // seconds between values kept in memory
  std::uint16_t outputInterval = 1;   // seconds between live readings
  SimCalibrationState calibration;    // calibration mode (SimCalibration.h)

  // Live readings (0x04 on, 0x03 off): frames of command 0x0A at the output interval.
  bool liveOn = false;
  std::int16_t load = 0;              // tenths of a kilonewton in the next reading
  std::int16_t loadStep = 0;          // added after each reading: a slow ramp
  std::chrono::milliseconds liveEvery{0};  // overrides the output interval when not 0
  std::uint8_t liveCommand = 0x0A;    // command byte of the readings (0x8A: alarm, 0x4A: error ...)
  // Each reading in two pieces with this pause between them (0: whole).
  std::chrono::milliseconds liveSplitGap{0};
  int liveBadChecksumEvery = 0;       // every n-th reading with a wrong checksum (0: none)
  std::uint64_t liveSent = 0;         // readings sent so far

  // A stream of frames the device sends on its own, whatever it is asked meanwhile (as
  // in calibration mode or during the device tests): one every streamEvery (0: none),
  // each a whole frame between the answers. A handler may switch it on or off.
  std::chrono::milliseconds streamEvery{0};
  std::vector<std::uint8_t> streamPayload;  // framed as is; empty: a live reading as above
  // Makes each frame's payload as it goes out, from the state then (calibration mode's
  // frames at the present reading, say); when set it takes the place of streamPayload.
  std::function<std::vector<std::uint8_t>(SimDeviceState &)> streamFrame;
  std::uint64_t streamSent = 0;             // stream frames sent so far
  // Further streams, by a key of their owner's choosing (the command of their frames),
  // each at its own period; a handler adds, changes or removes one. A new period
  // starts its stream anew: the next frame one period later.
  std::map<std::uint8_t, SimOwnStream> ownStreams;

  // The test program's commands (SimTestCommands.h).
  bool testMode = false;              // a ВСК-4М switched into test mode on its keys
  std::uint8_t ledBits = 0;           // the LEDs of a ТРМД: bit 0 red, bit 1 green

  // A ВСК-4М's self-tests (SimSelfTestCommands.h).
  std::array<std::uint8_t, 5> indication{}; // the four digits' segments and the lamps
  bool relayOn = false;
  std::array<bool, 4> rtcRamFaults{};        // RTC RAM pairs reported as failed
  // The converter and thermometer tests (SimAdcStreams.h): what the next frames carry,
  // and how long one second of their intervals lasts (tests shorten it).
  std::array<std::uint16_t, 16> converterSamples = SimDefaultSamples();
  std::uint16_t thermometerRaw = 650;        // 25.0 °C: raw × 0.1 − 40
  std::chrono::milliseconds testSecond{1000};
  SimMemoryTestState memoryTest;
};

// The device clock now.
TDateTime SimDeviceClock(const SimDeviceState &state);
void SetSimDeviceClock(SimDeviceState &state, TDateTime value);
// Starts the device clock from where it stands, or stops it there.
void SetSimClockRunning(SimDeviceState &state, bool running);

// The 264-byte table block as the device keeps it in memory.
constexpr std::uint16_t SimTableAddress = 0x1000;
constexpr std::size_t SimTableBlockSize = 264;
std::array<std::uint8_t, SimTableBlockSize> SimTableBlock(const SimDeviceState &state);

// How often live readings go out, and the next one (its payload; the load moves on).
std::chrono::milliseconds LiveReadingPeriod(const SimDeviceState &state);
std::vector<std::uint8_t> NextLiveReading(SimDeviceState &state);
// The wire pieces of the next reading: its frame, whole or in two halves as the
// state asks, its checksum spoilt when this is the n-th one.
std::vector<std::vector<std::uint8_t>> NextLiveReadingPieces(SimDeviceState &state);

// The wire pieces of the next frame of the stream.
std::vector<std::vector<std::uint8_t>> NextStreamPieces(SimDeviceState &state);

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

// A 16-bit value as the device sends it: low byte first.
void SimPutU16(std::vector<std::uint8_t> &out, unsigned value);
// The clock as the device sends it: year (two digits), month, day, hour, minute and
// second, each a BCD byte.
std::array<std::uint8_t, 6> SimClockBcd(TDateTime value);

// A device error: the request's command with the error bit set, and the error's code.
constexpr std::uint8_t SimErrorBit = 0x40;
constexpr std::uint8_t SimMalformedRequest = 1; // the code for a request the device cannot take
SimAnswer SimDeviceError(const SimRequest &request, std::uint8_t code = SimMalformedRequest);

// The answer to a memory read (0x3F: address and length, 16 bits each) from the given
// blocks of memory, zeros elsewhere; a later block covers an earlier one. A malformed
// request or one too long for an answer frame gets device error 1.
struct SimMemoryBlock {
  std::uint16_t address;
  std::span<const std::uint8_t> bytes;
};
SimAnswer SimMemoryReadAnswer(const SimRequest &request, std::initializer_list<SimMemoryBlock> blocks);

// No answer (std::nullopt) means the device stays silent.
using SimHandler = std::function<std::optional<SimAnswer>(const SimRequest &, SimDeviceState &)>;
using SimHandlerTable = std::map<std::uint8_t, SimHandler>;

// The commands every simulated device answers: 0x00 identify; 0x21 sub-devices (kind 2);
// 0x01 and 0x02 clock read and set; 0x03 and 0x04 live readings off and on; 0x3F
// memory read (the table block at 0x1000, zeros elsewhere). A malformed 0x02 or 0x3F
// gets device error 1.
SimHandlerTable StandardHandlers();

// An answer with the request's command and fixed data, whatever the request carried.
SimHandler EchoHandler(std::vector<std::uint8_t> data);

// The answer payload: command, the device number (24-bit LE), data length (16-bit LE), data.
std::vector<std::uint8_t> AnswerPayload(const SimAnswer &answer, std::uint32_t number);

// The wire frame of a payload, as the programs' codec builds it.
std::vector<std::uint8_t> WireFrame(const std::vector<std::uint8_t> &payload);
// A wire frame with its checksum byte one off; the new byte is chosen so that it
// needs no escape.
std::vector<std::uint8_t> WithWrongChecksum(std::vector<std::uint8_t> frame);

// A live reading (command 0x0A) such as a ВСК-4М sends on its own: BCD date and time,
// load in tenths of a kilonewton.
std::vector<std::uint8_t> LiveReadingPayload(std::uint32_t number, const std::array<std::uint8_t, 6> &bcdTime,
                                             std::int16_t load, std::uint8_t command = 0x0A);
