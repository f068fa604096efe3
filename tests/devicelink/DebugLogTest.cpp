// Debug mode's log file: what TracePrint lines look like on disk, through the ring and
// the DebugPrint thread.
#include "devicelink/core/LinkSession.h"
#include "devicelink/core/ThDebugPrint.h"
#include "devicelink/core/TraceRing.h"
#include "platform/core/Cp1251.h"
#include "platform/core/ProgramFolder.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// Follows trace lines from TracePrint through the ring in the shared Link() to the file that the
// DebugPrint thread writes. Each test works in its own temporary program folder, and SetUp insists
// on an empty ring, since lines left by an earlier test would end up in this one's log. The writer
// runs on its own thread, so while it lives the tests wait for the file to reach the expected
// content; once it is destroyed they read the file directly.
class DebugLog : public ::testing::Test {
protected:
  void SetUp() override {
    SetProgramFolderForTesting(dir.path());
    ASSERT_TRUE(Link().Trace.IsEmpty());
  }
  void TearDown() override { SetProgramFolderForTesting(QString()); }

  QByteArray Log(const char *name = "trace.log") const { return ReadFileBytes(dir.file(name)); }
  // Compares the whole file, so a missing, repeated or extra line keeps the wait from succeeding.
  bool LogBecomes(const QByteArray &expected, const char *name = "trace.log") const {
    return WaitUntil([&] { return Log(name) == expected; });
  }

  TempDir dir;
};

// Six zero bytes, encoded: with the C0 00 opening, the checksum and the closing C0 the frame is
// ten bytes long.
TFrameBuffer IdentifyFrame() {
  TFrameBuffer request{};
  request.Length = 6;
  TFrameBuffer frame{};
  EncodeFrame(request, frame);
  return frame;
}

TEST_F(DebugLog, TruncatesTheOldLogAndWritesRequestAndAnswerLines) {
  ASSERT_TRUE(WriteFileBytes(dir.file("trace.log"), "an older run\r\n"));
  DebugPrint writer(false, "trace.log");
  EXPECT_EQ(writer.LogPath(), dir.file("trace.log"));

  const TFrameBuffer frame = IdentifyFrame();
  // The caption is written as given, and each byte is followed by a space, the last one too.
  TracePrint("Write ", frame);
  TracePrint("Read  ", frame);
  EXPECT_TRUE(LogBecomes("Write C0 00 00 00 00 00 00 00 15 C0 \r\n"
                         "Read  C0 00 00 00 00 00 00 00 15 C0 \r\n"))
      << Log().toStdString();
}

TEST_F(DebugLog, NotesAreWrittenInWindows1251) {
  DebugPrint writer(false, "other.log");
  TracePrint("Open СОМ3");  // Cyrillic С, О, М
  TracePrint("Close COM3");
  // The literal is split before the 3 because a hex escape takes in every hex digit that follows,
  // and \xCC3 would be read as one character.
  const QByteArray expected = QByteArray("Open \xD1\xCE\xCC" "3\r\nClose COM3\r\n");
  EXPECT_TRUE(LogBecomes(expected, "other.log")) << Log("other.log").toHex(' ').toStdString();
  EXPECT_EQ(FromCp1251(expected), QString::fromUtf8("Open СОМ3\r\nClose COM3\r\n"));
}

TEST_F(DebugLog, TheLogReceivesTheBytesInOrderAcrossTheRingsEnd) {
  DebugPrint writer(false, "trace.log");
  QByteArray expected;
  // Lines of varying length until the write position has passed 3999 at least once.
  int line = 0;
  bool wrapped = false;
  while (!wrapped) {
    const int before = Link().Trace.WritePosition();
    const QByteArray text = "line " + QByteArray::number(line) + " " + QByteArray(line % 37, '.');
    TracePrint(text.constData());
    expected += text + "\r\n";
    // A line is far shorter than the ring, so the write position can only drop by passing the end.
    // The changing number of dots varies where lines fall relative to that end.
    wrapped = Link().Trace.WritePosition() < before;
    ++line;
    // Keep the ring from filling up, so that no line is dropped here.
    ASSERT_TRUE(WaitUntil([] { return Link().Trace.IsEmpty(); }));
  }
  TracePrint("after the wrap");
  expected += "after the wrap\r\n";
  EXPECT_TRUE(LogBecomes(expected));
}

TEST_F(DebugLog, EndingTheWriterWritesWhatWasTracedBefore) {
  {
    DebugPrint writer(false, "trace.log");
    for (int i = 0; i < 50; ++i) TracePrint("Close COM1");
  }
  // No waiting is needed here: the writer's destructor returns only after the ring has been
  // written out.
  EXPECT_EQ(Log(), QByteArray("Close COM1\r\n").repeated(50));
  EXPECT_TRUE(Link().Trace.IsEmpty());
}

TEST_F(DebugLog, ASecondRunStartsWithAnEmptyLog) {
  {
    DebugPrint writer(false, "trace.log");
    TracePrint("first run");
  }
  ASSERT_EQ(Log(), "first run\r\n");
  DebugPrint writer(false, "trace.log");
  // Waiting for the empty file first separates the truncation from the writing of the new line.
  EXPECT_TRUE(LogBecomes(""));
  TracePrint("second run");
  EXPECT_TRUE(LogBecomes("second run\r\n"));
}

TEST_F(DebugLog, ALogThatCannotBeCreatedLosesTheTraceQuietly) {
  SetProgramFolderForTesting(dir.file("no such folder"));
  DebugPrint writer(false, "trace.log");
  TracePrint("nowhere to go");
  // The writer still takes the bytes, so the ring does not fill up.
  EXPECT_TRUE(WaitUntil([] { return Link().Trace.IsEmpty(); }));
  EXPECT_FALSE(QFile::exists(dir.file("no such folder/kalvero.log")));
}

TEST_F(DebugLog, ASuspendedWriterStartsWhenAsked) {
  ASSERT_TRUE(WriteFileBytes(dir.file("trace.log"), "old"));
  DebugPrint writer(true, "trace.log");
  TracePrint("queued while suspended");
  // The old text is still there, so truncating the file waits for Start as well, and the traced
  // line stays in the ring until then.
  EXPECT_EQ(Log(), "old");  // nothing runs yet
  writer.Start();
  EXPECT_TRUE(LogBecomes("queued while suspended\r\n"));
}
} // namespace
