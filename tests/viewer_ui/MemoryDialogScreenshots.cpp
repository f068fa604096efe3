// Pictures of the memory-reading dialog halfway through a read and of the selection
// dialog with ticked rows, for the documentation. Opt-in: runs only when
// KALVERO_SCREENSHOT_DIR names the folder to write them to.
#include "tests/support/Screenshots.h"
#include "tests/viewer_ui/MemoryDialogSupport.h"
#include "viewer/core/MemoryImage.h"
#include "viewer/core/RecordsFile.h"
#include "viewer/core/RecordsModel.h"
#include "viewer/forms/UReadMemory.h"
#include "viewer/forms/USelectRec.h"

#include <QDir>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace viewer;

using MemoryDialogScreenshots = MemoryDialogTest;

TEST_F(MemoryDialogScreenshots, SavesBothDialogs) {
  if (ShotFolder().isEmpty()) GTEST_SKIP() << "set KALVERO_SCREENSHOT_DIR to write the pictures";
  QDir().mkpath(ShotFolder());

  SimMemoryBuilder memory;
  // The third value is zero on purpose: the recording holds an empty reading between ordinary
  // ones.
  AddRecording(memory, {At(2024, 3, 11, 9, 0, 0), 60, {V(10), V(25), V(0), V(31)}});
  SimDeviceState state;
  state.kind = 2;
  state.number = 7;
  state.subDevices = {{17, 0x80}, {25, 0x00}, {31, 0x80}};
  state.memory.images = {memory.Build(), memory.Build(), memory.Build()};
  Connect(state);

  TFReadMemory reading({Port(), DataFolder(), {}, memoryRead});
  reading.show();
  QObject::connect(reading.CGauge1, &QProgressBar::valueChanged, reading.CGauge1, [&](int value) {
    // The picture is taken at one fixed step of the bar. Queuing the work lets the signal return
    // first, so the window is not grabbed or cancelled from inside the bar's own update.
    if (value != 420) return;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
          SaveShot(&reading, "read-memory");
          reading.ButtonCancel->click();
        },
        Qt::QueuedConnection);
  });
  reading.ButtonReadMemory->click();

  std::vector<TRecordingRow> rows;
  const char *comments[] = {"OK", "Аппаратная ошибка! ", "OK", "2-Нулевых значений 1-За пределами значений ", "OK"};
  for (int k = 0; k < 5; ++k) {
    TRecordingRow row;
    row.Number = k + 1;
    // Times are in days: 45362.375 is 11 March 2024, 09:00, and each further row starts 18 hours
    // later.
    row.BegRecord = 45362.375 + k * 0.75;
    row.Interval = k == 2 ? 1 : 60;
    row.QRec = 120 + 37 * k;
    // The end is the time of the last value, hence one interval fewer than there are values. The
    // first row has 120 values a minute apart, so it ends 119 minutes after 09:00, at 10:59.
    row.EndRecord = row.BegRecord + (row.QRec - 1) * row.Interval / 86400.0;
    row.Comment = comments[k];
    rows.push_back(row);
  }
  ASSERT_TRUE(WriteRecordsFile(RecordsPath(), rows));
  TFSelectRec selection(RecordsPath());
  SetModalHandler([&](QDialog *) {
    for (int row : {0, 3}) {
      // visualRect gives viewport coordinates, so the click must go to the viewport and not to the
      // table.
      const QRect cell = selection.DBGrid1->visualRect(selection.Records->index(row, NumberColumn));
      QTest::mouseClick(selection.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Selecting the row comes after the clicks, since a click moves the selection as well.
    selection.DBGrid1->selectRow(3);
    SaveShot(&selection, "select-records");
    return -99;
  });
  ShowModal(&selection);
}
