#pragma once
// Saving recordings from a memory image as data files: one file per recording, named
// by its start time, in the folder of the device it came from under the data folder,
// ending in the device trailer with that device's number.

#include "viewer/core/RecordingRow.h"

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace viewer {

enum class TRecordingWrite {
  Written,
  NoFolder,     // the device's folder is missing and cannot be made
  CannotCreate, // the file cannot be created
  WriteFailed,  // the file was begun but not every byte reached it
};

// DataFolder + "/Прибор №" + the device number.
QString DeviceFolderPath(const QString &dataFolder, std::int32_t deviceNumber);
// "dd-MM-yy hh-mm-ss.dat" of the recording's start.
QString RecordingFileName(TDateTime begRecord);

// Writes the recording that starts at row.Label: from there, entry by entry, until an
// FE FE pair or the used size (limited to the image), a marker record (dated
// HardwareErrorDate, Press the flags word) for each hardware error, a record for each
// value word (Press = word ÷ 10, FC FC as 0.0) at row.BegRecord + n × row.Interval
// seconds, nothing for FF FF, 55 55 and AA AA. A file already there is replaced; the
// device's folder is made when missing (one level). The user is never told of a
// failure: the result is for the caller to pass over.
TRecordingWrite WriteRecording(std::span<const std::uint8_t> image, std::int32_t memoryUsed,
                               const TRecordingRow &row, const QString &dataFolder, std::int32_t deviceNumber);

// Writes every ticked row, in Number order, each as above; a recording that cannot be
// written is passed over and the others are still written. Returns how many were.
int WriteSelectedRecordings(std::span<const std::uint8_t> image, std::int32_t memoryUsed,
                            const std::vector<TRecordingRow> &rows, const QString &dataFolder,
                            std::int32_t deviceNumber);

} // namespace viewer
