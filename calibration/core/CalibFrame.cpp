/*
 * Sorts a received frame, decodes its load and converter code, and works these into the run's
 * state and the texts to show. The steps build on one another: classify first, decode a Values
 * frame, then pass the result to TakeFrameValues. That last step leaves the averaged code and the
 * current in the run, where adding a point later picks them up.
 */
#include "calibration/core/CalibFrame.h"

#include "devicelink/core/Commands.h"
#include "platform/core/LocaleFormat.h"

#include <algorithm>
#include <numeric>

namespace calibration {

namespace {
constexpr std::uint8_t FrameBits = 0x0B;
constexpr int DataOffset = 6;     // command, 24-bit number, 16-bit length
constexpr int LoadOffset = DataOffset + 6;
constexpr int CodeOffset = DataOffset + 8;
constexpr int ValuesPayloadSize = CodeOffset + 2;
constexpr std::uint8_t AboveMark = 0xFC;

std::uint16_t U16(const std::uint8_t *p) { return std::uint16_t(p[0] | p[1] << 8); }
} // namespace

TCalibFrameKind ClassifyCalibFrame(const TReceivedFrame &Frame) {
  // Tested before the frame's condition, so that a damaged frame of another kind is passed over
  // and not counted as a bad packet.
  if (!Frame.Carries(FrameBits)) return TCalibFrameKind::Other;
  // A damaged frame would show a false load and put a false code into the average.
  switch (Frame.Kind(ValuesPayloadSize)) {
  case TFrameKind::Damaged: return TCalibFrameKind::Damaged;
  case TFrameKind::DeviceError: return TCalibFrameKind::DeviceError;
  case TFrameKind::Intact: break;
  }
  return TCalibFrameKind::Values;
}

TCalibFrameValues DecodeCalibFrame(const TFrameBuffer &Payload) {
  TCalibFrameValues v;
  // The code's last byte is at offset 15, so fewer than 16 bytes give the default values, all
  // zero.
  if (Payload.Length < ValuesPayloadSize) return v;
  const std::uint8_t *p = Payload.Data;
  v.Code = U16(p + CodeOffset);
  v.AboveTable = p[LoadOffset] == AboveMark && p[LoadOffset + 1] == AboveMark;
  if (!v.AboveTable) v.Load = U16(p + LoadOffset);
  return v;
}

double SensorCurrentOf(int code) { return code * 0.6103515625 * (1.0 / 124); }

TShownValues TakeFrameValues(TCalibRun &run, const TCalibFrameValues &frame, double limitPress) {
  std::array<int, AdcWindowSize> &window = run.AdcWindow;
  // Codes are unsigned 16-bit values, so -1 can't be mistaken for one. Filling all the slots at
  // once keeps empty ones out of the first averages.
  if (std::all_of(window.begin(), window.end(), [](int slot) { return slot == -1; })) {
    window.fill(frame.Code);
  } else {
    std::rotate(window.begin(), window.begin() + 1, window.end());
    window.back() = frame.Code;
  }
  // The factor 0.2 is one fifth and has to change along with AdcWindowSize. Codes 1000, 1000,
  // 1000, 1001 and 1002 sum to 5003, which gives 1000.6 and so 1001.
  double average = std::accumulate(window.begin(), window.end(), 0) * 0.2;
  RoundValue(average, 0);
  run.AveragedAdc = int(average);
  run.SensorCurrent = SensorCurrentOf(frame.Code);

  TShownValues shown;
  shown.Current = FormatFixed(run.SensorCurrent, 2);
  // Maps 4 to 20 mA onto zero to the limit, 0.0625 being 1/16: 12 mA with a limit of 1.6 shows
  // 0.80. A current below 4 mA shows a negative pressure.
  shown.Pressure = FormatFixed(limitPress * 0.0625 * (run.SensorCurrent - 4.0), 2);
  run.ShownLoad = frame.AboveTable ? run.PointTable[std::size_t(run.PointCount)].Load : frame.Load;
  shown.Load = (frame.AboveTable ? QStringLiteral(">") : QString()) + FormatFixed(run.ShownLoad * 0.1, 1);
  return shown;
}

} // namespace calibration
