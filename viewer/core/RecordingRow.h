#pragma once
// One recording found in device memory: a row of the list the user ticks from.

#include "platform/core/DateTime.h"

#include <QString>
#include <cstdint>

namespace viewer {

struct TRecordingRow {
  std::int32_t Number = 0;    // ordinal of its header among the headers accepted, from 1
  bool Select = false;        // ticked for saving
  TDateTime BegRecord = 0;    // time of the first value
  TDateTime EndRecord = 0;    // time of the last value
  std::int32_t Interval = 0;  // seconds between values, 0..65,535
  std::int32_t QRec = 0;      // value words
  std::int32_t Label = 0;     // offset of the first value word in the memory image
  QString Comment;            // "OK" or the problems met, at most MaxCommentLength characters

  bool operator==(const TRecordingRow &) const = default;
};

constexpr int MaxCommentLength = 500;

} // namespace viewer
