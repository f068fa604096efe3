// The test program's device commands, its identify variant and its link-error box,
// against a device in memory that knows the test commands.
#include "devtest/core/DevtestCommands.h"
#include "devtest/core/MemoryTestRun.h"
#include "devtest/core/TestCommands.h"
#include "tests/support/SimulatedPorts.h"
#include "tools/devsim/SimMemoryTestStream.h"
#include "tools/devsim/SimSelfTestCommands.h"
#include "tools/devsim/SimTestCommands.h"

#include "devicelink/core/Link.h"
#include "devicelink/core/LinkSession.h"
#include "devicelink/core/Search.h"
#include "platform/core/MessageBox.h"
#include "tests/support/ShownBox.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace devtest;

namespace {
using Bytes = std::vector<std::uint8_t>;

// A device in memory on COM3, with its line opened and its TDeviceInfo filled in by hand. No
// connect or identify runs beforehand, so the requests the device has recorded are those of the
// test's own calls.
class DevtestCommands : public ::testing::Test {
protected:
  void SetUp() override {
    sim.addHandlers(TestCommandHandlers());
    port.OpenLine(3, 115200);
    // The commands are given a device but no port; they find the port through Link().
    Link().Port = &port;
    RecordShownBoxes(boxes);
    std::strcpy(device.PortName, "COM3");
    device.PortBaud = 115200;
    device.DeviceKind = 1;
    device.DeviceNumber = 1234;
  }
  void TearDown() override {
    // The handler records into this fixture's boxes, so it has to go before they are destroyed.
    SetMessageBoxHandler({});
  }

  // The payloads the device received, in order.
  std::vector<Bytes> Received() const {
    std::vector<Bytes> payloads;
    for (const SimRequest &request : sim.requests()) payloads.push_back(request.payload);
    return payloads;
  }

  // Declared before sim and port, which are both made from it; members are built in this order.
  SimulatedPorts ports;
  InMemoryDevice &sim = ports.add(3, [] {
    SimDeviceState state;
    state.number = 1234;
    state.testMode = true;
    return state;
  }());
  SimulatedPort port{ports};
  TDeviceInfo device{};
  std::vector<ShownBox> boxes;
};
} // namespace

TEST_F(DevtestCommands, TestModeQuerySendsItsBareRequest) {
  // The query carries number 0, although the device's number is 1234: after 0x32 come three bytes
  // of number and two of data length, all zero.
  EXPECT_EQ(QueryTestMode(device), lrOk);
  sim.state().testMode = false;
  EXPECT_GT(QueryTestMode(device), 0); // the device error of a device not in test mode
  const std::vector<Bytes> sent = Received();
  // A refused query may be sent more than once, so the first and the last request are compared and
  // not an exact count.
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[0], (Bytes{0x32, 0, 0, 0, 0, 0}));
  EXPECT_EQ(sent.back(), (Bytes{0x32, 0, 0, 0, 0, 0}));
}

TEST_F(DevtestCommands, LedBitsGoToTheDevicesNumber) {
  // Kind and number differ from the fixture's, which shows that the header is filled from the
  // device passed in.
  device.DeviceKind = 2;
  device.DeviceNumber = 300;
  EXPECT_EQ(WriteLedBits(device, 3), lrOk);
  // 2C 01 00 is 300 with its low byte first, 01 00 the length of the data, and 03 the LED bits.
  EXPECT_EQ(Received(), (std::vector<Bytes>{{0x3B, 0x2C, 0x01, 0x00, 0x01, 0x00, 0x03}}));
  EXPECT_EQ(sim.state().ledBits, 3);
}

TEST_F(DevtestCommands, NumberWriteTakesTheNumberTheDeviceAnswersWith) {
  EXPECT_EQ(WriteDeviceNumber(1000, device), lrOk);
  // The header has number 0; the new number is the data, E8 03 00 for 1000.
  EXPECT_EQ(Received(), (std::vector<Bytes>{{0x3E, 0, 0, 0, 0x03, 0, 0xE8, 0x03, 0}}));
  EXPECT_EQ(device.DeviceNumber, 1000);
  EXPECT_EQ(sim.state().number, 1000u);
}

// After a failed write the device is asked which number it has: the write may have been
// taken although its answer was spoilt or lost.
TEST_F(DevtestCommands, FailedNumberWriteAsksTheDeviceForItsNumber) {
  // deviceHas is the number the simulated device ends up with, shown the one the program holds for
  // it afterwards. They differ in the last case, where the device can't be asked.
  struct Case {
    const char *what;
    SimReply writeFault;
    bool identifyAnswers;
    int result;
    std::uint32_t deviceHas;
    int shown;
  } cases[] = {
      // The device took 1000 and each answer came with a wrong checksum.
      {"spoilt answers", SimReply::WrongChecksum(), true, lrBadChecksum, 1000, 1000},
      // The requests never reached it.
      {"no answers", SimReply::NoAnswer(), true, lrNoAnswer, 1234, 1234},
      // It took 1000 but stays silent afterwards: nothing better than the old number.
      {"silent afterwards", SimReply::WrongChecksum(), false, lrBadChecksum, 1000, 1234},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // One device serves all the cases, so its number, its recorded requests and the count of bad
    // packets start afresh in each.
    sim.state().number = 1234;
    sim.clearRequests();
    device.DeviceNumber = 1234;
    device.BadPackets = 0;
    // Three faults use up the three tries of the write, so the next request, the identify, meets a
    // normal answer unless three more faults are queued for it.
    sim.queueReply(c.writeFault, 3);
    if (!c.identifyAnswers) sim.queueReply(SimReply::NoAnswer(), 3);

    // The result is the write's own error, even when the identify after it succeeds.
    EXPECT_EQ(WriteDeviceNumber(1000, device), c.result);
    EXPECT_EQ(sim.state().number, c.deviceHas);
    EXPECT_EQ(device.DeviceNumber, c.shown);
    const std::vector<Bytes> sent = Received();
    // Three writes and one answered identify make 4 requests; three writes and three unanswered
    // identifies make 6.
    ASSERT_EQ(sent.size(), c.identifyAnswers ? 4u : 6u);
    EXPECT_EQ(sent[3], (Bytes{0x00, 0, 0, 0, 0, 0})); // identify, number 0
    // Every failed exchange counts, the identify's too.
    EXPECT_EQ(device.BadPackets, c.identifyAnswers ? 3 : 6);
  }
}

TEST_F(DevtestCommands, IdentifyKeepsTheCalibrationCodeOfEveryKind) {
  sim.state().kind = 2;
  sim.state().calibCode = 0x3005;
  sim.state().versionText = "ver 2.0";
  std::uint8_t signature[5] = {};
  // Both functions are called with their namespace: with devtest's names brought in, a bare
  // IdentifyDevice would be ambiguous.
  EXPECT_EQ(devtest::IdentifyDevice(signature, device), lrOk);
  EXPECT_EQ(device.DeviceKind, 2);
  EXPECT_EQ(device.CalibCode, 0x3005);
  EXPECT_STREQ(device.VersionText, "ver 2.0");

  TDeviceInfo shared{};
  EXPECT_EQ(::IdentifyDevice(signature, shared), lrOk);
  EXPECT_EQ(shared.CalibCode, 0); // where the other programs keep none
}

// The codes that bring a box here are no answer and a bad checksum. The 3 in the table is what a
// device error 1 turns into (1 + 2); it brings no box and leaves the count alone.
TEST_F(DevtestCommands, LinkErrorBoxCountsABadPacketForEachBoxShown) {
  struct Case {
    int code;
    const char *text;
  } cases[] = {{lrNoAnswer, "Нет связи с прибором"}, {lrBadChecksum, "Ошибка при передаче данных"},
               {lrOk, nullptr},         {3, nullptr},
               {lrFrameStalled, nullptr}, {lrPortMissing, nullptr},
               {-1, nullptr}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    boxes.clear();
    // Starting from 5 makes either outcome visible: 5 stays without a box, and one box makes it 6.
    Link().CurrentDevice.BadPackets = 5;
    const int shown = ShowLinkError("Заголовок", c.code, TestLinkErrors);
    if (c.text == nullptr) {
      EXPECT_EQ(shown, 0);
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(Link().CurrentDevice.BadPackets, 5);
      continue;
    }
    // The result tells the two outcomes apart: IDOK after a box, 0 when none was shown.
    EXPECT_EQ(shown, IDOK);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(boxes[0].caption, "Заголовок");
    EXPECT_EQ(boxes[0].flags, MB_ICONWARNING);
    EXPECT_EQ(Link().CurrentDevice.BadPackets, 6);
  }
}

TEST_F(DevtestCommands, SelfTestCommandsCarryTheDevicesNumberAndTheirData) {
  // SetUp adds the test program's handlers alone; the indicator, relay and clock commands need
  // these as well.
  sim.addHandlers(DeviceTestHandlers());
  EXPECT_EQ(SendIndication(device, {0x01, 0x00, 0x00, 0x04, 0x02}), lrOk);
  EXPECT_EQ(sim.state().indication, (std::array<std::uint8_t, 5>{0x01, 0x00, 0x00, 0x04, 0x02}));
  EXPECT_EQ(SwitchRelay(device, true), lrOk);
  EXPECT_TRUE(sim.state().relayOn);
  EXPECT_EQ(SwitchRelay(device, false), lrOk);
  EXPECT_FALSE(sim.state().relayOn);
  // False stops the clock and sends 00, true starts it and sends 01.
  EXPECT_EQ(SwitchDeviceClock(device, false), lrOk);
  EXPECT_TRUE(sim.state().clockStoppedAt.has_value());
  EXPECT_EQ(SwitchDeviceClock(device, true), lrOk);
  EXPECT_FALSE(sim.state().clockStoppedAt.has_value());
  // In each request D2 04 00 is 1234, low byte first, followed by the two-byte data length: 05 00
  // for the indication and 01 00 for a switch.
  EXPECT_EQ(Received(), (std::vector<Bytes>{{0x33, 0xD2, 0x04, 0x00, 0x05, 0x00, 0x01, 0x00, 0x00, 0x04, 0x02},
                                            {0x34, 0xD2, 0x04, 0x00, 0x01, 0x00, 0x01},
                                            {0x34, 0xD2, 0x04, 0x00, 0x01, 0x00, 0x00},
                                            {0x37, 0xD2, 0x04, 0x00, 0x01, 0x00, 0x00},
                                            {0x37, 0xD2, 0x04, 0x00, 0x01, 0x00, 0x01}}));
}

TEST_F(DevtestCommands, RtcRamTestReportsEachPairTheDeviceAnswers) {
  sim.addHandlers(DeviceTestHandlers());
  // The third fault belongs to byte 00h. It turns that line alone into an error, and this one bad
  // pair is enough for the bad verdict.
  sim.state().rtcRamFaults = {false, false, true, false};
  TRtcRamOutcome outcome;
  EXPECT_EQ(RunRtcRamTest(device, outcome), lrOk);
  EXPECT_EQ(Received(), (std::vector<Bytes>{{0x38, 0xD2, 0x04, 0x00, 0x00, 0x00}}));
  EXPECT_EQ(outcome.Lines, (QStringList{"Запись байта 55h - ОК", "Запись байта AAh - ОК", "Запись байта 00h - Ошибка",
                                        "Запись байта FFh - ОК"}));
  EXPECT_EQ(outcome.Verdict, "ОЗУ RTC не исправно");

  // No answer: three tries of 2.5 s each, and the outcome is left as it was.
  sim.queueReply(SimReply::NoAnswer(), 3);
  TRtcRamOutcome untouched;
  untouched.Verdict = "earlier";
  const auto silent = ports.clock.Now();
  EXPECT_EQ(RunRtcRamTest(device, untouched), lrNoAnswer);
  // The 7500 ms are measured on the simulated ports' clock.
  EXPECT_GE(ports.clock.Now() - silent, std::chrono::milliseconds(3 * 2500));
  EXPECT_EQ(untouched.Verdict, "earlier");
  EXPECT_TRUE(untouched.Lines.isEmpty());
}

TEST_F(DevtestCommands, MemoryTestStartsTheDevicesStream) {
  sim.addHandlers(MemoryTestHandlers());
  // Success means that the device has started; the stream itself isn't read here, and the state
  // still shows the test running.
  EXPECT_EQ(StartMemoryTest(device), lrOk);
  EXPECT_EQ(Received(), (std::vector<Bytes>{{0x35, 0xD2, 0x04, 0x00, 0x00, 0x00}}));
  EXPECT_TRUE(sim.state().memoryTest.running);

  // A device that refuses it: its error is a failure.
  sim.setHandler(0x35, [](const SimRequest &request, SimDeviceState &) {
    return std::optional<SimAnswer>(SimAnswer{std::uint8_t(request.command() | 0x40), {0x90}});
  });
  EXPECT_NE(StartMemoryTest(device), lrOk);
}

TEST_F(DevtestCommands, DeviceErrorIsAFailureNotASilentSuccess) {
  sim.addHandlers(DeviceTestHandlers());
  // The device refuses the relay with its error 1.
  sim.setHandler(0x34, [](const SimRequest &request, SimDeviceState &) {
    return std::optional<SimAnswer>(SimAnswer{std::uint8_t(request.command() | 0x40), {1}});
  });
  EXPECT_EQ(SwitchRelay(device, true), 1 + 2); // device error n gives n + 2
  EXPECT_FALSE(sim.state().relayOn);
}
