// The test session without a window, on a port in memory with a test clock: the
// frames a device streams during a test reach the test's record through the receive
// path, and the protocol is written from the record. A memory test of either kind
// with a failing page, a sound one, one the device leaves unfinished, and one whose
// first start answer is lost while the device's frames keep coming.
#include "devtest/core/TestSession.h"

#include "tests/support/SimulatedPorts.h"
#include "tools/devsim/SimAdcStreams.h"
#include "tools/devsim/SimMemoryTestStream.h"

#include "devicelink/core/Link.h"
#include "devicelink/core/LinkSession.h"
#include "platform/core/MessageBox.h"
#include "tests/support/ShownBox.h"

#include <gtest/gtest.h>
#include <chrono>
#include <cstring>

using namespace devtest;
using namespace std::chrono;

namespace {
class RunRecord : public ::testing::Test {
protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    RecordShownBoxes(boxes);
    Link().Port = &port;
    session.Clock = [this] { return 40000.5 + duration<double, std::milli>(ports.clock.Elapsed()).count() / 86400000.0; };
  }
  void TearDown() override {
    SetMessageBoxHandler({});
    QLocale::setDefault(QLocale::c());
  }

  // A device of the kind on COM3, connected, tests mode on.
  InMemoryDevice &Connect(SimDeviceState state) {
    InMemoryDevice &sim = ports.add(3, std::move(state));
    sim.addHandlers(MemoryTestHandlers());
    port.OpenLine(3, 115200);
    Link().CurrentDevice = TDeviceInfo{};
    std::strcpy(Link().CurrentDevice.PortName, "COM3");
    Link().CurrentDevice.PortBaud = 115200;
    Link().CurrentDevice.DeviceKind = sim.state().kind;
    Link().CurrentDevice.DeviceNumber = int(sim.state().number);
    Link().DeviceConnected = true;
    session.SwitchModeOn(0);
    return sim;
  }

  // The program's receive events and test timer, on the test's clock: bytes that have
  // arrived go to the receive path at once, the timer ticks each second. Until the
  // running test ends, or `limit` has passed.
  void RunUntilTheTestEnds(milliseconds limit) {
    const auto until = ports.clock.Now() + limit;
    auto nextTick = ports.clock.Now() + seconds(1);
    while (session.State != tsNone && ports.clock.Now() < until) {
      if (port.InBuffUsed() > 0) session.Frames.TakeReceivedBytes(port, TReceiveEvent::BytesStored);
      if (ports.clock.Now() >= nextTick) {
        session.Tick(Link().CurrentDevice, 1);
        nextTick += seconds(1);
      }
      ports.clock.Advance(milliseconds(1));
    }
  }

  QString Protocol() const { return ProtocolText(Link().CurrentDevice, session.Results(), "STAMP"); }

  int BoxesSaying(const QString &text) const {
    return int(std::count_if(boxes.begin(), boxes.end(), [&](const ShownBox &b) { return b.text == text; }));
  }

  SimulatedPorts ports;
  SimulatedPort port{ports};
  TTestSession session;
  std::vector<ShownBox> boxes;
};

SimDeviceState Device(int kind, std::vector<std::uint8_t> pattern, std::set<int> failing = {}) {
  SimDeviceState state;
  state.kind = kind;
  state.number = 1234;
  state.memoryTest.every = milliseconds(5);
  state.memoryTest.pattern = std::move(pattern);
  state.memoryTest.failingPages = std::move(failing);
  return state;
}

// A ВСК-4М writes each of its 1024 pages with three bytes, a ТРМД each of its 4093
// with one.
const std::vector<std::uint8_t> ThreeBytes{0x55, 0xAA, 0xFF};
const std::vector<std::uint8_t> OneByte{0xFF};

QString Line(int page, std::uint8_t byte, bool failed) {
  return QString::asprintf("страница %4d: запись байта %02Xh - ", page, byte) + (failed ? "Ошибка" : "OK");
}
} // namespace

TEST_F(RunRecord, EveryPageOfEitherKindReachesTheRecordAndTheProtocol) {
  struct Case {
    const char *what;
    int kind;
    std::vector<std::uint8_t> pattern;
    std::set<int> failing;
    bool firstStartAnswerLost;
  } cases[] = {
      {"ВСК-4М, page 10 fails", 1, ThreeBytes, {10}, false},
      {"ВСК-4М, sound", 1, ThreeBytes, {}, false},
      {"ТРМД, pages 10 and 4092 fail", 2, OneByte, {10, 4092}, false},
      {"ТРМД, sound", 2, OneByte, {}, false},
      // The device starts on the first 0x35 but its answer is lost; the retry starts it
      // again and is answered. Its frames come every 5 ms all along: while the tries
      // wait, while the late answer of the first try may still come, and after.
      {"ВСК-4М, page 10 fails, first start answer lost", 1, ThreeBytes, {10}, true},
      {"ТРМД, page 10 fails, first start answer lost", 2, OneByte, {10}, true},
      {"ВСК-4М, sound, first start answer lost", 1, ThreeBytes, {}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    InMemoryDevice &sim = Connect(Device(c.kind, c.pattern, c.failing));
    if (c.firstStartAnswerLost) sim.queueReplyTo(SimMemoryTestCommand, SimReply::AppliedButLost());
    const int test = c.kind == 1 ? tsMemory : tsUnitMemory;
    const int lastPage = c.kind == 1 ? 1023 : 4092;

    ASSERT_EQ(session.StartMemoryTest(Link().CurrentDevice, test), lrOk);
    EXPECT_EQ(sim.requestCount(), c.firstStartAnswerLost ? 2u : 1u);
    EXPECT_EQ(session.State, test);
    EXPECT_TRUE(session.Memory.Run);
    const auto started = ports.clock.Now();
    RunUntilTheTestEnds(seconds(60));
    EXPECT_EQ(session.State, tsNone);
    EXPECT_LT(ports.clock.Now() - started, seconds(25)); // it ended on its last page, not by a silence

    QStringList lines, failed;
    for (int page = 0; page <= lastPage; ++page)
      for (std::uint8_t byte : c.pattern) {
        lines << Line(page, byte, c.failing.count(page) != 0);
        if (c.failing.count(page) != 0) failed << lines.back();
      }
    ASSERT_FALSE(session.Memory.Lines.isEmpty());
    EXPECT_EQ(session.Memory.Lines.size(), lines.size());
    EXPECT_EQ(session.Memory.Lines.first().toStdString(), lines.first().toStdString());
    EXPECT_TRUE(session.Memory.Lines == lines) << "every page once, in order";
    EXPECT_EQ(session.Memory.FailedLines.join(" / ").toStdString(), failed.join(" / ").toStdString());
    EXPECT_EQ(session.Memory.Page, lastPage);
    EXPECT_EQ(session.Memory.Byte, 0xFF);
    EXPECT_EQ(session.Memory.Failures, failed.size());
    EXPECT_FALSE(session.Memory.Interrupted);
    const QString verdict = c.failing.empty() ? "Память исправна" : "Память неисправна";
    EXPECT_EQ(session.Memory.Verdict.toStdString(), verdict.toStdString());
    EXPECT_EQ(session.MemoryProgress(), 0);

    const QString section = QString(c.kind == 1 ? "6" : "2") + ". Тест памяти.\r\n" +
                            (failed.isEmpty() ? QString() : failed.join("\r\n") + "\r\n") + verdict + "\r\n\r\n";
    EXPECT_TRUE(Protocol().contains(section)) << Protocol().toStdString();
    EXPECT_TRUE(boxes.empty());
    port.SetOpen(false);
  }
}

// A frame with the error bit fails the test though every line reads "OK", and counts a
// bad packet.
TEST_F(RunRecord, AnErrorFrameFailsTheMemoryTest) {
  SimDeviceState state = Device(1, OneByte);
  state.memoryTest.errorBitPages = {700};
  Connect(state);
  Link().CurrentDevice.BadPackets = 0;
  ASSERT_EQ(session.StartMemoryTest(Link().CurrentDevice, tsMemory), lrOk);
  RunUntilTheTestEnds(seconds(30));
  EXPECT_EQ(session.Memory.Lines.size(), 1023); // page 700's frame carried the error instead
  EXPECT_TRUE(session.Memory.FailedLines.isEmpty());
  EXPECT_EQ(session.Memory.Verdict, "Память неисправна");
  EXPECT_EQ(Link().CurrentDevice.BadPackets, 1);
  EXPECT_TRUE(Protocol().contains("6. Тест памяти.\r\nПамять неисправна\r\n\r\n"));
}

// The device falls silent midway: 5 s after its last frame the test ends "Тест прерван"
// with the link-error box, its progress left at the last page.
TEST_F(RunRecord, ASilenceInterruptsTheMemoryTest) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    boxes.clear();
    SimDeviceState state = Device(kind, OneByte);
    state.memoryTest.stopAfterPage = 300;
    Connect(state);
    const int test = kind == 1 ? tsMemory : tsUnitMemory;
    ASSERT_EQ(session.StartMemoryTest(Link().CurrentDevice, test), lrOk);
    RunUntilTheTestEnds(seconds(30));
    EXPECT_EQ(session.State, tsNone);
    EXPECT_EQ(session.Memory.Lines.size(), 301);
    EXPECT_TRUE(session.Memory.Interrupted);
    EXPECT_EQ(session.Memory.Verdict, "Тест прерван");
    EXPECT_EQ(session.MemoryProgress(), 300);
    EXPECT_EQ(BoxesSaying("Нет связи с прибором"), 1);
    EXPECT_EQ(boxes.size(), 1u);
    const QString section = QString(kind == 1 ? "6" : "2") + ". Тест памяти.\r\nТест прерван\r\n\r\n";
    EXPECT_TRUE(Protocol().contains(section)) << Protocol().toStdString();
    port.SetOpen(false);
  }
}

// A start the device refuses leaves the record as it was: the protocol still reports the
// earlier test.
TEST_F(RunRecord, AFailedStartKeepsTheEarlierTest) {
  InMemoryDevice &sim = Connect(Device(1, OneByte, {5}));
  ASSERT_EQ(session.StartMemoryTest(Link().CurrentDevice, tsMemory), lrOk);
  RunUntilTheTestEnds(seconds(30));
  const TLoggedTest before = session.Results().Memory;
  ASSERT_EQ(before.Verdict, "Память неисправна");

  sim.queueReply(SimReply::WrongChecksum(), 3);
  EXPECT_EQ(session.StartMemoryTest(Link().CurrentDevice, tsMemory), lrBadChecksum);
  EXPECT_EQ(session.State, tsNone);
  const TLoggedTest after = session.Results().Memory;
  EXPECT_TRUE(after.Run);
  EXPECT_EQ(after.FailedLines, before.FailedLines);
  EXPECT_EQ(after.Verdict, before.Verdict);
  EXPECT_EQ(session.Memory.Lines.size(), 1024);
  EXPECT_EQ(BoxesSaying("Ошибка при передаче данных"), 1);
}

// The converter's and the thermometer's frames reach their records; the protocol
// reports the converter's last samples and current.
TEST_F(RunRecord, ConverterAndThermometerFramesReachTheirRecords) {
  InMemoryDevice &sim = Connect(Device(1, OneByte));
  sim.state().converterSamples.fill(4063);
  sim.state().thermometerRaw = 650;
  // Each start makes the device stream its frames every 5 ms; 0 stops them.
  using Frame = std::vector<std::uint8_t> (*)(SimDeviceState &);
  for (const auto &[command, frame] : {std::pair<std::uint8_t, Frame>{SimConverterCommand, SimConverterFrame},
                                       std::pair<std::uint8_t, Frame>{SimThermometerCommand, SimThermometerFrame}}) {
    sim.setHandler(command, [frame = frame](const SimRequest &request, SimDeviceState &state) {
      const bool on = !request.data().empty() && request.data()[0] != 0;
      state.streamFrame = nullptr;
      if (on) state.streamFrame = frame;
      state.streamEvery = milliseconds(on ? 5 : 0);
      return std::optional<SimAnswer>(SimAnswer{request.command(), {}});
    });
  }
  const auto streamFor = [&](milliseconds span) {
    const auto until = ports.clock.Now() + span;
    while (ports.clock.Now() < until) {
      if (port.InBuffUsed() > 0) session.Frames.TakeReceivedBytes(port, TReceiveEvent::BytesStored);
      ports.clock.Advance(milliseconds(1));
    }
  };

  ASSERT_EQ(session.StartConverter(Link().CurrentDevice, 1), lrOk);
  EXPECT_EQ(session.State, tsConverter);
  streamFor(milliseconds(50));
  EXPECT_EQ(session.Converter.Current, "I = 20,0 mA");
  EXPECT_TRUE(session.Converter.Samples.startsWith("4063  4063  "));
  session.Converter.InLimits = true;
  ASSERT_EQ(session.StopConverter(Link().CurrentDevice), lrOk);
  EXPECT_EQ(session.State, tsNone);
  EXPECT_TRUE(Protocol().contains("7. Тест АЦП.\r\n" + QString("4063  ").repeated(16) +
                                  "\r\nI = 20,0 mA\r\nЗначение в допустимых пределах\r\n\r\n"))
      << Protocol().toStdString();

  ASSERT_EQ(session.StartThermometer(Link().CurrentDevice, 1), lrOk);
  streamFor(milliseconds(50));
  EXPECT_EQ(session.Thermometer.Reading, "25,0");
  ASSERT_EQ(session.StopThermometer(Link().CurrentDevice), lrOk);
  EXPECT_EQ(session.State, tsNone);
  EXPECT_TRUE(Protocol().contains("8. Тест микросхемы термометра.\r\nТермометр не исправен\r\n"));
}
