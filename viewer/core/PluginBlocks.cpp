/*
 * Turns the host's own state into plain structs that a plug-in can read. ShownRecords copies the
 * rows into a vector, MakeDataSetView points into that vector and MakePlgData points at the view,
 * so both the vector and the view must outlive the plug-in call.
 */
#include "viewer/core/PluginBlocks.h"

#include "devicelink/core/DeviceInfo.h"
#include "platform/core/DataPacket.h"
#include "platform/core/DataSet.h"

#include <QFile>
#include <cstring>

namespace viewer {

static_assert(sizeof(TPlgDeviceInfo) == sizeof(TDeviceInfo), "the data block carries the device record whole");

TPlgHost MakePlgHost(std::uint32_t windowHandle, const QString &programFolder) {
  TPlgHost host{};
  host.Handle = windowHandle;
  QByteArray path = QFile::encodeName(programFolder);
  // The slash counts towards the fit, and the strict comparison below leaves at least one zero
  // byte of the cleared field as terminator.
  if (!path.endsWith('/')) path.append('/');
  // A path cut short would name another folder: a path that does not fit goes empty.
  if (std::size_t(path.size()) < sizeof host.AppPath) std::memcpy(host.AppPath, path.constData(), std::size_t(path.size()));
  return host;
}

std::vector<TPlgRecord> ShownRecords(const TClientDataSet &data) {
  std::vector<TPlgRecord> records(std::size_t(data.RecordCount()));
  for (int row = 0; row < data.RecordCount(); ++row) {
    const TDataRow &shown = data.RowAt(row);
    // Adding PacketEpochMSecs gives the time base that WriteRecording also uses for its dates.
    records[std::size_t(row)] = {double(shown.msecs + PacketEpochMSecs), shown.press};
  }
  return records;
}

TPlgDataSetView MakeDataSetView(const std::vector<TPlgRecord> &records) {
  return {sizeof(TPlgDataSetView), std::int32_t(records.size()), records.data()};
}

TPlgData MakePlgData(const TDeviceInfo &device, const TPlgDataSetView *view) {
  TPlgData data{};
  std::memcpy(&data.Device, &device, sizeof data.Device);
  data.DataSet = view;
  return data;
}

} // namespace viewer
