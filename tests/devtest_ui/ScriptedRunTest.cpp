// Whole test runs as an operator makes them: tests mode on, every test of the device
// kind with the operator's ticks, and the protocol written while tests mode is still on.
// The file must equal the reference byte for byte (Windows-1251, CR LF), its date and
// time aside, with the link counters of the run, which the device's own counts confirm.
// The ВСК-4М's run goes end to end, through the real port to a simulated device on a
// pseudo-terminal; the ТРМД's in memory.
#include "tests/devtest_ui/DevtestUiSupport.h"

#include "serial/CommPort.h"
#include "tests/support/SerialCommDir.h"
#include "tools/devsim/DeviceSimulator.h"

#include "devicelink/core/LinkSession.h"
#include "devtest/core/TestProtocol.h"
#include "devtest/forms/TestShape.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/ValueLabel.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

namespace {
// The window on the real serial port against a simulated device on a pseudo-terminal.
class DevtestOnPty : public DevtestWindowBase {
protected:
  TLinkPort &WindowPort() override { return port; }

  DeviceSimulator &AddDevice(int number, SimDeviceState state) {
    sims.push_back(std::make_unique<DeviceSimulator>(comDir.path(), number, std::move(state)));
    EXPECT_TRUE(sims.back()->isValid());
    for (const auto &[command, handler] : TestProgramHandlers()) sims.back()->setHandler(command, handler);
    return *sims.back();
  }

  TempDir comDir;
  SerialCommDir comm{comDir.path()};
  std::vector<std::unique_ptr<DeviceSimulator>> sims; // outlive the port, which closes first
  TCommPort port;
};

// A run on either: the streamed tests' frames come when the run sends them, and the
// test timer ticks only when the run calls it, on a clock the run sets.
template <class Fixture> class WholeRun : public Fixture {
protected:
  TFMain &Ready(TFMain &w) {
    EXPECT_TRUE(Link().DeviceConnected);
    w.Timer1->stop();
    w.Timer2->setInterval(int(std::chrono::milliseconds(24h).count()));
    w.Session.Clock = [this] { return now; };
    return w;
  }

  // Writes the protocol as the operator does and returns the file, the title's date
  // and time replaced by "STAMP".
  QByteArray WrittenProtocol(TFMain &w) {
    this->boxes.clear();
    w.ButtonNewProt->click();
    EXPECT_EQ(this->BoxesSaying("Файл-протокол создан"), 1);
    QFile file(ReportFilePath());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    const qsizetype from = bytes.indexOf(" \xEE\xF2 ") + 4; // " от " in Windows-1251
    const qsizetype to = bytes.indexOf("\r\n");
    EXPECT_GT(from, 4);
    return bytes.replace(from, to - from, "STAMP");
  }

  static QByteArray Golden(const char *name) {
    QFile file(QStringLiteral(DEVTEST_GOLDEN_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  TDateTime now = 40000.5;
};

// End to end: the real port and a pseudo-terminal.
class EndToEnd : public WholeRun<DevtestOnPty> {
protected:
  TFMain &ConnectedTo(SimDeviceState state) {
    state.testSecond = 24h;
    sim = &AddDevice(3, std::move(state));
    Start();
    ConnectThrough(3);
    return Ready(*main);
  }

  void SwitchTestsModeOn(TFMain &w) {
    w.BitBtnStartTestMode->click();
    ASSERT_TRUE(sim->waitForOutputIdle(3000ms));
    simAtStart = sim->counters();
  }

  // A frame the device sends on its own, fully taken by the window before it returns.
  void DeviceSends(const std::vector<std::uint8_t> &payload, const std::function<bool()> &shown) {
    sim->sendFrame(payload);
    ASSERT_TRUE(WaitServing(shown, 3000));
  }

  // The program's link counters since tests mode on are what went over the line.
  void CountersMatchTheLine() {
    ASSERT_TRUE(sim->waitForOutputIdle(3000ms));
    const SimCounters line = sim->counters();
    EXPECT_EQ(Link().CurrentDevice.BytesSent, double(line.bytesReceived - simAtStart.bytesReceived));
    EXPECT_EQ(Link().CurrentDevice.BytesReceived, double(line.bytesSent - simAtStart.bytesSent));
  }

  DeviceSimulator *sim = nullptr;
  SimCounters simAtStart;
};

// In memory, on the test clock.
class ScriptedRun : public WholeRun<DevtestWindowTest> {
protected:
  TFMain &ConnectedTo(SimDeviceState state) {
    state.testSecond = 24h;
    sim = &AddDevice(3, std::move(state));
    Start();
    ConnectThrough(3);
    return Ready(*main);
  }

  void SwitchTestsModeOn(TFMain &w) {
    w.BitBtnStartTestMode->click();
    sentAtStart = sim->bytesSent();
    requestsAtStart = sim->requestCount();
  }

  // The program's link counters since tests mode on are what went over the line: the
  // requests the device heard, and what it sent.
  void CountersMatchTheLine() {
    std::size_t heard = 0;
    for (std::size_t i = requestsAtStart; i < sim->requestCount(); ++i) heard += sim->requests()[i].wireBytes;
    EXPECT_EQ(sim->strayBytes(), 0u);
    EXPECT_EQ(Link().CurrentDevice.BytesSent, double(heard));
    EXPECT_EQ(Link().CurrentDevice.BytesReceived, double(sim->bytesSent() - sentAtStart));
  }

  InMemoryDevice *sim = nullptr;
  std::uint64_t sentAtStart = 0;
  std::size_t requestsAtStart = 0;
};
} // namespace

TEST_F(EndToEnd, IndicatorDeviceWholeRun) {
  SimDeviceState device = TestModeIndicator(1234);
  device.rtcRamFaults = {false, false, true, false};
  device.converterSamples = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007,
                             1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015};
  device.thermometerRaw = 637;
  device.memoryTest.every = 1ms;
  device.memoryTest.pattern = {0x55, 0xAA, 0xFF};
  device.memoryTest.failingPages = {5, 700};
  TFMain &w = ConnectedTo(device);
  SwitchTestsModeOn(w);

  // Indicator: the operator lights a few segments and a lamp and finds them lit.
  w.PageControl2->setCurrentWidget(w.TabSheet2);
  w.ButtonStartInd->click();
  for (int tag : {43, 44, 18, 52}) QTest::mouseClick(w.IndicatorShapes.at(tag), Qt::LeftButton);
  w.CheckBoxIndOk->click();

  // Device clock: started, then two polls a device second apart.
  w.PageControl2->setCurrentWidget(w.TabSheet3);
  w.ButtonTimeStart->click();
  TDateTime clock = 0;
  ASSERT_TRUE(TryEncodeDateTime({2009, 3, 5, 7, 8, 9, 0}, clock));
  sim->updateState([clock](SimDeviceState &s) {
    SetSimClockRunning(s, false);
    SetSimDeviceClock(s, clock);
  });
  w.Timer2Timer();
  sim->updateState([clock](SimDeviceState &s) { SetSimDeviceClock(s, clock + 1 / 86400.0); });
  w.Timer2Timer();
  ASSERT_EQ(w.StaticTextTestTimeRes->text(), "Часы исправны");

  // RTC RAM: the device reports its third pair failed.
  w.PageControl2->setCurrentWidget(w.TabSheet8);
  w.ButtonRAMStart->click();

  // Relay: on and off, both seen.
  w.PageControl2->setCurrentWidget(w.TabSheet4);
  w.ButtonReleStart->click();
  w.ButtonReleOn->click();
  w.CheckBoxReleOn->click();
  w.ButtonReleOff->click();
  w.CheckBoxReleOff->click();

  // Memory: every page written, two of them reported failed; the run waits for the end.
  w.PageControl2->setCurrentWidget(w.TabSheet5);
  w.ButtonMemoryStart->click();
  ASSERT_TRUE(WaitServing([&] { return main->Session.State == tsNone; }, 20000));
  ASSERT_EQ(w.StaticTextMemoryRes->text(), "Память неисправна");

  // Converter: one frame of samples, judged in limits (which stops the frames).
  w.PageControl2->setCurrentWidget(w.TabSheet6);
  w.ButtonADCStart->click();
  DeviceSends(SimConverterFrame(device), [&] { return !w.StaticTextADCRes->text().isEmpty(); });
  w.CheckBoxADCOK->click();

  // Thermometer: one reading, judged sound.
  w.PageControl2->setCurrentWidget(w.TabSheet7);
  w.ButtonTermoStart->click();
  DeviceSends(SimThermometerFrame(device), [&] { return !w.StaticTextTermo->text().isEmpty(); });
  w.CheckBoxTermoRes->click();

  ASSERT_TRUE(main->Session.ModeOn);
  ASSERT_EQ(main->Session.State, tsNone);
  EXPECT_TRUE(sim->state().ownStreams.empty());
  CountersMatchTheLine();
  const QByteArray written = WrittenProtocol(w);
  EXPECT_EQ(written, Golden("vsk-run.txt")) << written.toStdString();
}

TEST_F(ScriptedRun, UnitWholeRun) {
  SimDeviceState unit = Unit(77, {{3, 0x80}, {9, 0x00}});
  unit.memoryTest.every = 1ms;
  TFMain &w = ConnectedTo(unit);
  SwitchTestsModeOn(w);

  // Memory: all 4093 pages sound.
  w.PageControl1->setCurrentWidget(w.TabSheet1);
  w.ButtonMemoryStart1->click();
  ASSERT_TRUE(PassUntil([&] { return main->Session.State == tsNone; }, 30s));
  ASSERT_EQ(w.StaticTextMemoryRes1->text(), "Память исправна");

  // LEDs: green on, red on, green off; the operator saw each.
  w.PageControl1->setCurrentWidget(w.TabSheet9);
  w.ButtonLampPusk->click();
  for (TTestShape *led : {w.ShapeLampGreen, w.ShapeLampRed, w.ShapeLampGreen}) QTest::mouseClick(led, Qt::LeftButton);
  EXPECT_EQ(sim->state().ledBits, 1);
  w.CheckBoxLampResult->click();

  ASSERT_TRUE(main->Session.ModeOn);
  CountersMatchTheLine();
  const QByteArray written = WrittenProtocol(w);
  EXPECT_EQ(written, Golden("trmd-run.txt")) << written.toStdString();
}
