#pragma once
// A run of the self-tests in tests mode, without a window: which test runs, what each
// test has found (its record), the frames the device sends during the tests, the test
// timer's work and the commands the tests send. The main window holds one session
// and draws its records; the protocol is written from them (Results). A new session
// starts as the program does: tests mode off, nothing run.

#include "devicelink/core/DeviceInfo.h"
#include "devicelink/core/ReceivedFrames.h"
#include "devicelink/frame/Frame.h"
#include "devtest/core/DeferredCommands.h"
#include "devtest/core/DeviceOutput.h"
#include "devtest/core/TestCommands.h"
#include "devtest/core/TestProtocol.h"
#include "devtest/core/TestRules.h"
#include "platform/core/DateTime.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace devtest {

// Run in each record is its tab's started mark: set when the test starts, cleared by
// tests mode on and by the reset. The protocol takes a test as run by it.

struct TIndicatorRecord {
  bool Run = false;
  TDeviceOutput<TIndication> Segments; // the four digits' segments and the lamps
  bool Ok = false;                     // "Индикация исправна" ticked
};

struct TClockRecord {
  bool Run = false;
  int RunState = crsNone;         // what the last clock command did
  TDateTime PreviousReading = 0;  // of the previous poll; 0: none
  QString Reading;                // the last poll as shown
  QString Verdict;                // "Часы исправны", "Часы не исправны" or empty
};

struct TRtcRamRecord {
  bool Run = false;
  TRtcRamOutcome Outcome; // the reset empties its lines and keeps the verdict
};

struct TRelayRecord {
  bool Run = false;
  bool SwitchesOn = false;  // "Реле включается" ticked
  bool SwitchesOff = false; // "Реле выключается" ticked
};

// The memory test of either kind: one device is connected at a time, and the reset
// that ends tests mode forgets it.
struct TMemoryRecord {
  bool Run = false;
  int Test = tsNone;        // tsMemory (ВСК-4М) or tsUnitMemory (ТРМД): the one started
  int LastPage = 0;
  int Page = 0;             // of the last frame
  std::uint8_t Byte = 0;    // the byte written on it
  int Failures = 0;         // failed writes; 2 after a frame with the error bit
  bool Interrupted = false; // the device fell silent
  QString Verdict;          // "Память исправна", "Память неисправна", "Тест прерван"; empty meanwhile
  QStringList Lines;        // one per page frame
  QStringList FailedLines;  // those of the failed writes
  unsigned Generation = 0;  // counts the starts and resets, so that a window can tell a new test from more lines
};

struct TConverterRecord {
  bool Run = false;
  QString Samples;       // the last frame's sixteen samples
  QString Current;       // "I = 4,9 mA", or "Тест прерван"
  bool InLimits = false; // "Значение в допустимых пределах" ticked
};

struct TThermometerRecord {
  bool Run = false;
  QString Reading; // "25,0", or "Тест прерван"
  bool Ok = false; // "Термометр исправен" ticked
};

struct TLedRecord {
  bool Run = false;
  TDeviceOutput<std::uint8_t> Bits; // bit 0 red, bit 1 green
  bool Ok = false;                  // "Светодиоды исправны" ticked
};

class TTestSession {
public:
  TTestSession();
  TTestSession(const TTestSession &) = delete;
  TTestSession &operator=(const TTestSession &) = delete;

  bool ModeOn = false;        // tests mode: the test panel is shown
  int State = tsNone;         // the running test
  TDateTime LastFrameTime = 0; // of the last frame, or of a streamed test's start
  // The local time the tests go by (frames, silences); the PC's unless a test sets its own.
  std::function<TDateTime()> Clock;

  TIndicatorRecord Indicator;
  TClockRecord DeviceClock;
  TRtcRamRecord RtcRam;
  TRelayRecord Relay;
  TMemoryRecord Memory;
  TConverterRecord Converter;
  TThermometerRecord Thermometer;
  TLedRecord Leds;

  // The receive path: the frames the device sends on its own while tests mode is on,
  // from the port's receive events. Each complete frame goes to TakeFrame.
  TLiveFrameCollector Frames;
  // Told after a frame changed the record of the test given (to be drawn).
  std::function<void(int testState)> FrameTaken;
  // Commands asked for while another request waits; they run once it is over.
  TDeferredCommands Deferred;

  // ---- The lock and tests mode -------------------------------------------------

  bool MemoryTestRunning() const { return State == tsMemory || State == tsUnitMemory; }
  // While a memory test runs, shows "Дождитесь окончания теста памяти" and returns
  // true: the caller does nothing else.
  bool RefuseDuringMemoryTest() const;

  // Tests mode on: no test marked, no clock command given; the device's indicator
  // (ВСК-4М) or LEDs (ТРМД) are to be switched off (SendIndication, SendLeds).
  void SwitchModeOn(int deviceKind);
  // The reset ("Сброс", and tests mode off after its stops): no test runs or is marked;
  // the operator's ticks of the indicator and relay, the clock command, the memory
  // test, the RTC RAM lines and the thermometer's reading are forgotten; the verdict
  // ticks of the converter, thermometer and LEDs, the clock's and converter's texts
  // and the RTC RAM verdict stay. The indicator or LEDs are to be switched off.
  void Reset(int deviceKind);

  // ---- Frames and the test timer -----------------------------------------------

  // A frame the receive path handed over: the error bit counts a bad packet of
  // CurrentDevice and fails a memory test; a frame with the running test's command
  // bits goes into its record; others are dropped.
  void TakeFrame(const TReceivedFrame &Frame);
  // The test timer's tick: the clock test's poll, then the silence of a streamed test
  // (converterInterval: the converter's measuring interval in seconds), which shows
  // the link-error box, writes "Тест прерван" and ends it.
  void Tick(TDeviceInfo &Device, int converterInterval);
  // Where the memory test's progress stands: the page of the last frame while it runs
  // or after a silence, otherwise 0.
  int MemoryProgress() const;

  // ---- The tests ---------------------------------------------------------------
  // Every command that fails shows the link-error box (caption "Ошибка") and leaves
  // the state and the records as they were; the result comes back.

  // The indicator test: started (segments off, to be sent), and the segments sent
  // (Indicator.Segments); beforeSend lets the window show what goes out.
  void StartIndicatorTest();
  int SendIndication(TDeviceInfo &Device, const std::function<void()> &beforeSend = {});
  // The clock test: started (its verdict emptied), and the device clock run or stopped (0x37).
  void StartClockTest();
  int SwitchClock(TDeviceInfo &Device, bool Run);
  // The RTC RAM test (0x38): marked and its lines emptied (beforeSend lets the window
  // show that while it waits), then those of the answer and its verdict.
  int RunRtcRam(TDeviceInfo &Device, const std::function<void()> &beforeSend = {});
  // The relay test: started (both ticks cleared), and the relay switched (0x34).
  void StartRelayTest();
  int SwitchRelay(TDeviceInfo &Device, bool On);
  // The memory test (0x35) of the test state given; its frames then fill Memory.
  int StartMemoryTest(TDeviceInfo &Device, int testState);
  // The converter (0x39): started, re-timed (also restarting a stopped stream) or stopped.
  int StartConverter(TDeviceInfo &Device, int interval);
  int ChangeConverterInterval(TDeviceInfo &Device, int interval);
  int StopConverter(TDeviceInfo &Device);
  // The thermometer chip (0x3A) at the converter's interval: started or stopped.
  int StartThermometer(TDeviceInfo &Device, int interval);
  int StopThermometer(TDeviceInfo &Device);
  // The LED test of a ТРМД: started (LEDs off, to be sent), and the LEDs sent (0x3B,
  // its failure not shown).
  void StartLedTest();
  int SendLeds(TDeviceInfo &Device, const std::function<void()> &beforeSend = {});

  // What the protocol reports.
  TTestResults Results() const;

private:
  // A stream's start: the test counts as running while its command waits, so that its
  // first frames count whenever the link hands them over; a start that fails puts the
  // state back (and reports nothing).
  int StartStream(int testState, const std::function<int()> &command);
  void TakeMemoryStep(const TFrameBuffer &Frame);
  void Interrupt(int testState);
};

} // namespace devtest
