#include "SimDevice.h"

#include "Frame.h"

#include <algorithm>
#include <cstring>

std::uint32_t SimRequest::number() const {
  if (payload.size() < 4) return 0;
  return payload[1] | (payload[2] << 8) | (std::uint32_t(payload[3]) << 16);
}

std::uint16_t SimRequest::dataLength() const {
  if (payload.size() < 6) return 0;
  return std::uint16_t(payload[4] | (payload[5] << 8));
}

std::vector<std::uint8_t> SimRequest::data() const {
  if (payload.size() <= 6) return {};
  return {payload.begin() + 6, payload.end()};
}

namespace {
void PutU16(std::vector<std::uint8_t> &out, unsigned value) {
  out.push_back(std::uint8_t(value));
  out.push_back(std::uint8_t(value >> 8));
}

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
  d.push_back(std::uint8_t(std::int8_t(state.kind)));
  d.push_back(0);
  PutU16(d, state.calibCode);
  d.insert(d.end(), state.versionText.begin(), state.versionText.end());
  return answer;
}

// 0x21: four bytes per attached device, its number and a status byte.
std::optional<SimAnswer> SubDevices(const SimRequest &request, SimDeviceState &state) {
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
  return {{0x00, Identify}, {0x21, SubDevices}};
}

SimHandler EchoHandler(std::vector<std::uint8_t> data) {
  return [data = std::move(data)](const SimRequest &request, SimDeviceState &) -> std::optional<SimAnswer> {
    return SimAnswer{request.command(), data};
  };
}

std::vector<std::uint8_t> AnswerPayload(const SimAnswer &answer, std::uint32_t number) {
  std::vector<std::uint8_t> payload;
  payload.reserve(6 + answer.data.size());
  payload.push_back(answer.command);
  PutU24(payload, number & 0xFFFFFF);
  PutU16(payload, unsigned(answer.data.size()));
  payload.insert(payload.end(), answer.data.begin(), answer.data.end());
  return payload;
}

std::vector<std::uint8_t> WireFrame(const std::vector<std::uint8_t> &payload) {
  TFrameBuffer in{};
  TFrameBuffer out{};
  in.Length = int(std::min(payload.size(), sizeof in.Data));
  if (in.Length > 0) std::memcpy(in.Data, payload.data(), std::size_t(in.Length));
  EncodeFrame(in, out);
  return {out.Data, out.Data + out.Length};
}

std::vector<std::uint8_t> LiveReadingPayload(std::uint32_t number, const std::array<std::uint8_t, 6> &bcdTime,
                                             std::int16_t load) {
  SimAnswer reading{0x0A, {bcdTime.begin(), bcdTime.end()}};
  PutU16(reading.data, std::uint16_t(load));
  return AnswerPayload(reading, number);
}
