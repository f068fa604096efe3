#include "devicelink/core/LinkSession.h"
#include "devicelink/frame/Frame.h"
#include "platform/core/SerialPortList.h"
#include "tests/devsim/SimTestSupport.h"
#include "tests/devsim/SlaveLine.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"
#include "tools/devsim/DeviceSimulator.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {
struct AnswerCase {
  const char *what;
  SimDeviceState state;
  Bytes request;
  Bytes answer;
};

SimDeviceState State(int kind, std::uint32_t number, std::uint16_t calib, std::string version,
                     std::vector<SimSubDevice> subs = {}) {
  SimDeviceState state;
  state.kind = kind;
  state.number = number;
  state.calibCode = calib;
  state.versionText = std::move(version);
  state.subDevices = std::move(subs);
  return state;
}

TEST(DeviceSimulator, AnswersTheLinkCommandsWithTheExactBytes) {
  const AnswerCase cases[] = {
      {"identify, kind 1, number DB C0 12 escaped",
       State(1, 0x12C0DB, 0x0305, "ver 1.0"),
       {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x15, 0xC0},
       {0xC0, 0x00, 0x00, 0xDB, 0xDD, 0xDB, 0xDC, 0x12, 0x10, 0x00, 0x4B, 0x4C, 0x56, 0x52, 0x00, 0x01,
        0x00, 0x05, 0x03, 0x76, 0x65, 0x72, 0x20, 0x31, 0x2E, 0x30, 0x44, 0xC0}},
      {"identify, kind -1 as a signed byte",
       State(-1, 77, 0, "v2"),
       {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x15, 0xC0},
       {0xC0, 0x00, 0x00, 0x4D, 0x00, 0x00, 0x0B, 0x00, 0x4B, 0x4C, 0x56, 0x52, 0x00, 0xFF, 0x00, 0x00,
        0x00, 0x76, 0x32, 0x63, 0xC0}},
      {"sub-devices of a ТРМД",
       State(2, 77, 0, "ver 2", {{17, 0x80}, {25, 0x00}}),
       RequestFrame(0x21),
       {0xC0, 0x00, 0x21, 0x4D, 0x00, 0x00, 0x08, 0x00, 0x11, 0x00, 0x00, 0x80, 0x19, 0x00, 0x00, 0x00, 0x73, 0xC0}},
  };
  for (const auto &c : cases) {
    TempDir dir;
    DeviceSimulator sim(dir.path(), 3, c.state);
    ASSERT_TRUE(sim.isValid());
    SlaveLine line(sim.linkPath());
    ASSERT_TRUE(line.isOpen());
    ASSERT_TRUE(line.write(c.request));
    EXPECT_EQ(line.read(c.answer.size()), c.answer) << c.what;
  }
}

TEST(DeviceSimulator, RecordsWhatItReceivedInOrder) {
  TempDir dir;
  DeviceSimulator sim(dir.path(), 4);
  SlaveLine line(sim.linkPath());
  sim.setEcho(0x05, {0xAA});

  Bytes damaged = RequestFrame(0x05, 0x010203, {0x09});
  damaged[damaged.size() - 2] ^= 0x01;  // checksum
  line.flush();
  ASSERT_TRUE(line.write(RequestFrame(0x12, 0x123456, {0x09, 0x03, 0x05})));
  ASSERT_TRUE(line.write({0x11, 0x22}));  // outside any frame
  ASSERT_TRUE(line.write(damaged));
  ASSERT_TRUE(line.write(RequestFrame(0x05, 7)));
  ASSERT_TRUE(sim.waitForRequests(3, 5s));

  const auto requests = sim.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].command(), 0x12);
  EXPECT_EQ(requests[0].number(), 0x123456u);
  EXPECT_EQ(requests[0].dataLength(), 3);
  EXPECT_EQ(requests[0].data(), (Bytes{0x09, 0x03, 0x05}));
  EXPECT_TRUE(requests[0].checksumOk);
  EXPECT_TRUE(requests[0].flushedBefore);
  EXPECT_EQ(requests[0].wireBytes, 13u);
  EXPECT_FALSE(requests[1].checksumOk);
  EXPECT_FALSE(requests[2].flushedBefore);
  EXPECT_EQ(requests[2].number(), 7u);
  EXPECT_EQ(sim.counters().strayBytes, 2u);
  EXPECT_GE(sim.counters().flushes, 1u);

  // Neither the unknown command 0x12 nor the damaged request is answered: the first
  // bytes to come are the answer to the last request.
  const Bytes answer = WireFrame(AnswerPayload({0x05, {0xAA}}, 1));
  EXPECT_EQ(line.read(answer.size()), answer);
}

TEST(DeviceSimulator, SendsFramesOnItsOwn) {
  TempDir dir;
  DeviceSimulator sim(dir.path(), 5);
  SlaveLine line(sim.linkPath());
  const Bytes reading = LiveReadingPayload(1, {0x08, 0x03, 0x05, 0x14, 0x07, 0x09}, -200);
  sim.sendFrame(reading);
  EXPECT_EQ(line.read(WireFrame(reading).size()), WireFrame(reading));
  EXPECT_EQ(reading, (Bytes{0x0A, 0x01, 0x00, 0x00, 0x08, 0x00, 0x08, 0x03, 0x05, 0x14, 0x07, 0x09, 0x38, 0xFF}));

  // A frame in pieces comes whole, the later piece after its pause.
  const Bytes frame = WireFrame(LiveReadingPayload(1, {0x08, 0x03, 0x05, 0x14, 0x07, 0x09}, 5, 0x0E));
  sim.sendInPieces({Bytes(frame.begin(), frame.begin() + 4), Bytes(frame.begin() + 4, frame.end())}, 150ms);
  EXPECT_EQ(line.read(4), Bytes(frame.begin(), frame.begin() + 4));
  const auto firstEnd = line.lastByteAt();
  EXPECT_EQ(line.read(frame.size() - 4), Bytes(frame.begin() + 4, frame.end()));
  EXPECT_GE(line.firstByteAt() - firstEnd, 100ms);

  // A spoilt checksum stays a closed frame, with nothing to escape added.
  const Bytes spoilt = WithWrongChecksum(frame);
  ASSERT_EQ(spoilt.size(), frame.size());
  EXPECT_NE(spoilt[spoilt.size() - 2], frame[frame.size() - 2]);
  EXPECT_EQ(Bytes(spoilt.begin(), spoilt.end() - 2), Bytes(frame.begin(), frame.end() - 2));
}

// One frame from the line, C0 to C0, with the arrival time of each byte.
struct TimedFrame {
  Bytes bytes;
  std::vector<SlaveLine::Clock::time_point> at;
};

TimedFrame ReadTimedFrame(SlaveLine &line) {
  TimedFrame frame;
  for (;;) {
    const Bytes next = line.read(1, 3s);
    if (next.empty()) return frame;
    frame.bytes.push_back(next[0]);
    frame.at.push_back(line.firstByteAt());
    if (next[0] == 0xC0 && frame.bytes.size() > 1) return frame;
  }
}

// The decoded payload and whether its checksum is right.
std::pair<Bytes, bool> Decoded(const Bytes &frame) {
  TFrameBuffer in{}, out{};
  in.Length = int(frame.size()) - 1;
  std::copy(frame.begin(), frame.end() - 1, in.Data);
  DecodeFrame(in, out);
  if (out.Length < 1) return {{}, false};
  return {Bytes(out.Data, out.Data + out.Length - 1), out.Data[out.Length - 1] == FrameChecksum(out.Data, out.Length)};
}

// The live stream's variants: another command byte, frames in two pieces with a pause
// between them, and every n-th frame with a spoilt checksum.
TEST(DeviceSimulator, LiveStreamCarriesTheAskedCommandSplitsFramesAndSpoilsChecksums) {
  TempDir dir;
  SimDeviceState state;
  state.number = 5;
  state.liveOn = true;
  state.liveEvery = 400ms;
  state.load = 123;
  state.liveCommand = 0x8A;
  state.liveSplitGap = 200ms;
  state.liveBadChecksumEvery = 2;
  DeviceSimulator sim(dir.path(), 5, state, SimOptions{0, false});
  SlaveLine line(sim.linkPath());
  ASSERT_TRUE(line.isOpen());

  for (int reading = 1; reading <= 2; ++reading) {
    const TimedFrame frame = ReadTimedFrame(line);
    ASSERT_GE(frame.bytes.size(), 18u);
    const std::size_t half = frame.bytes.size() / 2;
    EXPECT_GE(frame.at[half] - frame.at[half - 1], 150ms) << "reading " << reading;
    EXPECT_LT(frame.at[half - 1] - frame.at[0], 100ms) << "reading " << reading;
    const auto [payload, checksumOk] = Decoded(frame.bytes);
    ASSERT_EQ(payload.size(), 14u);
    EXPECT_EQ(payload[0], 0x8A);
    EXPECT_EQ(payload[12], 123);
    EXPECT_EQ(checksumOk, reading == 1) << "reading " << reading;
  }
}

std::vector<QString> ListedPorts() {
  std::vector<QString> names;
  for (const auto &port : SystemSerialPorts()) names.push_back(port.name);
  return names;
}

TEST(DeviceSimulator, AStreamRunsOnWhileRequestsAreAnsweredFrameByFrame) {
  // A 20 ms stream of a test's payload on a paced line, while requests go back and
  // forth: every frame on the line is whole, either a stream frame or an answer, and
  // every request gets its answer.
  TempDir dir;
  DeviceSimulator sim(dir.path(), 5, {}, SimOptions{115200});
  SlaveLine line(sim.linkPath());
  const Bytes streamed = {0x14, 0x01, 0x00, 0x00, 0x03, 0x00, 0x11, 0xC0, 0xDB};
  sim.setEcho(0x1F, Bytes(264, 0x5A));
  const Bytes page = AnswerPayload({0x1F, Bytes(264, 0x5A)}, 1);
  sim.setStream(20ms, streamed);

  int answers = 0, streamFrames = 0;
  const auto start = SlaveLine::Clock::now();
  for (int request = 0; request < 10; ++request) {
    ASSERT_TRUE(line.write(RequestFrame(0x1F, 1, {0x00, std::uint8_t(request)})));
    for (bool answered = false; !answered;) {
      const TimedFrame frame = ReadTimedFrame(line);
      ASSERT_GE(frame.bytes.size(), 2u);
      const auto [payload, checksumOk] = Decoded(frame.bytes);
      EXPECT_TRUE(checksumOk);
      answered = payload == page;
      if (answered) ++answers;
      else if (payload == streamed) ++streamFrames;
      else ADD_FAILURE() << "a frame that is neither: " << payload.size() << " bytes";
    }
  }
  const auto took = SlaveLine::Clock::now() - start;
  EXPECT_EQ(answers, 10);
  EXPECT_GE(streamFrames, 3);
  EXPECT_LE(streamFrames, took / 20ms + 1);

  // Stopped, nothing more comes.
  sim.setStream(0ms);
  line.read(10'000, 60ms); // what was on its way
  EXPECT_TRUE(line.read(1, 100ms).empty());
}

TEST(DeviceSimulator, ThePortLeavesTheListAndComesBack) {
  TempDir dir;
  qputenv("SERIALCOMM_DIR", dir.path().toLocal8Bit());
  {
    DeviceSimulator sim(dir.path(), 6);
    EXPECT_EQ(ListedPorts(), std::vector<QString>{"COM6"});
    sim.unpublish();
    EXPECT_TRUE(ListedPorts().empty());
    sim.publish();
    EXPECT_EQ(ListedPorts(), std::vector<QString>{"COM6"});

    SlaveLine before(sim.linkPath());
    const QString oldSlave = sim.slavePath();
    sim.hangUp();
    EXPECT_TRUE(ListedPorts().empty());
    // The program's open port sees the hang-up.
    pollfd pfd{before.fd(), POLLIN, 0};
    ASSERT_EQ(poll(&pfd, 1, 5000), 1);
    EXPECT_TRUE(pfd.revents & POLLHUP);
    char byte;
    EXPECT_LE(::read(before.fd(), &byte, 1), 0);

    ASSERT_TRUE(sim.reopen());
    EXPECT_EQ(ListedPorts(), std::vector<QString>{"COM6"});
    EXPECT_NE(sim.slavePath(), oldSlave);
    SlaveLine after(sim.linkPath());
    ASSERT_TRUE(after.write(RequestFrame(0x00)));
    EXPECT_EQ(after.read(4).size(), 4u);
  }
  // Gone with the simulator.
  EXPECT_FALSE(QFileInfo::exists(dir.file("COM6")));
  EXPECT_FALSE(QFileInfo(dir.file("COM6")).isSymLink());
  qunsetenv("SERIALCOMM_DIR");
}

TEST(DeviceSimulator, CanHangUpAtARequestInsteadOfAnswering) {
  TempDir dir;
  DeviceSimulator sim(dir.path(), 8);
  sim.setRequestObserver([&](const SimRequest &request) {
    if (request.command() == 0x00) sim.hangUp();
  });
  SlaveLine line(sim.linkPath());
  ASSERT_TRUE(line.write(RequestFrame(0x00)));
  pollfd pfd{line.fd(), POLLIN, 0};
  ASSERT_EQ(poll(&pfd, 1, 5000), 1);
  EXPECT_TRUE(pfd.revents & POLLHUP);
  char byte;
  EXPECT_LE(::read(line.fd(), &byte, 1), 0);  // the answer went with the pty
  EXPECT_FALSE(QFileInfo(sim.linkPath()).isSymLink());
}

TEST(DeviceSimulator, PacesItsAnswersLikeA115200BaudLine) {
  TempDir dir;
  DeviceSimulator sim(dir.path(), 7, {}, SimOptions{115200});
  SlaveLine line(sim.linkPath());
  // 270 data bytes of 0x11: payload 276, checksum plain, frame 280 bytes.
  sim.setEcho(0x1F, Bytes(270, 0x11));
  const Bytes expected = WireFrame(AnswerPayload({0x1F, Bytes(270, 0x11)}, 1));
  ASSERT_EQ(expected.size(), 280u);

  const Bytes request = RequestFrame(0x1F, 1, {0x00, 0x00});  // 12 bytes on the wire
  const auto sent = SlaveLine::Clock::now();
  ASSERT_TRUE(line.write(request));
  ASSERT_EQ(line.read(expected.size()), expected);

  const double byteUs = 11e6 / 115200;  // 95.49 µs
  const auto sinceRequest = [&](SlaveLine::Clock::time_point at) {
    return std::chrono::duration<double, std::micro>(at - sent).count();
  };
  // The device hears the request's 12 bytes first; each answer byte then takes one
  // byte time. A late reader only sees bytes later, never earlier.
  EXPECT_GE(sinceRequest(line.firstByteAt()), 13 * byteUs);
  EXPECT_GE(sinceRequest(line.lastByteAt()), (12 + 280) * byteUs);
  // The upper bound leaves room for a loaded machine (a run took 149 ms) and still
  // tells 115200 baud from a line twelve times slower (9600 baud: 335 ms).
  EXPECT_LE(sinceRequest(line.lastByteAt()), (12 + 280) * byteUs + 250000) << "paced as a slower line";
}
} // namespace
