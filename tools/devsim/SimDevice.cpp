/*
 * Turns decoded requests into answers and builds the frames the device sends unasked, all from one
 * SimDeviceState. A handler returns a command with its data, or nothing; AnswerPayload() puts the
 * header in front and WireFrame() encodes the result for the line. Live readings advance the load
 * and the sent count as they are made, so each call to NextLiveReading() uses one up.
 * NextStreamPieces() picks the source of a stream frame and may fall back on those same live
 * readings. Times in the frames come from SimDeviceClock(), which follows the host clock with an
 * offset or stands still.
 */
#include "tools/devsim/SimDevice.h"

#include "devicelink/frame/Frame.h"

#include <algorithm>
#include <cstring>

namespace {
// Escaping at worst doubles a byte: 6 header bytes, 1000 data bytes and the checksum become 2014,
// and the two end marks make 2016.
constexpr std::size_t LongestRead = 1000; // the answer frame must fit 2048 bytes escaped
} // namespace

SimAnswer SimDeviceError(const SimRequest &request, std::uint8_t code) {
  return {std::uint8_t(request.command() | SimErrorBit), {code}};
}

SimAnswer SimMemoryReadAnswer(const SimRequest &request, std::initializer_list<SimMemoryBlock> blocks) {
  const auto data = request.data();
  if (data.size() != 4) return SimDeviceError(request);
  const std::size_t address = data[0] | data[1] << 8;
  const std::size_t length = data[2] | data[3] << 8;
  if (length > LongestRead) return SimDeviceError(request);
  SimAnswer answer{request.command(), std::vector<std::uint8_t>(length, 0)};
  for (const SimMemoryBlock &block : blocks)
    for (std::size_t i = 0; i < length; ++i) {
      // The sum is wider than 16 bits, so a read running past 0xFFFF gets zeros there and does not
      // wrap round to address 0.
      const std::size_t at = address + i;
      if (at >= block.address && at < block.address + block.bytes.size()) answer.data[i] = block.bytes[at - block.address];
    }
  return answer;
}

std::uint32_t SimRequest::number() const {
  // A payload too short for the field reads as number 0, so 0 can also mean a cut-off header.
  if (payload.size() < 4) return 0;
  return payload[1] | (payload[2] << 8) | (std::uint32_t(payload[3]) << 16);
}

std::uint16_t SimRequest::dataLength() const {
  if (payload.size() < 6) return 0;
  return std::uint16_t(payload[4] | (payload[5] << 8));
}

std::vector<std::uint8_t> SimRequest::data() const {
  // Takes what really arrived after the header, whatever the length field says.
  if (payload.size() <= 6) return {};
  return {payload.begin() + 6, payload.end()};
}

void SimPutU16(std::vector<std::uint8_t> &out, unsigned value) {
  out.push_back(std::uint8_t(value));
  out.push_back(std::uint8_t(value >> 8));
}

std::array<std::uint8_t, 6> SimClockBcd(TDateTime value) {
  const DateTimeParts p = DecodeDateTime(value);
  return {ToBcd(p.year % 100), ToBcd(p.month), ToBcd(p.day), ToBcd(p.hour), ToBcd(p.minute), ToBcd(p.second)};
}

namespace {
void PutU24(std::vector<std::uint8_t> &out, std::uint32_t value) {
  out.push_back(std::uint8_t(value));
  out.push_back(std::uint8_t(value >> 8));
  out.push_back(std::uint8_t(value >> 16));
}

// 0x00: signature, unused, kind, unused, calibration code, then the version text.
std::optional<SimAnswer> Identify(const SimRequest &request, SimDeviceState &state) {
  SimAnswer answer{request.command(), {}};
  auto &d = answer.data;
  d.insert(d.end(), state.signature.begin(), state.signature.end());
  d.push_back(0);
  // The kind goes out as a signed byte, so −1 is sent as FF.
  d.push_back(std::uint8_t(std::int8_t(state.kind)));
  d.push_back(0);
  SimPutU16(d, state.calibCode);
  d.insert(d.end(), state.versionText.begin(), state.versionText.end());
  return answer;
}

// 0x01: the clock as six BCD bytes.
std::optional<SimAnswer> ReadClock(const SimRequest &request, SimDeviceState &state) {
  const auto bcd = SimClockBcd(SimDeviceClock(state));
  return SimAnswer{request.command(), {bcd.begin(), bcd.end()}};
}

// 0x02: sets the clock from six BCD bytes.
std::optional<SimAnswer> SetClock(const SimRequest &request, SimDeviceState &state) {
  const auto data = request.data();
  int v[6];
  // Missing bytes and bad BCD digits both become −1, so the array is filled whatever the length.
  for (std::size_t i = 0; i < 6; ++i) v[i] = i < data.size() ? FromBcd(data[i]) : -1;
  TDateTime value = 0;
  // The year needs its own check, because 2000 − 1 would pass as the year 1999; the other fields
  // are left to TryEncodeDateTime().
  if (data.size() != 6 || v[0] < 0 || !TryEncodeDateTime({2000 + v[0], v[1], v[2], v[3], v[4], v[5], 0}, value))
    return SimDeviceError(request, SimMalformedRequest);
  SetSimDeviceClock(state, value);
  return SimAnswer{request.command(), {}};
}

// 0x03 and 0x04: live readings off and on.
std::optional<SimAnswer> StopLive(const SimRequest &request, SimDeviceState &state) {
  state.liveOn = false;
  return SimAnswer{request.command(), {}};
}

std::optional<SimAnswer> StartLive(const SimRequest &request, SimDeviceState &state) {
  state.liveOn = true;
  return SimAnswer{request.command(), {}};
}

// 0x3F: the table block at 0x1000, zeros elsewhere.
std::optional<SimAnswer> ReadMemory(const SimRequest &request, SimDeviceState &state) {
  const auto block = SimTableBlock(state);
  return SimMemoryReadAnswer(request, {{SimTableAddress, block}});
}

// 0x21: four bytes per attached device, its number and a status byte.
std::optional<SimAnswer> SubDevices(const SimRequest &request, SimDeviceState &state) {
  // Other kinds stay silent here; they do not answer with a device error.
  if (state.kind != 2) return std::nullopt;
  SimAnswer answer{request.command(), {}};
  for (const SimSubDevice &sub : state.subDevices) {
    PutU24(answer.data, sub.number);
    answer.data.push_back(sub.status);
  }
  return answer;
}
} // namespace

SimHandlerTable StandardHandlers() {
  return {{0x00, Identify}, {0x01, ReadClock}, {0x02, SetClock},  {0x03, StopLive},
          {0x04, StartLive}, {0x21, SubDevices}, {0x3F, ReadMemory}};
}

std::array<SimTableEntry, 11> DefaultSimTable() {
  std::array<SimTableEntry, 11> table{};
  table[0] = {100, 0, 0};
  // K is 10 codes per tenth, scaled. Code 1100 gives 110 − 10 = 100 tenths, and code 2100 gives
  // 210 − 10 = 200.
  table[1] = {1100, 10 * 16384, -10};
  table[2] = {2100, 10 * 16384, -10};
  return table;
}

TDateTime SimDeviceClock(const SimDeviceState &state) {
  // A standing time takes precedence, and the offset is not used while there is one.
  if (state.clockStoppedAt) return LinearMSecsToDateTime(*state.clockStoppedAt);
  return LinearMSecsToDateTime(DateTimeToLinearMSecs(Now()) + state.clockOffsetMs);
}

void SetSimDeviceClock(SimDeviceState &state, TDateTime value) {
  // Setting a stopped clock moves the time it stands at and does not start it. On a running clock,
  // a value one hour ahead of the host is kept as an offset of 3600000 ms.
  if (state.clockStoppedAt) state.clockStoppedAt = DateTimeToLinearMSecs(value);
  else state.clockOffsetMs = DateTimeToLinearMSecs(value) - DateTimeToLinearMSecs(Now());
}

void SetSimClockRunning(SimDeviceState &state, bool running) {
  // Must be read before the stopped time is cleared, or the clock would jump to the host time plus
  // the old offset. Taking it first also makes a repeated start or stop keep the time shown.
  const std::int64_t standing = DateTimeToLinearMSecs(SimDeviceClock(state));
  if (running) {
    state.clockStoppedAt.reset();
    state.clockOffsetMs = standing - DateTimeToLinearMSecs(Now());
  } else {
    state.clockStoppedAt = standing;
  }
}

std::array<std::uint8_t, SimTableBlockSize> SimTableBlock(const SimDeviceState &state) {
  std::array<std::uint8_t, SimTableBlockSize> block{};
  auto put = [&block](std::size_t at, std::uint32_t value, int bytes) {
    // Writes the low byte first by shifting; negative table values arrive already cast to
    // unsigned, so their two's complement bits are kept.
    for (int i = 0; i < bytes; ++i) block[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
  };
  for (std::size_t i = 0; i < state.table.size(); ++i) {
    const SimTableEntry &e = state.table[i];
    put(8 * i, std::uint16_t(e.code), 2);
    put(8 * i + 2, std::uint32_t(e.k), 4);
    put(8 * i + 6, std::uint16_t(e.b), 2);
  }
  // The eleven entries of 8 bytes end at 88. Bytes 90 and 91 and those from 98 on are not written
  // and stay zero.
  put(88, state.lastIndex, 2);
  put(92, state.relayCode, 2);
  put(94, state.saveInterval, 2);
  put(96, state.outputInterval, 2);
  return block;
}

std::chrono::milliseconds LiveReadingPeriod(const SimDeviceState &state) {
  if (state.liveEvery.count() > 0) return state.liveEvery;
  // An output interval of 0 counts as 1 s, so the period is never zero.
  return std::chrono::seconds(std::max<int>(1, state.outputInterval));
}

std::vector<std::uint8_t> NextLiveReading(SimDeviceState &state) {
  const auto payload =
      LiveReadingPayload(state.number, SimClockBcd(SimDeviceClock(state)), state.load, state.liveCommand);
  // The step is added after the payload is made, so the reading carries the old load: from 0 with
  // step 5 the readings are 0, 5, 10.
  state.load = std::int16_t(state.load + state.loadStep);
  ++state.liveSent;
  return payload;
}

std::vector<std::vector<std::uint8_t>> NextLiveReadingPieces(SimDeviceState &state) {
  std::vector<std::uint8_t> frame = WireFrame(NextLiveReading(state));
  // liveSent already counts this reading, so a setting of 3 spoils the third, sixth and ninth.
  if (state.liveBadChecksumEvery > 0 && state.liveSent % std::uint64_t(state.liveBadChecksumEvery) == 0)
    frame = WithWrongChecksum(std::move(frame));
  if (state.liveSplitGap.count() <= 0 || frame.size() < 2) return {std::move(frame)};
  // An odd length leaves the longer half for the second piece: 17 bytes go out as 8 and 9.
  const auto middle = frame.begin() + std::ptrdiff_t(frame.size() / 2);
  return {{frame.begin(), middle}, {middle, frame.end()}};
}

std::vector<std::vector<std::uint8_t>> NextStreamPieces(SimDeviceState &state) {
  // Counted before the frame is made, so a streamFrame function that reads the count sees its own
  // frame included.
  ++state.streamSent;
  if (state.streamFrame) return {WireFrame(state.streamFrame(state))};
  // This fallback also advances the load and liveSent, which are shared with the ordinary live
  // readings.
  if (state.streamPayload.empty()) return NextLiveReadingPieces(state);
  return {WireFrame(state.streamPayload)};
}

SimHandler EchoHandler(std::vector<std::uint8_t> data) {
  return [data = std::move(data)](const SimRequest &request, SimDeviceState &) -> std::optional<SimAnswer> {
    // The captured data is copied into each answer, so the handler can be called repeatedly.
    return SimAnswer{request.command(), data};
  };
}

std::vector<std::uint8_t> AnswerPayload(const SimAnswer &answer, std::uint32_t number) {
  std::vector<std::uint8_t> payload;
  payload.reserve(6 + answer.data.size());
  payload.push_back(answer.command);
  // Only the low 24 bits of the number fit the header; 1234 goes out as D2 04 00.
  PutU24(payload, number & 0xFFFFFF);
  SimPutU16(payload, unsigned(answer.data.size()));
  payload.insert(payload.end(), answer.data.begin(), answer.data.end());
  return payload;
}

std::vector<std::uint8_t> WireFrame(const std::vector<std::uint8_t> &payload) {
  TFrameBuffer in{};
  TFrameBuffer out{};
  // A payload larger than the codec's buffer is cut to its size, which keeps the copy below within
  // bounds.
  in.Length = int(std::min(payload.size(), sizeof in.Data));
  if (in.Length > 0) std::memcpy(in.Data, payload.data(), std::size_t(in.Length));
  EncodeFrame(in, out);
  return {out.Data, out.Data + out.Length};
}

std::vector<std::uint8_t> WithWrongChecksum(std::vector<std::uint8_t> frame) {
  const std::size_t n = frame.size();
  if (n < 4) return frame;
  // An escaped checksum takes two bytes before the end mark. An escape byte third from the end
  // shows this, since inside a frame that value only ever starts an escape pair.
  const bool escaped = n >= 5 && frame[n - 3] == FrameEscape;
  std::uint8_t checksum = frame[n - 2];
  if (escaped) checksum = frame[n - 2] == EscapedEnd ? FrameEnd : FrameEscape;
  std::uint8_t wrong = std::uint8_t(checksum + 1);
  // A checksum of BF would become C0, the end mark, so C1 is sent. The spoilt frame still decodes
  // as one frame and fails on its checksum alone.
  if (wrong == FrameEnd || wrong == FrameEscape) ++wrong;
  // Drops the old checksum in either form together with the end mark, so an escaped checksum
  // leaves the frame one byte shorter.
  frame.resize(n - (escaped ? 3 : 2));
  frame.push_back(wrong);
  frame.push_back(FrameEnd);
  return frame;
}

std::vector<std::uint8_t> LiveReadingPayload(std::uint32_t number, const std::array<std::uint8_t, 6> &bcdTime,
                                             std::int16_t load, std::uint8_t command) {
  SimAnswer reading{command, {bcdTime.begin(), bcdTime.end()}};
  SimPutU16(reading.data, std::uint16_t(load));
  return AnswerPayload(reading, number);
}
