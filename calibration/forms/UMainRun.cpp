// The calibration run: the frames of calibration mode, adding and deleting points, the
// relay level and the stored table's window.
#include "calibration/forms/UMain.h"

#include "calibration/core/CalibCommands.h"
#include "calibration/core/CalibFrame.h"
#include "calibration/core/CalibLink.h"
#include "calibration/core/CalibPoints.h"
#include "calibration/core/PointValue.h"
#include "calibration/core/RunPoints.h"
#include "calibration/forms/UPoint.h"
#include "calibration/forms/UTabClbr.h"
#include "devicelink/core/Link.h"
#include "devicelink/core/LinkCounters.h"
#include "devicelink/core/LinkSession.h"
#include "platform/chart/ChartPack.h"
#include "platform/core/LocaleFormat.h"
#include "platform/core/MessageBox.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/ModalForm.h"
#include "platform/widgets/ValueLabel.h"
#include "serial/LinkPort.h"

#include <QAction>
#include <QTableWidget>

namespace calibration {

namespace {
// These two values must match the cases in TFPoint::FormCreate, which picks the prompt text from
// them.
constexpr int LoadPrompt = 0;
constexpr int RelayPrompt = 1;
} // namespace

// ---- Frames ----------------------------------------------------------------------

void TFMain::ComPort1RxDSignal() { LiveFrames.TakeReceivedBytes(*ComPort1, TReceiveEvent::CharactersReported); }

// Both port signals end in the same TakeReceivedBytes; only the event argument tells it which one
// fired.
void TFMain::ComPort1DataReceived() { LiveFrames.TakeReceivedBytes(*ComPort1, TReceiveEvent::BytesStored); }

// Only a frame with values reaches the labels. A damaged frame or a device error adds to the
// current device's bad packets and leaves the last shown values standing; any other kind is
// ignored and not counted.
void TFMain::CalibrationFrame(const TReceivedFrame &frame) {
  switch (ClassifyCalibFrame(frame)) {
  case TCalibFrameKind::Other: return;
  case TCalibFrameKind::Damaged:
  case TCalibFrameKind::DeviceError: CountBadPacket(Link().CurrentDevice); return;
  case TCalibFrameKind::Values: break;
  }
  const TShownValues shown = TakeFrameValues(Run, DecodeCalibFrame(frame.Payload), Settings.LimitPress);
  StaticText1->setText(shown.Load);
  StaticText5->setText(shown.Pressure);
  StaticText6->setText(shown.Current);
}

// ---- Points ----------------------------------------------------------------------

// The dialog's value for a prompt, or nullopt when none was given.
std::optional<double> TFMain::AskLoad(int prompt) {
  // The mode has to be set before the dialog is made, because TFPoint's constructor reads it to
  // choose the prompt.
  PointDialogMode = prompt;
  TFPoint dialog(this);
  ShowModal(&dialog);
  if (EnteredValue == -1.0) return std::nullopt;
  return EnteredValue;
}

// With MaxPoints points the dialog is not even opened. ShowRelayCommand runs after a cancelled or
// failed entry too, which is harmless because it looks only at the point count.
void TFMain::MenuManagerAddPointClick() {
  if (Run.PointCount >= MaxPoints) return;
  const std::optional<double> value = AskLoad(LoadPrompt);
  // Loads travel in tenths, so 12.5 becomes 125. The narrowing to 16 bits holds because the dialog
  // keeps back a number whose tenths do not fit the field.
  if (value) AddPoint(std::int16_t(LoadTenths(*value)));
  ShowRelayCommand();
}

// AddRunPoint judges the load and talks to the device; this method only shows the outcome. Every
// case leaves the switch by break, so the status text is cleared whatever happened.
void TFMain::AddPoint(std::int16_t load) {
  SetStatusText(QStringLiteral("Запись контрольной точки..."));
  const TAddedPoint added = AddRunPoint(Run, Link().CurrentDevice, load);
  switch (added.End) {
  case TPointEnd::EqualLoad:
    ApplicationMessageBox(QStringLiteral("Ошибка ввода.\nВведено значение равное предыдущему"), ErrorCaption,
                          MB_ICONWARNING);
    break;
  case TPointEnd::LowerLoad:
    ApplicationMessageBox(QStringLiteral("Ошибка ввода.\nВведеное значение меньше предыдущего"), ErrorCaption,
                          MB_ICONWARNING);
    break;
  case TPointEnd::Failed: ShowLinkError(ErrorCaption, added.Result); break;
  case TPointEnd::Added:
    // The point counts as added even when reading the table back failed: the error is shown first,
    // then the point as Run.DeviceTable holds it.
    if (added.TableReadResult != lrOk) ShowLinkError(ErrorCaption, added.TableReadResult);
    ShowAddedPoint(added.Point);
    break;
  }
  SetStatusText({});
}

// Points are numbered from 1, in the table and in the grid alike. The stored load is in tenths, so
// 125 is drawn and written as 12.5.
void TFMain::ShowAddedPoint(int p) {
  const TCalibPoint &device = Run.DeviceTable[std::size_t(p)];
  Series1->SharedData()->Add(device.Current, device.Load * 0.1);
  PointCell(p, 1)->setText(FormatFixed(device.Current, 2));
  PointCell(p, 2)->setText(FormatFixed(device.Load * 0.1, 1));
  // The relay line ends at the last point's current, so a new last point means drawing it again.
  if (Run.RelayLevel > 0) ShowRelayLine();
  RefreshChart();
}

void TFMain::MenuManagerDelPointClick() {
  if (Run.PointCount > 0) SetStatusText(QStringLiteral("Удаление контрольной точки..."));
  // Taken before the call, since a successful deletion lowers Run.PointCount and the later steps
  // need to know whether there was anything to delete.
  const bool hadPoints = Run.PointCount > 0;
  const TDeletedPoint deleted = DeleteRunPoint(Run, Link().CurrentDevice);
  if (deleted.Deleted) {
    PointCell(deleted.Point, 1)->setText({});
    PointCell(deleted.Point, 2)->setText({});
    QVector<QCPGraphData> points;
    // The count no longer includes the deleted point: with three points drawn and two left,
    // entries 0 and 1 are kept. The bound on Series1 covers a series shorter than the count.
    for (int i = 0; i < Series1->Count() && i < Run.PointCount; ++i) points << Series1->Data().At(i);
    Series1->SharedData()->Assign(points);
    if (Run.RelayLevel > 0) ShowRelayLine();
    RefreshChart();
  } else if (hadPoints) {
    ShowLinkError(ErrorCaption, deleted.Result);
  }
  if (hadPoints) SetStatusText({});
  // Comes last because it clears the relay line just drawn when fewer than two points remain.
  ShowRelayCommand();
}

// ---- Relay level -----------------------------------------------------------------

void TFMain::MenuManagerLimitClick() {
  const std::optional<double> value = AskLoad(RelayPrompt);
  if (!value) return;
  // The level is compared in tenths, the unit of the table's loads.
  const int level = int(LoadTenths(*value));
  if (!RelayLevelInRange(Run.DeviceTable, Run.PointCount, level)) {
    ApplicationMessageBox(QStringLiteral("Значение %1 находится за пределами тарировочных значений")
                              .arg(FormatFixed(*value, 1)),
                          ApplicationTitle(), MB_OK);
    return;
  }
  SetStatusText(QStringLiteral("Запись уровня срабатывания блокировки..."));
  // The device is sent a relay code worked out from the run's points, not the load itself.
  const int result = SetRelayLevel(Link().CurrentDevice, RelayCodeFor(Run.DeviceTable, Run.PointCount, level));
  if (result != lrOk) {
    ShowLinkError(ErrorCaption, result);
  } else {
    // Stored only after the device took the level, so a failed write leaves the old level, line
    // and text together. Unlike the table's loads it is in whole units, not tenths.
    Run.RelayLevel = *value; // as entered
    ShowRelayLine();
    RefreshChart();
    StaticText2->setText(FormatFixed(Run.RelayLevel, 1));
  }
  SetStatusText({});
}

// The relay level from the first point's current to the last point's.
void TFMain::ShowRelayLine() {
  // Cleared first so the two new ends replace the old line instead of extending it.
  Series2->SharedData()->Clear();
  Series2->SharedData()->Add(Run.DeviceTable[1].Current, Run.RelayLevel);
  Series2->SharedData()->Add(Run.DeviceTable[std::size_t(Run.PointCount)].Current, Run.RelayLevel);
}

// The relay level can be set once two points exist; below that its line goes.
void TFMain::ShowRelayCommand() {
  const bool twoPoints = Run.PointCount >= 2;
  MenuManagerLimit->setEnabled(twoPoints);
  // Run.RelayLevel is not touched here, so while it stays above zero, ShowAddedPoint draws the
  // line again once a second point is added.
  if (!twoPoints) {
    Series2->SharedData()->Clear();
    RefreshChart();
  }
}

void TFMain::RefreshChart() {
  Chart1->RefreshAutomaticAxes();
  Chart1->Repaint();
}

// A new run, as at start: the device starts one on every connection.
void TFMain::StartNewRun() {
  Run = NewCalibRun();
  // All rows are emptied, because the fresh Run no longer tells how many the old one had filled.
  for (int p = 1; p <= MaxPoints; ++p)
    for (int column : {1, 2}) PointCell(p, column)->setText({});
  for (TLineSeries *series : {Series1, Series2}) {
    series->SharedData()->Clear();
  }
  RefreshChart();
  StaticText2->clear();
  MenuManagerLimit->setEnabled(false);
}

// ---- Stored table ----------------------------------------------------------------

void TFMain::MenuManagerReadCalibrClick() {
  // The constructor already reads the device, so a link error appears before the window does.
  TFTablClbr table(this);
  ShowModal(&table);
}

} // namespace calibration
