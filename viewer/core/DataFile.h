#pragma once
// The viewer's data files: "cur.dat" with the live readings and one "*.dat" per
// recording read from device memory. A file is the 53-byte DataFileHeader (the record
// count at offset 14), that many 18-byte DataRecords, and, in saved recordings only,
// the 11-byte DeviceTrailer naming the device.
//
// Every operation here fails silently for the user (the callers show nothing); the
// results only tell tests and callers what happened.

#include "platform/core/DataPacket.h"
#include "platform/core/DateTime.h"
#include "platform/core/RawFile.h"

#include <QString>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace viewer {

constexpr int DataFileHeaderSize = PacketHeaderSize;
constexpr int DataFileCountOffset = PacketCountOffset;
inline constexpr const std::array<std::uint8_t, DataFileHeaderSize> &DataFileHeader = DatePressPacketHeader;

// One reading: Date is the packet time stamp (PacketTimeStamp), Press the load in kN
// or, for a hardware-error marker, the device's flags word. On file the two status
// bytes 00 00 come first.
struct DataRecord {
  double Date;
  double Press;
};
constexpr int DataRecordSize = PacketRecordSize;

struct DeviceTrailer {
  static constexpr char Tag[7] = {'Q', '5', '9', '1', '8', '0', '4'};
  static constexpr int Size = 11; // the tag and the int32 device number
};

// A file holds at most this many records: one is added while the count is at most
// MaxCountBeforeAppend.
constexpr std::uint32_t MaxCountBeforeAppend = 2'000'000;
constexpr std::uint32_t MaxDataRecords = MaxCountBeforeAppend + 1;

// D × 86,400,000 + T: D the day number of the date (0001-01-01 is day 1, proleptic
// Gregorian), T the milliseconds since midnight; exact in a double. Parts outside
// their ranges carry over (31 February is 3 March, hour 24 the next day).
double PacketTimeStamp(int year, int month, int day, int hour, int minute, int second, int millisecond);
// The same for a date-time value split into its parts.
double PacketTimeStamp(TDateTime value);

// 2002-01-01 23:36:53.000: a record with this Date is a hardware-error marker whose
// Press holds the flags word.
constexpr double HardwareErrorDate = 63'145'611'413'000.0;
constexpr std::int64_t HardwareErrorMSecs = 63'145'611'413'000LL - PacketEpochMSecs; // since 1899-12-30
inline bool IsHardwareErrorStamp(std::int64_t msecsSince1899) { return msecsSince1899 == HardwareErrorMSecs; }
// The marker's Date as a date-time value, equal to what a data set gives for it.
inline TDateTime HardwareErrorDateTime() { return LinearMSecsToDateTime(HardwareErrorMSecs); }
// A date-time value is the marker's when it names exactly that millisecond.
inline bool IsHardwareErrorDate(TDateTime date) {
  return std::isfinite(date) && DateTimeToLinearMSecs(date) == HardwareErrorMSecs;
}

// Deletes the file, creates it anew and writes DataFileHeader (count 0).
bool CreateEmptyDataFile(const QString &path);

// Adds one record to a file without trailer: the count at offset 14 goes up by one
// and the record takes its place after the records already there. Nothing is written
// when the file cannot be opened for writing, is no data file, already holds
// MaxDataRecords records (count compared as unsigned), or ends in a trailer.
enum class TAppendResult {
  Appended,
  CannotOpen, // the file could not be opened for reading and writing
  Full,       // it already holds MaxDataRecords records
  Refused,    // no data file, a saved recording with its trailer, or a failed write
};
TAppendResult TryAppendDataRecord(const QString &path, double date, double press);
inline bool AppendDataRecord(const QString &path, double date, double press) {
  return TryAppendDataRecord(path, date, press) == TAppendResult::Appended;
}

// Builds a saved recording in one pass: Create writes the header, Append adds records
// while the count before them is at most MaxCountBeforeAppend (false once the file is
// full), Finish writes the final count and the trailer and closes the file. A build
// left unfinished keeps the count 0 of its header and opens as an empty data set.
// Finish reports whether every byte reached the file.
class TDataFileWriter {
public:
  bool Create(const QString &path);
  bool Append(double date, double press);
  bool Finish(std::int32_t deviceNumber);

  std::uint32_t Count() const { return count_; }
  bool IsOpen() const { return file_.IsOpen(); }

private:
  bool Flush();

  TRawFile file_;
  std::vector<std::uint8_t> pending_;
  std::int64_t end_ = 0;
  std::uint32_t count_ = 0;
  bool failed_ = false;
};

// Appends the trailer unless the file already has one (a file that has keeps it).
bool WriteDeviceTrailer(const QString &path, std::int32_t number);

// The device number of the file's trailer; 0 without trailer or when the file cannot
// be read. The file is only read.
std::int32_t ReadDeviceTrailer(const QString &path);

// True when the file can be read and begins with DataFileHeader (whatever its count):
// a data file, whole or cut short.
bool IsDataFile(const QString &path);

// True when the 7 bytes that begin 11 bytes before the end are the tag.
bool HasDeviceTrailer(const QString &path);

} // namespace viewer
