// The command-line simulator as a process: it publishes its ports, answers, takes
// commands on standard input and removes its entries however it ends.
#include "devicelink/core/LinkSession.h"
#include "devicelink/frame/Frame.h"
#include "tests/devsim/SimTestSupport.h"
#include "tests/devsim/SlaveLine.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <csignal>

using namespace std::chrono_literals;

namespace {
// Looks at the entry itself and not at its target, so a link left dangling after the simulator has
// ended still counts as listed. A check that follows the link would miss it.
bool Listed(const QString &path) { return QFileInfo(path).isSymLink(); }

// QProcess writes from its event loop, which nothing here runs: push the bytes out.
void Command(QProcess &process, const char *line) {
  process.write(line);
  process.waitForBytesWritten(5000);
}

// Polls in slices of 10 ms, which also lets QProcess fetch output without an event loop. The
// output is added to the caller's buffer and the whole buffer is searched, so a text that arrives
// in two pieces is found, and so is one that came with an earlier wait.
bool WaitForOutput(QProcess &process, const QByteArray &text, QByteArray &seen) {
  return WaitUntil([&] {
    process.waitForReadyRead(10);
    seen += process.readAllStandardOutput();
    return seen.contains(text);
  });
}

TEST(DevsimTool, ServesSeveralPortsUntilTerminated) {
  TempDir dir;
  QProcess devsim;
  // Options after a --port belong to that port, so one process serves two different devices. A
  // --sub without a second part gets 0x80, as the answer to 0x21 below shows; "25:00" sets that
  // byte to 0.
  devsim.start(DEVSIM_PROGRAM, {"--folder", dir.path(), "--baud", "0", "--port", "3", "--kind", "1", "--number", "1234",
                                "--port", "4", "--kind", "2", "--number", "77", "--sub", "17", "--sub", "25:00"});
  QByteArray output;
  ASSERT_TRUE(WaitForOutput(devsim, "ready\n", output)) << output.toStdString();
  ASSERT_TRUE(Listed(dir.file("COM3")));
  ASSERT_TRUE(Listed(dir.file("COM4")));

  SlaveLine com4(dir.file("COM4"));
  ASSERT_TRUE(com4.write(RequestFrame(0x21)));
  // After C0 00 come the command 0x21, the number 77 (4D 00 00) and the data length 8, low byte
  // first. The data is two entries of four bytes: 17 (0x11) with 0x80 and 25 (0x19) with 0x00.
  const Bytes subs = {0xC0, 0x00, 0x21, 0x4D, 0x00, 0x00, 0x08, 0x00, 0x11, 0x00,
                      0x00, 0x80, 0x19, 0x00, 0x00, 0x00, 0x73, 0xC0};
  EXPECT_EQ(com4.read(subs.size()), subs);

  Command(devsim, "COM3 unplug\n");
  // The command is carried out by another process, so the entry disappears some time after the
  // write and has to be waited for.
  EXPECT_TRUE(WaitUntil([&] { return !Listed(dir.file("COM3")); }));
  Command(devsim, "COM3 plug\n");
  EXPECT_TRUE(WaitUntil([&] { return Listed(dir.file("COM3")); }));
  Command(devsim, "COM3 fault device-error:9\n");
  // Commands and requests travel over separate channels with no order between them. Without this
  // wait the request could arrive before the fault is set and get a normal answer.
  ASSERT_TRUE(WaitForOutput(devsim, "COM3 fault: done", output));
  SlaveLine com3(dir.file("COM3"));
  ASSERT_TRUE(com3.write(RequestFrame(0x00)));
  // Eleven bytes: C0 00, the command, three for the number, two for the length, one error code,
  // the checksum and the closing C0.
  const Bytes error = com3.read(11);
  ASSERT_EQ(error.size(), 11u);
  EXPECT_EQ(error[2], 0x40);  // identify's command bits and the error bit
  EXPECT_EQ(error[8], 0x09);

  devsim.terminate();  // SIGTERM
  ASSERT_TRUE(devsim.waitForFinished(5000));
  // A process that SIGTERM simply kills is reported as CrashExit. NormalExit with code 0 shows
  // that devsim caught the signal and left by its own path.
  EXPECT_EQ(devsim.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(devsim.exitCode(), 0);
  EXPECT_FALSE(Listed(dir.file("COM3")));
  EXPECT_FALSE(Listed(dir.file("COM4")));
}

TEST(DevsimTool, TakesTheDeviceStateFromItsOptions) {
  TempDir dir;
  QProcess devsim;
  devsim.start(DEVSIM_PROGRAM, {"--folder", dir.path(), "--baud", "0", "--port", "6", "--number", "258",
                                "--clock", "2009-03-05 07:08:09", "--table", "100:0:0,600:81920:-20",
                                "--relay", "350", "--save-interval", "30", "--output-interval", "5",
                                "--load", "-7", "--ramp", "3", "--live-every", "20"});
  QByteArray output;
  ASSERT_TRUE(WaitForOutput(devsim, "ready\n", output)) << output.toStdString();
  SlaveLine line(dir.file("COM6"));

  // The last two data bytes are the size asked for, low byte first: 08 01 is 0x0108 = 264, the
  // data that follows the six header bytes below.
  ASSERT_TRUE(line.write(RequestFrame(0x3F, 258, {0x00, 0x10, 0x08, 0x01})));
  const Bytes block = line.readFramePayload();
  ASSERT_EQ(block.size(), 6u + 264u);
  // Each table point takes eight bytes, low byte first: two, four and two for its three numbers.
  // 600:81920:-20 becomes 58 02, 00 40 01 00 and EC FF.
  EXPECT_EQ(Bytes(block.begin() + 6, block.begin() + 22),
            (Bytes{0x64, 0x00, 0, 0, 0, 0, 0, 0, 0x58, 0x02, 0x00, 0x40, 0x01, 0x00, 0xEC, 0xFF}));
  // From byte 88 of the block, after four other bytes, come the relay value 350 (5E 01), the save
  // interval 30 (1E 00) and the output interval 5 (05 00).
  EXPECT_EQ(Bytes(block.begin() + 6 + 88, block.begin() + 6 + 98),
            (Bytes{0x01, 0x00, 0, 0, 0x5E, 0x01, 0x1E, 0x00, 0x05, 0x00}));

  ASSERT_TRUE(line.write(RequestFrame(0x01, 258)));
  const Bytes clock = line.readFramePayload();
  ASSERT_EQ(clock.size(), 12u);
  // Year, month, day and hour only: minutes and seconds may move on before the request arrives.
  EXPECT_EQ(Bytes(clock.begin() + 6, clock.begin() + 10), (Bytes{0x09, 0x03, 0x05, 0x07}));

  ASSERT_TRUE(line.write(RequestFrame(0x04, 258)));
  EXPECT_EQ(line.readFramePayload(), AnswerPayload({0x04, {}}, 258));
  // The ramp of 3 is added from one reading to the next, so the first carries the starting load -7
  // and the second -4.
  for (int load : {-7, -4}) {
    const Bytes reading = line.readFramePayload();
    ASSERT_EQ(reading.size(), 14u);
    EXPECT_EQ(reading[0], 0x0A);
    // The cast restores the sign: F9 FF joins to 65529, which is -7 in 16 bits.
    EXPECT_EQ(std::int16_t(reading[12] | reading[13] << 8), load);
  }
  devsim.terminate();
  ASSERT_TRUE(devsim.waitForFinished(5000));
}

TEST(DevsimTool, LiveReadingsTakeTheirCommandByteAndSpoiltChecksumsFromOptions) {
  TempDir dir;
  QProcess devsim;
  devsim.start(DEVSIM_PROGRAM, {"--folder", dir.path(), "--baud", "0", "--port", "6", "--load", "55",
                                "--live-every", "20", "--live-command", "0E", "--live-bad-checksum", "2",
                                "--live-split", "5"});
  QByteArray output;
  ASSERT_TRUE(WaitForOutput(devsim, "ready\n", output)) << output.toStdString();
  SlaveLine line(dir.file("COM6"));
  ASSERT_TRUE(line.write(RequestFrame(0x04, 1)));
  const Bytes answer = WireFrame(AnswerPayload({0x04, {}}, 1));
  ASSERT_EQ(line.read(answer.size()), answer);
  for (int reading = 1; reading <= 4; ++reading) {
    Bytes frame = line.read(2);
    ASSERT_EQ(frame, (Bytes{0xC0, 0x00}));
    // Collects up to the closing C0 but leaves it out, as DecodeFrame is given the frame without
    // its end byte. A C0 inside the data travels escaped, so a bare one can only be the end. A
    // read that times out ends the loop too.
    for (Bytes next; (next = line.read(1)).size() == 1 && next[0] != 0xC0;) frame.push_back(next[0]);
    TFrameBuffer in{}, out{};
    in.Length = int(frame.size());
    std::copy(frame.begin(), frame.end(), in.Data);
    DecodeFrame(in, out);
    // Six header bytes, eight data bytes and the checksum, which therefore sits at index 14.
    ASSERT_EQ(out.Length, 15);
    EXPECT_EQ(out.Data[0], 0x0E);
    EXPECT_EQ(out.Data[12], 55);
    // With a spoilt checksum every second frame, readings 1 and 3 are right and 2 and 4 are wrong.
    EXPECT_EQ(out.Data[14] == FrameChecksum(out.Data, 15), reading % 2 == 1) << "reading " << reading;
  }
  devsim.terminate();
  ASSERT_TRUE(devsim.waitForFinished(5000));
}

TEST(DevsimTool, StreamsAndAimsFaultsAtACommandFromOptionsAndCommands) {
  TempDir dir;
  QProcess devsim;
  devsim.start(DEVSIM_PROGRAM, {"--folder", dir.path(), "--baud", "0", "--port", "6", "--stream", "30:0B0100000000",
                                "--fault", "device-error:3@01", "--clock", "2009-03-05 07:08:09"});
  QByteArray output;
  ASSERT_TRUE(WaitForOutput(devsim, "ready\n", output)) << output.toStdString();
  SlaveLine line(dir.file("COM6"));
  const Bytes streamed = {0x0B, 0x01, 0x00, 0x00, 0x00, 0x00};
  // The next frame that is not the stream's.
  const auto answer = [&] {
    Bytes payload;
    while ((payload = line.readFramePayload()) == streamed) {
    }
    return payload;
  };
  EXPECT_EQ(line.readFramePayload(), streamed);
  ASSERT_TRUE(line.write(RequestFrame(0x01, 1)));
  // 0x41 is the command 0x01 with the error bit 0x40, and its one data byte is the fault's code 3.
  EXPECT_EQ(answer(), AnswerPayload({0x41, {0x03}}, 1));
  ASSERT_TRUE(line.write(RequestFrame(0x00, 1)));
  EXPECT_EQ(answer()[0], 0x00); // other commands are answered

  Command(devsim, "clear\nstream off\nfault lost@02\n");
  ASSERT_TRUE(WaitForOutput(devsim, "COM6 fault: done", output));
  line.read(1000, 100ms); // what the stream had on its way
  ASSERT_TRUE(line.write(RequestFrame(0x02, 1, {0x24, 0x03, 0x05, 0x13, 0x45, 0x00})));
  ASSERT_TRUE(line.write(RequestFrame(0x01, 1)));
  const Bytes clock = line.readFramePayload(); // the set clock's answer was lost, the clock set
  ASSERT_EQ(clock.size(), 12u);
  // The process was started with a clock in 2009, so the year 24 can only come from the request
  // whose answer was lost.
  EXPECT_EQ(Bytes(clock.begin() + 6, clock.begin() + 10), (Bytes{0x24, 0x03, 0x05, 0x13}));

  Command(devsim, "stream 20\n");
  ASSERT_TRUE(WaitForOutput(devsim, "COM6 stream: done", output));
  const Bytes reading = line.readFramePayload(); // a live reading when no payload is given
  ASSERT_EQ(reading.size(), 14u);
  EXPECT_EQ(reading[0], 0x0A);
  devsim.terminate();
  ASSERT_TRUE(devsim.waitForFinished(5000));
}

TEST(DevsimTool, AnIndicatorTakesCalibrationPointsAtTheReadingItIsGiven) {
  TempDir dir;
  QProcess devsim;
  devsim.start(DEVSIM_PROGRAM, {"--folder", dir.path(), "--baud", "0", "--port", "6", "--number", "258",
                                "--reading", "1200"});
  QByteArray output;
  ASSERT_TRUE(WaitForOutput(devsim, "ready\n", output)) << output.toStdString();
  SlaveLine line(dir.file("COM6"));
  ASSERT_TRUE(line.write(RequestFrame(0x14, 258)));
  EXPECT_EQ(line.readFramePayload(), AnswerPayload({0x14, {}}, 258));
  // 7B 00 is 123, low byte first, given for the current reading of 1200.
  ASSERT_TRUE(line.write(RequestFrame(0x17, 258, {0x7B, 0x00})));
  EXPECT_EQ(line.readFramePayload(), AnswerPayload({0x17, {}}, 258));

  // Not above the point's 1200: refused with error 7.
  Command(devsim, "reading 1100\n");
  ASSERT_TRUE(WaitForOutput(devsim, "COM6 reading: done", output));
  ASSERT_TRUE(line.write(RequestFrame(0x17, 258, {0xFA, 0x00})));
  EXPECT_EQ(line.readFramePayload(), AnswerPayload({0x57, {0x07}}, 258));

  ASSERT_TRUE(line.write(RequestFrame(0x3F, 258, {0x00, 0x02, 0x08, 0x01})));
  const Bytes work = line.readFramePayload();
  ASSERT_EQ(work.size(), 6u + 264u);
  // The second eight-byte entry begins with its reading, B0 04 = 1200. The refused attempt at 1100
  // (4C 04) has not replaced it.
  EXPECT_EQ(Bytes(work.begin() + 14, work.begin() + 22), (Bytes{0xB0, 0x04, 0x3E, 0xC6, 0x00, 0x00, 0xF8, 0xFE}));
  devsim.terminate();
  ASSERT_TRUE(devsim.waitForFinished(5000));
}

TEST(DevsimTool, EndsWithItsParentAndCleansUp) {
  TempDir dir;
  // A shell in between: when it is killed, devsim loses its parent.
  QProcess shell;
  // The trailing "true" keeps the shell from replacing itself with devsim, as shells may do for a
  // lone command. SIGKILL would then hit devsim directly and leave it no chance to remove its
  // entry.
  shell.start("/bin/sh", {"-c", QString("'%1' --folder '%2' --port 5; true").arg(DEVSIM_PROGRAM, dir.path())});
  QByteArray output;
  ASSERT_TRUE(WaitForOutput(shell, "ready\n", output)) << output.toStdString();
  ASSERT_TRUE(Listed(dir.file("COM5")));
  ::kill(pid_t(shell.processId()), SIGKILL);
  EXPECT_TRUE(WaitUntil([&] { return !Listed(dir.file("COM5")); }));
  shell.waitForFinished(5000);
}

TEST(DevsimTool, RejectsBadOptions) {
  QProcess devsim;
  devsim.start(DEVSIM_PROGRAM, {"--folder", "/tmp", "--kind", "1"});
  ASSERT_TRUE(devsim.waitForFinished(5000));
  EXPECT_EQ(devsim.exitCode(), 2);
  EXPECT_TRUE(devsim.readAllStandardError().contains("--kind must follow --port"));

  // Each bad option follows a valid folder and port, so it alone can cause the refusal. Among them
  // are a day that does not exist, a point with two numbers instead of three, an odd count of hex
  // digits and a command beyond one byte (0x100).
  for (const QStringList &bad : {QStringList{"--clock", "2009-02-30 07:08:09"}, QStringList{"--table", "1:2"},
                                 QStringList{"--table", "1:2:3,x"}, QStringList{"--relay", "70000"},
                                 QStringList{"--stream", "0"}, QStringList{"--stream", "20:0A1"},
                                 QStringList{"--stream", "20:"}, QStringList{"--fault", "lost@100"},
                                 QStringList{"--baud", "4294976896"}}) { // would wrap to 9600
    QProcess other;
    other.start(DEVSIM_PROGRAM, QStringList{"--folder", "/tmp", "--port", "7"} + bad);
    // An option wrongly accepted would leave the simulator running, and the test would fail here
    // on the timeout.
    ASSERT_TRUE(other.waitForFinished(5000));
    EXPECT_EQ(other.exitCode(), 2) << bad.join(' ').toStdString();
  }
}
} // namespace
