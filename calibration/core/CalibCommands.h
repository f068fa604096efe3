#pragma once
// The calibration program's device commands. Each builds its request in LinkRequest
// with the record's device number, sends it through the main window's port
// (the link session's Port) with a 500 ms wait and up to three tries, shows nothing and returns the
// link result code; showing the error is the caller's choice.
//
//   0x14 StartCalibration       the device enters calibration mode and sends frames on its own
//   0x15 ReadRecordParams       answer: u16 save interval, u16 output interval, two more u16
//   0x16 WriteRecordParams      data: the four u16 in that order
//   0x17 AddCalibrationPoint    data: i16 load (tenths); the device takes its present reading
//   0x18 DeleteCalibrationPoint data: i16 load of the last point
//   0x19 FinishCalibration(store)     stores the working table; answer: u16 new calibration code
//   0x1A FinishCalibration(no store)  leaves calibration mode
//   0x1B SetRelayLevel          data: i16 relay level as a converter code
// The memory block read (0x3F) is the shared ReadMemoryBlock.

#include "calibration/core/CalibTable.h"
#include "devicelink/core/DeviceInfo.h"

#include <cstdint>

namespace calibration {

int StartCalibration(TDeviceInfo &device);

// With store set and result 0 the answer's code becomes the record's CalibCode; with
// any other result CalibCode keeps its value.
int FinishCalibration(TDeviceInfo &device, bool store);

// The working table block (0x0200) into table's Adc, K and B, entries 0..LastIndex
// (at most 10); on failure the table is left as it was.
int ReadWorkTable(TDeviceInfo &device, TCalibTable &table);
// The working table block as the device holds it.
int ReadWorkBlock(TDeviceInfo &device, TTableBlock &block);

// All four are 0 unless the result is 0.
int ReadRecordParams(TDeviceInfo &device, int &save, int &output, int &word3, int &word4);
int WriteRecordParams(TDeviceInfo &device, std::uint16_t save, std::uint16_t output, std::uint16_t word3,
                      std::uint16_t word4);

int AddCalibrationPoint(TDeviceInfo &device, std::int16_t load);
int DeleteCalibrationPoint(TDeviceInfo &device, std::int16_t load);
int SetRelayLevel(TDeviceInfo &device, std::int16_t code);

} // namespace calibration
