#pragma once
// The blocks the host hands to a plug-in at a call: the host block, the data block
// with its copy of the device record, and the view of the shown rows.

#include "viewer/plugin/KalveroPlugin.h"

#include <QString>
#include <cstdint>
#include <vector>

class TClientDataSet;
struct TDeviceInfo;

namespace viewer {

// Handle = the main window's id; Reserved empty; AppPath = the program's folder with
// a trailing "/" in file-system bytes, or empty when that does not fit the field.
// Every other byte is 0.
TPlgHost MakePlgHost(std::uint32_t windowHandle, const QString &programFolder);

// The shown rows in their order, hardware-error rows included; Date as the data files
// hold it.
std::vector<TPlgRecord> ShownRecords(const TClientDataSet &data);

// A view of the records; it is valid while they are.
TPlgDataSetView MakeDataSetView(const std::vector<TPlgRecord> &records);

// A copy of the device record and the view (null for none).
TPlgData MakePlgData(const TDeviceInfo &device, const TPlgDataSetView *view);

} // namespace viewer
