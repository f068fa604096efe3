#pragma once
// What the link's tests share whatever the port: request and answer buffers as bytes,
// and the message boxes shown.

#include "devicelink/frame/Frame.h"
#include "tests/support/ShownBox.h"
#include "tools/devsim/SimDevice.h"

#include <QString>
#include <cstring>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

inline TFrameBuffer RequestBuffer(std::uint8_t command, std::uint32_t number = 0, const Bytes &data = {}) {
  const Bytes payload = AnswerPayload(SimAnswer{command, data}, number); // requests share the layout
  TFrameBuffer request{};
  request.Length = int(payload.size());
  std::memcpy(request.Data, payload.data(), payload.size());
  return request;
}

inline Bytes AnswerBytes(const TFrameBuffer &answer) {
  if (answer.Length <= 0) return {};
  return {answer.Data, answer.Data + answer.Length};
}
