/*
 * Takes a finished memory transfer through to data files. FinishMemoryRead parses the image into
 * rows, hands them to the selection hook through the list file, reads the ticked ones back from
 * that same file and has them written. Once the list file has been made, every way out goes
 * through Finish, which deletes it and refills the tree; the earlier exits have neither to do.
 */
#include "viewer/core/MemoryRecordings.h"

#include "devicelink/core/LinkSession.h"
#include "platform/core/MessageBox.h"
#include "platform/core/RawFile.h"
#include "platform/core/WaitCursor.h"
#include "viewer/core/MemoryParse.h"
#include "viewer/core/RecordingWriter.h"
#include "viewer/core/RecordsFile.h"

#include <QDir>
#include <iterator>

namespace viewer {

namespace {
// The dump is for the developer; a failure to write it is passed over.
void WriteMemoryDump(std::span<const std::uint8_t> image) {
  const QString path = QDir::current().filePath(MemoryDumpName);
  RemoveFileIfExists(path);
  TRawFile file;
  if (file.Open(path, TRawFile::CreateTruncate)) file.WriteAt(0, image.data(), image.size());
}

TMemoryRecordingsEnd Finish(TMemoryRecordingsEnd end, const QString &recordsPath,
                            const TMemoryRecordingsHooks &hooks) {
  RemoveFileIfExists(recordsPath);
  if (hooks.FillFileTree) hooks.FillFileTree();
  return end;
}
} // namespace

std::int32_t ReadDeviceNumber(const TDeviceInfo &device, int selectedSubDevice) {
  // Checked against the array's own size, so that a position such as -1 falls back to the device's
  // number.
  if (selectedSubDevice < 0 || selectedSubDevice >= int(std::size(device.SubNumbers))) return device.DeviceNumber;
  return device.SubNumbers[selectedSubDevice];
}

TMemoryRecordingsEnd FinishMemoryRead(TMemoryReadEnd transfer, std::span<const std::uint8_t> image,
                                      std::int32_t memoryUsed, std::int32_t deviceNumber,
                                      const QString &programFolder, const QString &dataFolder,
                                      const TMemoryRecordingsHooks &hooks) {
  if (transfer == TMemoryReadEnd::Cancelled) return TMemoryRecordingsEnd::Dropped;
  // After the cancel test but ahead of the failure test, so that a failed read is dumped with the
  // pages it got.
  if (Link().DebugMode) WriteMemoryDump(image);
  if (transfer != TMemoryReadEnd::Read || memoryUsed <= 0) return TMemoryRecordingsEnd::Dropped;

  const QString recordsPath = RecordsFilePath(programFolder);
  const std::vector<TRecordingRow> rows = ParseMemory(image, memoryUsed);
  WriteRecordsFile(recordsPath, rows);
  if (rows.empty()) {
    ApplicationMessageBox("Память прибора пуста", "Считывание памяти", MB_ICONINFORMATION);
    return Finish(TMemoryRecordingsEnd::MemoryEmpty, recordsPath, hooks);
  }

  // Without a hook nothing can be ticked, and the read ends as NoneSelected.
  const std::int32_t selected = hooks.SelectRecordings ? hooks.SelectRecordings(recordsPath) : 0;
  if (selected <= 0) return Finish(TMemoryRecordingsEnd::NoneSelected, recordsPath, hooks);

  std::vector<TRecordingRow> ticked;
  ReadRecordsFile(recordsPath, ticked); // rows it cannot read are not written
  {
    // The block ends the wait cursor before Finish calls the refill hook. The writer gets the same
    // image and memoryUsed as the parse, so the offsets in the rows still fit.
    TWaitCursor hourglass;
    WriteSelectedRecordings(image, memoryUsed, ticked, dataFolder, deviceNumber);
  }
  return Finish(TMemoryRecordingsEnd::Written, recordsPath, hooks);
}

} // namespace viewer
