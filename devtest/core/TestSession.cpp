/*
 * Starts and stops the self-tests, files the frames the device streams into one record per test,
 * and ends a test whose stream goes quiet. State names the running test and so decides what a
 * frame is for. Frames reach TakeFrame through the collector while ModeOn is set, and Tick has to
 * be called regularly to poll the clock and measure silence from LastFrameTime. Frames may arrive
 * while a command waits or a box is open, so the stream code looks at State again afterwards.
 * Results copies the records out for the protocol.
 */
#include "devtest/core/TestSession.h"

#include "devicelink/core/Commands.h"
#include "devicelink/core/Link.h"
#include "devicelink/core/LinkCounters.h"
#include "devicelink/core/LinkSession.h"
#include "devtest/core/AdcTestCommands.h"
#include "devtest/core/DevtestCommands.h"
#include "devtest/core/MemoryTestRun.h"
#include "platform/core/MessageBox.h"

namespace devtest {

namespace {
const QString Interrupted = QStringLiteral("Тест прерван");

// A failed test command: the link-error box, caption "Ошибка".
void ReportFailure(int result) {
  if (result != lrOk) ShowLinkError(QStringLiteral("Ошибка"), result);
}
} // namespace

TTestSession::TTestSession() {
  Clock = [] { return Now(); };
  // Both callbacks hold this session's address, which is why the class forbids copying: a copy's
  // collector would still feed the original.
  Frames.Paused = [this] { return !ModeOn; };
  Frames.FrameComplete = [this](const TReceivedFrame &frame) { TakeFrame(frame); };
}

bool TTestSession::RefuseDuringMemoryTest() const {
  if (!MemoryTestRunning()) return false;
  ApplicationMessageBox(QStringLiteral("Дождитесь окончания теста памяти"), QString(), MB_OK);
  return true;
}

// ---- Tests mode and the reset ----------------------------------------------------

namespace {
template <typename... Records>
void Unmark(Records &...records) {
  ((records.Run = false), ...);
}
} // namespace

void TTestSession::SwitchModeOn(int deviceKind) {
  ModeOn = true;
  Unmark(Indicator, DeviceClock, RtcRam, Relay, Memory, Converter, Thermometer, Leds);
  DeviceClock.RunState = crsNone;
  // Set only gets the dark pattern as the wanted output. The command goes out when SendIndication,
  // or SendLeds for the LEDs, calls Flush.
  if (deviceKind == 1) Indicator.Segments.Set({});
  if (deviceKind == 2) Leds.Bits.Set(0);
}

void TTestSession::Reset(int deviceKind) {
  State = tsNone;
  Unmark(Indicator, DeviceClock, RtcRam, Relay, Memory, Converter, Thermometer, Leds);
  Indicator.Ok = false;
  Relay.SwitchesOn = false;
  Relay.SwitchesOff = false;
  DeviceClock.RunState = crsNone;
  TMemoryRecord forgotten;
  // A fresh record would start again at generation 0, so the old count is carried on: 4 becomes 5,
  // and a window that remembers 4 sees that the lines belong to something new.
  forgotten.Generation = Memory.Generation + 1;
  Memory = forgotten;
  RtcRam.Outcome.Lines.clear();
  RtcRam.Outcome.FailedLines.clear();
  Thermometer.Reading.clear();
  if (deviceKind == 2) Leds.Bits.Set(0);
  if (deviceKind == 1) Indicator.Segments.Set({});
}

// ---- Frames and the test timer ---------------------------------------------------

void TTestSession::TakeFrame(const TReceivedFrame &Frame) {
  // The time is taken before the frame is classified, so even an error frame or a dropped one
  // restarts the silence measurement.
  LastFrameTime = Clock();
  // The checksum is not looked at.
  const TFrameBuffer &payload = Frame.Payload;
  // The last page of a memory test sets State to tsNone inside TakeMemoryStep. The copy still
  // tells FrameTaken which test's record changed.
  const int test = State;
  switch (ClassifyTestFrame(State, Frame.Command())) {
  case TTestFrame::DeviceError:
    CountBadPacket(Link().CurrentDevice);
    // The count is set to 2, not raised by 2, whichever test runs; a failed page after it makes 3.
    // The return skips FrameTaken, so this change is not announced.
    Memory.Failures = 2;
    return;
  case TTestFrame::Thermometer: Thermometer.Reading = ThermometerText(payload); break;
  case TTestFrame::Converter: {
    const TConverterReading reading = ConverterReading(payload);
    Converter.Samples = reading.Samples;
    Converter.Current = reading.Current;
    break;
  }
  case TTestFrame::MemoryStep: TakeMemoryStep(payload); break;
  case TTestFrame::Dropped: return;
  }
  if (FrameTaken) FrameTaken(test);
}

void TTestSession::TakeMemoryStep(const TFrameBuffer &Frame) {
  const std::optional<TMemoryStep> step = MemoryTestStep(Frame, Memory.LastPage);
  if (!step) return; // too short to report a page
  Memory.Page = step->Page;
  Memory.Byte = step->Byte;
  Memory.Lines << step->Line;
  // A failed page stands in both lists: Lines has every page frame, FailedLines is what the
  // protocol prints.
  if (step->Failed) {
    Memory.Failures += 1;
    Memory.FailedLines << step->Line;
  }
  // Until the last page the verdict stays empty. The last page ends the test without a stop
  // command, and with State at tsNone the memory test lock is lifted before FrameTaken is called.
  if (!step->Ends) {
    Memory.Verdict.clear();
    return;
  }
  Memory.Verdict = MemoryVerdict(Memory.Failures);
  State = tsNone;
}

void TTestSession::Tick(TDeviceInfo &Device, int converterInterval) {
  if (State == tsClock) {
    TDateTime reading = 0;
    // Refused while another request waits: nothing is judged, the next poll asks again.
    if (ReadDeviceClock(Device, reading, false) != lrRequestRefused) {
      DeviceClock.Reading = TestClockText(reading);
      // Without a verdict the earlier text is left standing, not cleared.
      if (const std::optional<QString> verdict = ClockVerdict(DeviceClock.RunState, DeviceClock.PreviousReading, reading))
        DeviceClock.Verdict = *verdict;
      // Stored after the judgement, which needs the reading of the poll before. Stored earlier,
      // the two would always be equal and a running clock would look stopped.
      DeviceClock.PreviousReading = reading;
    }
  }
  if (TestFellSilent(State, converterInterval, LastFrameTime, Clock())) {
    // If the last memory page arrives while this box is open, State is already tsNone. Interrupt
    // then falls through to its default and the finished verdict survives.
    ShowLinkError(QStringLiteral("Ошибка"), lrNoAnswer);
    Interrupt(State); // as it stands after the box: its last frame may have come meanwhile
    State = tsNone;
  }
}

void TTestSession::Interrupt(int testState) {
  switch (testState) {
  // Results passes this text on as the converter's verdict, so the protocol shows the interruption
  // in place of a current. The last samples are kept.
  case tsConverter: Converter.Current = Interrupted; break;
  case tsThermometer: Thermometer.Reading = Interrupted; break;
  case tsMemory:
  case tsUnitMemory:
    Memory.Interrupted = true;
    Memory.Verdict = Interrupted;
    break;
  default: break;
  }
}

int TTestSession::MemoryProgress() const {
  // After silence on page 40 the progress stays at 40. After a normal end State is tsNone and
  // Interrupted is false, which gives 0.
  return MemoryTestRunning() || Memory.Interrupted ? Memory.Page : 0;
}

// ---- The tests -------------------------------------------------------------------

void TTestSession::StartIndicatorTest() {
  State = tsIndicator;
  Indicator.Run = true;
  Indicator.Ok = false;
  Indicator.Segments.Set({});
}

int TTestSession::SendIndication(TDeviceInfo &Device, const std::function<void()> &beforeSend) {
  const int result = Indicator.Segments.Flush(
      [&Device](const TIndication &bytes) { return devtest::SendIndication(Device, bytes); }, beforeSend);
  // A refused send is returned without a box, unlike the other failures; the caller sees
  // lrRequestRefused in the result.
  if (result != lrRequestRefused) ReportFailure(result);
  return result;
}

void TTestSession::StartClockTest() {
  State = tsClock;
  DeviceClock.Run = true;
  DeviceClock.Verdict.clear();
}

int TTestSession::SwitchClock(TDeviceInfo &Device, bool Run) {
  const int result = SwitchDeviceClock(Device, Run);
  if (result == lrOk) {
    // A reading from before the switch must not be compared with one after it: a clock just
    // stopped could differ from the older reading and be judged faulty.
    DeviceClock.PreviousReading = 0;
    DeviceClock.RunState = Run ? crsStarted : crsStopped;
  }
  ReportFailure(result);
  return result;
}

int TTestSession::RunRtcRam(TDeviceInfo &Device, const std::function<void()> &beforeSend) {
  // The mark and the emptied lists are set before the send and stay after a failure, so the
  // protocol then lists the test as run. StartMemoryTest, in contrast, puts its record back.
  RtcRam.Run = true;
  RtcRam.Outcome.Lines.clear();
  RtcRam.Outcome.FailedLines.clear();
  if (beforeSend) beforeSend();
  const int result = RunRtcRamTest(Device, RtcRam.Outcome); // the verdict stays after a failure
  ReportFailure(result);
  return result;
}

void TTestSession::StartRelayTest() {
  State = tsRelay;
  // The values are Run, SwitchesOn and SwitchesOff in order of declaration.
  Relay = {true, false, false};
}

int TTestSession::SwitchRelay(TDeviceInfo &Device, bool On) {
  const int result = devtest::SwitchRelay(Device, On);
  ReportFailure(result);
  return result;
}

int TTestSession::StartStream(int testState, const std::function<int()> &command) {
  const int before = State;
  State = testState;
  const int result = command();
  if (result != lrOk) {
    // When a running converter is re-timed, before is tsConverter too, so a failed command leaves
    // the old stream running and watched. If State has changed during the wait, that newer value
    // wins.
    if (State == testState) State = before; // unless something else has ended it meanwhile
    return result;
  }
  // Silence is counted from the accepted command, so time spent on its tries does not use up the
  // stream's limit.
  LastFrameTime = Clock();
  return lrOk;
}

int TTestSession::StartMemoryTest(TDeviceInfo &Device, int testState) {
  const TMemoryRecord before = Memory;
  TMemoryRecord started;
  started.Run = true;
  started.Test = testState;
  started.LastPage = MemoryTestLastPage(testState == tsUnitMemory ? 2 : 1);
  started.Generation = Memory.Generation + 1;
  // The new record has to be in place before the command is sent: a page frame that arrives during
  // the wait is stored in it and needs its LastPage to recognise the end.
  Memory = started;
  const int result = StartStream(testState, [&Device] { return devtest::StartMemoryTest(Device); });
  if (result != lrOk) Memory = before; // the tab as it was: unmarked, its lines and verdict kept
  ReportFailure(result);
  return result;
}

int TTestSession::StartConverter(TDeviceInfo &Device, int interval) {
  const int result = ChangeConverterInterval(Device, interval);
  // Only a start marks the test as run. ChangeConverterInterval called by itself leaves the mark
  // alone.
  if (result == lrOk) Converter.Run = true;
  return result;
}

int TTestSession::ChangeConverterInterval(TDeviceInfo &Device, int interval) {
  const int result =
      StartStream(tsConverter, [&Device, interval] { return SendConverterInterval(Device, interval); });
  ReportFailure(result);
  return result;
}

// A stop the device does not take leaves the test running: the timer still watches it.
int TTestSession::StopConverter(TDeviceInfo &Device) {
  // Interval 0 is the stop command. State is cleared only if the converter is still the running
  // test, so a late stop cannot end another one.
  const int result = SendConverterInterval(Device, 0);
  ReportFailure(result);
  if (result == lrOk && State == tsConverter) State = tsNone;
  return result;
}

int TTestSession::StartThermometer(TDeviceInfo &Device, int interval) {
  const int result =
      StartStream(tsThermometer, [&Device, interval] { return SendThermometerInterval(Device, interval); });
  ReportFailure(result);
  // The mark follows the accepted command, so a thermometer test that never started is reported as
  // not run.
  if (result == lrOk) Thermometer.Run = true;
  return result;
}

int TTestSession::StopThermometer(TDeviceInfo &Device) {
  const int result = SendThermometerInterval(Device, 0);
  ReportFailure(result);
  // The same check as in StopConverter: another test that has become the running one keeps its
  // state.
  if (result == lrOk && State == tsThermometer) State = tsNone;
  return result;
}

void TTestSession::StartLedTest() {
  State = tsLeds;
  Leds.Run = true;
  Leds.Bits.Set(0);
}

int TTestSession::SendLeds(TDeviceInfo &Device, const std::function<void()> &beforeSend) {
  return Leds.Bits.Flush([&Device](const std::uint8_t &bits) { return WriteLedBits(Device, bits); }, beforeSend);
}

TTestResults TTestSession::Results() const {
  TTestResults results;
  results.Indicator = {Indicator.Run, Indicator.Ok};
  results.Clock = {DeviceClock.Run, DeviceClock.Verdict};
  results.RtcRam = {RtcRam.Run, RtcRam.Outcome.FailedLines, RtcRam.Outcome.Verdict};
  results.Relay = {Relay.Run, Relay.SwitchesOn, Relay.SwitchesOff};
  const TLoggedTest memory{Memory.Run, Memory.FailedLines, Memory.Verdict};
  // One record serves both kinds of device, and Test picks the field to fill. The other field
  // keeps Run false, and with tsNone neither is filled, so the protocol says the test was not run.
  if (Memory.Test == tsMemory) results.Memory = memory;
  if (Memory.Test == tsUnitMemory) results.UnitMemory = memory;
  // These lists are matched by position. Swapping two fields of the same type in a result struct,
  // such as Samples and Verdict, would still compile but exchange their lines in the protocol.
  results.Converter = {Converter.Run, Converter.Samples, Converter.Current, Converter.InLimits};
  results.Thermometer = {Thermometer.Run, Thermometer.Ok};
  results.Leds = {Leds.Run, Leds.Ok};
  return results;
}

} // namespace devtest
