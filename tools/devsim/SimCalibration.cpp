/*
 * Runs a calibration on a working table in state.calibration, apart from the stored table in the
 * state itself. Starting resets the working table to its zero point, adding and deleting points
 * move lastIndex, and storing copies the result over the stored fields; leaving copies nothing.
 * While a run sends frames, it uses the state's single stream, whose frame function converts the
 * present reading by the working table. The handlers do not check that calibration mode is on,
 * except the store, which uses it to recognise a repeat.
 */
#include "tools/devsim/SimCalibration.h"

#include "tools/devsim/DeviceSimulator.h"
#include "tools/devsim/SimBcd.h"

#include <algorithm>
#include <chrono>

namespace {
constexpr std::int16_t ZeroPointCode = 819;
constexpr std::int32_t SlopeScale = 16384;

SimAnswer Done(const SimRequest &request, std::vector<std::uint8_t> data = {}) {
  return {request.command(), std::move(data)};
}

// Data word k of the request, when it carries it.
std::optional<std::uint16_t> Word(const SimRequest &request, std::size_t k) {
  // Word k takes bytes 2k and 2k + 1, so word 3 needs at least 8 data bytes; longer data is
  // accepted.
  const std::vector<std::uint8_t> data = request.data();
  if (data.size() < 2 * k + 2) return std::nullopt;
  return std::uint16_t(data[2 * k] | data[2 * k + 1] << 8);
}

void StartFrames(SimDeviceState &state) {
  if (!state.calibration.sendsFrames) return;
  state.streamFrame = NextCalibrationFrame;
  // The period is fixed here from the working output interval, with 0 raised to 1 s. A later 0x16
  // changes the interval but not the period of a stream already running.
  state.streamEvery = std::chrono::seconds(std::max<int>(1, state.calibration.outputInterval));
}

void StopFrames(SimDeviceState &state) {
  // With sendsFrames off the stream fields are left alone, so a stream set up by other means
  // survives the end of calibration.
  if (!state.calibration.sendsFrames) return;
  state.streamEvery = {};
  state.streamFrame = nullptr;
}

// 0x14
std::optional<SimAnswer> Start(const SimRequest &request, SimDeviceState &state) {
  SimCalibrationState &c = state.calibration;
  c.on = true;
  c.table = {};
  c.loads = {};
  c.table[0] = {ZeroPointCode, 0, 0};
  c.lastIndex = 0;
  c.relayCode = state.relayCode;
  c.saveInterval = state.saveInterval;
  c.outputInterval = state.outputInterval;
  // Comes after the interval is copied, because the stream's period is worked out from the working
  // copy.
  StartFrames(state);
  return Done(request);
}

// 0x15
std::optional<SimAnswer> ReadRecordParams(const SimRequest &request, SimDeviceState &state) {
  std::vector<std::uint8_t> data;
  for (unsigned word : {unsigned(state.saveInterval), unsigned(state.outputInterval),
                        unsigned(state.calibration.word3), unsigned(state.calibration.word4)})
    SimPutU16(data, word);
  return Done(request, std::move(data));
}

// 0x16
std::optional<SimAnswer> WriteRecordParams(const SimRequest &request, SimDeviceState &state) {
  // Word 3 being there means words 0 to 2 are there too, so the reads below need no checks of
  // their own, and a short request changes nothing.
  if (!Word(request, 3)) return SimDeviceError(request, SimMalformedRequest);
  SimCalibrationState &c = state.calibration;
  state.saveInterval = c.saveInterval = *Word(request, 0);
  state.outputInterval = c.outputInterval = *Word(request, 1);
  c.word3 = *Word(request, 2);
  c.word4 = *Word(request, 3);
  return Done(request);
}

// 0x17
std::optional<SimAnswer> AddPoint(const SimRequest &request, SimDeviceState &state) {
  const std::optional<std::uint16_t> word = Word(request, 0);
  SimCalibrationState &c = state.calibration;
  // The table has 11 entries, the zero point and ten more, so a lastIndex of 10 means it is full.
  if (!word || c.lastIndex >= c.table.size() - 1) return SimDeviceError(request, SimMalformedRequest);
  const SimTableEntry &previous = c.table[c.lastIndex];
  // Keeps the codes strictly rising, which the segment search relies on, and makes dA at least 1,
  // so the division by it below cannot be by zero.
  if (c.reading <= previous.code) return SimDeviceError(request, SimPointRefused);
  const auto load = std::int16_t(*word);
  const std::int32_t dA = c.reading - previous.code;
  const std::int32_t dL = load - c.loads[c.lastIndex];
  SimTableEntry entry;
  entry.code = c.reading;
  // From the zero point at 819, a reading of 1819 with load 100 gives dA = 1000 and dL = 100, so K
  // = 163840 and B = 100 − 181 = −81. Converting 1819 back gives 181 − 81 = 100. A falling load
  // makes K negative, which the conversion treats like a segment without a slope.
  entry.k = dL == 0 ? 0 : dA * SlopeScale / dL;
  entry.b = std::int16_t(load - c.reading * dL / dA);
  ++c.lastIndex;
  c.table[c.lastIndex] = entry;
  c.loads[c.lastIndex] = load;
  return Done(request);
}

// 0x18
std::optional<SimAnswer> DeletePoint(const SimRequest &request, SimDeviceState &state) {
  const std::optional<std::uint16_t> word = Word(request, 0);
  SimCalibrationState &c = state.calibration;
  // Index 0 is the zero point and cannot be deleted. The load must match the last point's, so a
  // repeated delete does not take the point before it unless both have the same load.
  if (!word || c.lastIndex == 0 || std::int16_t(*word) != c.loads[c.lastIndex])
    return SimDeviceError(request, SimMalformedRequest);
  c.table[c.lastIndex] = {};
  c.loads[c.lastIndex] = 0;
  --c.lastIndex;
  return Done(request);
}

// 0x19; once stored (out of calibration mode) a repeat answers the code it gave.
std::optional<SimAnswer> Store(const SimRequest &request, SimDeviceState &state) {
  const SimCalibrationState &c = state.calibration;
  std::vector<std::uint8_t> data;
  // Answering before the copy keeps a repeat from raising the count in the code a second time.
  if (!c.on) {
    SimPutU16(data, state.calibCode);
    return Done(request, std::move(data));
  }
  state.table = c.table;
  state.lastIndex = c.lastIndex;
  state.relayCode = c.relayCode;
  state.saveInterval = c.saveInterval;
  state.outputInterval = c.outputInterval;
  state.calibCode = NextSimCalibCode(state.calibCode, state.number);
  state.calibration.on = false;
  StopFrames(state);
  SimPutU16(data, state.calibCode);
  return Done(request, std::move(data));
}

// 0x1A
std::optional<SimAnswer> Leave(const SimRequest &request, SimDeviceState &state) {
  // The working table stays as it was, so a memory read still shows it until the next start resets
  // it.
  state.calibration.on = false;
  StopFrames(state);
  return Done(request);
}

// 0x1B
std::optional<SimAnswer> SetRelay(const SimRequest &request, SimDeviceState &state) {
  const std::optional<std::uint16_t> word = Word(request, 0);
  if (!word) return SimDeviceError(request, SimMalformedRequest);
  state.calibration.relayCode = *word;
  return Done(request);
}

// 0x3F: both table blocks, zeros elsewhere.
std::optional<SimAnswer> ReadBothTables(const SimRequest &request, SimDeviceState &state) {
  // The blocks passed below are only views, so both arrays must live in locals until the answer
  // has been built.
  const auto work = SimWorkTableBlock(state);
  const auto stored = SimTableBlock(state);
  return SimMemoryReadAnswer(request, {{SimWorkTableAddress, work}, {SimTableAddress, stored}});
}
} // namespace

std::uint16_t NextSimCalibCode(std::uint16_t code, std::uint32_t number) {
  // The count wraps within its four bits: 0xF4D2 on device 1234 is followed by 0x04D2.
  const unsigned count = ((code >> 12) + 1) & 0xF;
  return std::uint16_t(count << 12 | (number & 0xFFF));
}

SimHandlerTable CalibrationHandlers() {
  return {{0x14, Start},     {0x15, ReadRecordParams}, {0x16, WriteRecordParams}, {0x17, AddPoint},
          {0x18, DeletePoint}, {0x19, Store},          {0x1A, Leave},             {0x1B, SetRelay},
          {0x3F, ReadBothTables}};
}

void InstallCalibrationHandlers(DeviceSimulator &simulator) {
  for (auto &[command, handler] : CalibrationHandlers()) simulator.setHandler(command, handler);
}

std::array<std::uint8_t, SimTableBlockSize> SimWorkTableBlock(const SimDeviceState &state) {
  // Laid out as the stored table is.
  SimDeviceState work;
  const SimCalibrationState &c = state.calibration;
  work.table = c.table;
  work.lastIndex = c.lastIndex;
  work.relayCode = c.relayCode;
  work.saveInterval = c.saveInterval;
  work.outputInterval = c.outputInterval;
  return SimTableBlock(work);
}

std::optional<std::int16_t> SimCalibratedLoad(const SimDeviceState &state, std::int16_t code) {
  const SimCalibrationState &c = state.calibration;
  if (code <= c.table[0].code) return 0;
  for (std::size_t i = 1; i <= c.lastIndex && i < c.table.size(); ++i) {
    // A code equal to a point's own code belongs to the segment that ends there, so the point's
    // own K and B are used. Codes past the last valid entry leave the loop without a result.
    if (code > c.table[i].code) continue;
    const SimTableEntry &end = c.table[i];
    if (end.k <= 0) return 0;
    return std::int16_t(code * SlopeScale / end.k + end.b);
  }
  return std::nullopt;
}

std::vector<std::uint8_t> NextCalibrationFrame(SimDeviceState &state) {
  SimCalibrationState &c = state.calibration;
  SimAnswer frame{SimCalibrationFrameCommand, {}};
  const std::array<std::uint8_t, 6> bcd = SimClockBcd(SimDeviceClock(state));
  // The clock, load and reading are all taken during this call; with the two 16-bit values after
  // the six clock bytes the data is ten bytes long.
  frame.data.assign(bcd.begin(), bcd.end());
  if (const std::optional<std::int16_t> load = SimCalibratedLoad(state, c.reading)) SimPutU16(frame.data, std::uint16_t(*load));
  else frame.data.insert(frame.data.end(), {0xFC, 0xFC});
  SimPutU16(frame.data, std::uint16_t(c.reading));
  ++c.framesSent;
  return AnswerPayload(frame, state.number);
}
