// The command-line simulator as a process: it publishes its ports, answers, takes
// commands on standard input and removes its entries however it ends.
#include "SimTestSupport.h"
#include "SlaveLine.h"
#include "TempDir.h"
#include "WaitUntil.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <csignal>

namespace {
bool Listed(const QString &path) { return QFileInfo(path).isSymLink(); }

// QProcess writes from its event loop, which nothing here runs: push the bytes out.
void Command(QProcess &process, const char *line) {
  process.write(line);
  process.waitForBytesWritten(5000);
}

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
  devsim.start(DEVSIM_PROGRAM, {"--folder", dir.path(), "--baud", "0", "--port", "3", "--kind", "1", "--number", "1234",
                                "--port", "4", "--kind", "2", "--number", "77", "--sub", "17", "--sub", "25:00"});
  QByteArray output;
  ASSERT_TRUE(WaitForOutput(devsim, "ready\n", output)) << output.toStdString();
  ASSERT_TRUE(Listed(dir.file("COM3")));
  ASSERT_TRUE(Listed(dir.file("COM4")));

  SlaveLine com4(dir.file("COM4"));
  ASSERT_TRUE(com4.write(RequestFrame(0x21)));
  const Bytes subs = {0xC0, 0x00, 0x21, 0x4D, 0x00, 0x00, 0x08, 0x00, 0x11, 0x00,
                      0x00, 0x80, 0x19, 0x00, 0x00, 0x00, 0x73, 0xC0};
  EXPECT_EQ(com4.read(subs.size()), subs);

  Command(devsim, "COM3 unplug\n");
  EXPECT_TRUE(WaitUntil([&] { return !Listed(dir.file("COM3")); }));
  Command(devsim, "COM3 plug\n");
  EXPECT_TRUE(WaitUntil([&] { return Listed(dir.file("COM3")); }));
  Command(devsim, "COM3 fault device-error:9\n");
  ASSERT_TRUE(WaitForOutput(devsim, "COM3 fault: done", output));
  SlaveLine com3(dir.file("COM3"));
  ASSERT_TRUE(com3.write(RequestFrame(0x00)));
  const Bytes error = com3.read(11);
  ASSERT_EQ(error.size(), 11u);
  EXPECT_EQ(error[2], 0x40);  // identify's command bits and the error bit
  EXPECT_EQ(error[8], 0x09);

  devsim.terminate();  // SIGTERM
  ASSERT_TRUE(devsim.waitForFinished(5000));
  EXPECT_EQ(devsim.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(devsim.exitCode(), 0);
  EXPECT_FALSE(Listed(dir.file("COM3")));
  EXPECT_FALSE(Listed(dir.file("COM4")));
}

TEST(DevsimTool, EndsWithItsParentAndCleansUp) {
  TempDir dir;
  // A shell in between: when it is killed, devsim loses its parent.
  QProcess shell;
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
}
} // namespace
