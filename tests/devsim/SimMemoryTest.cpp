// The memory commands of the simulated device and the images it serves.
#include "devicelink/frame/Frame.h"
#include "tests/devsim/SimTestSupport.h"
#include "tests/devsim/SlaveLine.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"
#include "tools/devsim/DeviceSimulator.h"
#include "tools/devsim/SimMemory.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
// Checks the simulated memory at three levels: images made by SimMemoryBuilder or loaded from a
// file, the handlers asked directly, and whole reads over a line from a simulator or the devsim
// program. A whole read asks for the used size, which also selects the attached device, then for
// every page in order and last for the closing page. The bytes gathered that way are compared with
// the image being served, so the image has to be known or read first.
SimAnswer AskMemory(SimDeviceState &state, std::uint8_t command, std::uint32_t number, const Bytes &data) {
  return AskTable(MemoryHandlers(), state, command, number, data);
}

// The hour and the first value are parameters so that two images can differ, which lets a test
// tell whose memory it was given. The loose words and the second recording at an odd address give
// a reader more than one tidy run of entries.
SimMemoryImage Recordings(int hour, std::uint16_t firstValue) {
  SimMemoryBuilder memory;
  memory.Header(2007, 5, 15, hour, 34, 56, 10).Values({firstValue, 2, 3}).Marker(0x0201).OutOfRange();
  memory.Word(0xFFFF).Word(0x5555).Word(0xAAAA).Value(0);
  memory.At(300 * 264 + 7).Header(2008, 2, 29, 0, 0, 0, 60).Values({7, 8}); // across a page boundary
  return memory.Build();
}

// Reads one answer frame (C0 00 ... C0) whose payload holds at least `payload` bytes and
// returns the payload without the checksum.
Bytes ReadAnswer(SlaveLine &line, std::size_t payload) {
  // Four bytes surround the payload: C0 00 before it, the checksum and the closing C0 after it.
  // Asking for just this minimum never takes bytes of a following frame; whatever escaping added
  // is then read singly up to the closing C0.
  Bytes raw = line.read(2 + payload + 2, 5s); // escaping only makes a frame longer
  // The size limit ends the loop when no closing C0 turns up in a long run of bytes.
  while (raw.size() > 1 && raw.back() != FrameEnd && raw.size() < 2048) {
    const Bytes one = line.read(1, 5s);
    if (one.empty()) return {};
    raw.push_back(one[0]);
  }
  if (raw.size() < 2 || raw.back() != FrameEnd) return {};
  TFrameBuffer frame{};
  frame.Length = int(raw.size()) - 1; // the closing C0 is not counted
  std::copy(raw.begin(), raw.end() - 1, frame.Data);
  TFrameBuffer answer{};
  DecodeFrame(frame, answer);
  if (answer.Length < 1) return {};
  // The decoded length still counts the checksum, which is dropped here.
  return Bytes(answer.Data, answer.Data + answer.Length - 1);
}

std::int32_t UsedIn(const Bytes &answer) {
  // Six header bytes come before the four of the size, so a shorter answer yields -1, which no
  // expected size equals.
  if (answer.size() < 10) return -1;
  // The top byte is widened to unsigned before the shift, as 0x80 or more shifted by 24 does not
  // fit an int. E0 93 04 00 gives 300000.
  return std::int32_t(answer[6] | answer[7] << 8 | answer[8] << 16 | std::uint32_t(answer[9]) << 24);
}

// What a reader gets: the used size of the attached device `selector` and every page.
SimMemoryImage ReadWholeMemory(SlaveLine &line, std::uint32_t number, std::uint8_t selector, std::uint32_t pageNumber) {
  SimMemoryImage read;
  EXPECT_TRUE(line.write(RequestFrame(SimUsedSizeCommand, number, {selector})));
  // The size has to be asked for first: its selector decides whose pages the following requests
  // return, as those carry only a page number.
  read.used = UsedIn(ReadAnswer(line, 6 + 4));
  // The closing page is included: pages 0 to 1023 hold the 270336 bytes, and 1024 is the request
  // that ends the read.
  for (int page = 0; page <= SimClosingPage; ++page) {
    EXPECT_TRUE(line.write(RequestFrame(SimPageCommand, pageNumber, {std::uint8_t(page), std::uint8_t(page >> 8)})));
    const Bytes answer = ReadAnswer(line, page == SimClosingPage ? 6 : 6 + 2 + 264);
    if (page == SimClosingPage) {
      EXPECT_EQ(answer.size(), 6u) << "the closing request has no page data";
      break;
    }
    EXPECT_EQ(answer.size(), 6u + 2 + 264) << page;
    // EXPECT_EQ does not leave the function, so the size is checked again before copying; a wrong
    // answer leaves its page as it was in the default image.
    if (answer.size() == 6 + 2 + 264)
      std::copy(answer.begin() + 8, answer.end(), read.bytes.begin() + std::ptrdiff_t(page) * SimMemoryPageSize);
  }
  return read;
}
} // namespace

TEST(SimMemoryBuilder, WritesHeadersEntriesAndTheUsedSize) {
  SimMemoryBuilder memory;
  memory.Header(2007, 5, 15, 12, 34, 56, 10).Value(0x1234).Marker(0x0201).OutOfRange().Word(0x5555);
  const SimMemoryImage image = memory.Build();
  ASSERT_EQ(image.bytes.size(), 270'336u);
  EXPECT_EQ(image.used, 20);
  // The date and time are written as decimal digits, so minute 34 is 0x34, while the interval is a
  // plain word, 10 = 0x0A. The used size ends after the last word written, and the bytes beyond it
  // read FF as erased memory.
  EXPECT_EQ(Bytes(image.bytes.begin(), image.bytes.begin() + 22),
            (Bytes{0xFE, 0xFE, 0x07, 0x05, 0x15, 0x12, 0x34, 0x56, 0x0A, 0x00, 0x34, 0x12, 0xFB, 0xFB, 0x01, 0x02,
                   0xFC, 0xFC, 0x55, 0x55, 0xFF, 0xFF}));

  SimMemoryBuilder atEnd;
  atEnd.At(SimMemorySize - 4).Header(2099, 12, 31, 23, 59, 59, 1); // cut at the end of the memory
  const SimMemoryImage cut = atEnd.Build();
  EXPECT_EQ(cut.bytes.size(), 270'336u);
  EXPECT_EQ(cut.used, SimMemorySize);
  // Only the header's mark, year and month fit into the last four bytes; the rest is dropped and
  // the image does not grow.
  EXPECT_EQ(Bytes(cut.bytes.end() - 4, cut.bytes.end()), (Bytes{0xFE, 0xFE, 0x99, 0x12}));
  // A size passed to Build replaces the counted one, even beyond the memory's end.
  EXPECT_EQ(atEnd.Build(300'000).used, 300'000);
}

TEST(SimMemoryBuilder, LoadsAnImageFromAFile) {
  TempDir dir;
  SimMemoryImage image;
  std::string error;
  ASSERT_TRUE(WriteFileBytes(dir.file("short.bin"), QByteArray("\xFE\xFE\x07", 3)));
  ASSERT_TRUE(LoadSimMemoryImage(dir.file("short.bin").toStdString(), image, error)) << error;
  // The file's length becomes the used size and the remainder is filled with FF.
  EXPECT_EQ(image.used, 3);
  EXPECT_EQ(image.bytes[2], 0x07);
  EXPECT_EQ(image.bytes[3], 0xFF);

  ASSERT_TRUE(WriteFileBytes(dir.file("full.bin"), QByteArray(SimMemorySize, '\x11')));
  ASSERT_TRUE(LoadSimMemoryImage(dir.file("full.bin").toStdString(), image, error)) << error;
  EXPECT_EQ(image.used, SimMemorySize);

  // One byte more than the memory holds is refused, while the exact size above is accepted.
  ASSERT_TRUE(WriteFileBytes(dir.file("long.bin"), QByteArray(SimMemorySize + 1, '\x11')));
  EXPECT_FALSE(LoadSimMemoryImage(dir.file("long.bin").toStdString(), image, error));
  EXPECT_NE(error.find("longer"), std::string::npos);
  EXPECT_FALSE(LoadSimMemoryImage(dir.file("missing.bin").toStdString(), image, error));
}

TEST(SimMemory, AnswersUsedSizeAndPagesOfItsImage) {
  SimDeviceState state;
  state.number = 1234;
  state.memory.images = {Recordings(12, 1)};
  state.memory.images[0].used = 300'000; // whatever the device claims

  EXPECT_EQ(AskMemory(state, 0x1E, 1234, {0}).data, (Bytes{0xE0, 0x93, 0x04, 0x00}));
  const SimAnswer page = AskMemory(state, 0x1F, 1234, {0x2C, 0x01}); // page 300
  EXPECT_EQ(page.command, 0x1F);
  // The page number comes back in front of the 264 bytes of the page.
  ASSERT_EQ(page.data.size(), 266u);
  EXPECT_EQ(Bytes(page.data.begin(), page.data.begin() + 2), (Bytes{0x2C, 0x01}));
  EXPECT_EQ(Bytes(page.data.begin() + 2, page.data.end()),
            Bytes(state.memory.images[0].bytes.begin() + 300 * 264, state.memory.images[0].bytes.begin() + 301 * 264));
  EXPECT_EQ(AskMemory(state, 0x1F, 1234, {0x00, 0x04}).data, Bytes{}); // the closing request

  EXPECT_EQ(AskMemory(state, 0x1F, 1234, {0x01, 0x04}).command, 0x5F); // beyond the closing page
  // Half a page number is refused too, with error 1 as the data.
  EXPECT_EQ(AskMemory(state, 0x1F, 1234, {0x01}).data, Bytes{0x01});
  EXPECT_EQ(AskMemory(state, 0x1E, 1234, {}).command, 0x5E);

  SimDeviceState empty; // no image: nothing in use, erased pages
  EXPECT_EQ(AskMemory(empty, 0x1E, 1, {0}).data, (Bytes{0, 0, 0, 0}));
  // Index 100 lies beyond the two bytes of the echoed page number, so this is page content.
  EXPECT_EQ(AskMemory(empty, 0x1F, 1, {5, 0}).data[100], 0xFF);
}

TEST(SimMemory, AUnitServesTheMemoryOfTheChosenAttachedDevice) {
  TempDir dir;
  SimDeviceState state;
  state.kind = 2;
  state.number = 77;
  state.subDevices = {{17, 0x80}, {25, 0x00}};
  // The images stand in the order of subDevices: selector 1 means the second device and the second
  // image.
  state.memory.images = {Recordings(9, 100), Recordings(18, 200)};
  DeviceSimulator sim(dir.path(), 4, state);
  InstallMemoryHandlers(sim);
  SlaveLine line(sim.linkPath());
  ASSERT_TRUE(line.isOpen());

  // The size request carries the unit's own number, 77, but the page requests carry 0; the log
  // below checks that field.
  const SimMemoryImage second = ReadWholeMemory(line, 77, 1, 0);
  EXPECT_EQ(second.used, state.memory.images[1].used);
  EXPECT_TRUE(second.bytes == state.memory.images[1].bytes);

  const SimMemoryReadLog log = MemoryReadLog(sim.requests());
  EXPECT_EQ(log.usedSizeSelectors, std::vector<int>{1});
  EXPECT_EQ(log.pageNumberFields, std::set<std::uint32_t>{0});
  EXPECT_TRUE(log.allPagesInOrder());
  EXPECT_TRUE(log.closingSent());

  // Without this the log would still hold selector 1 from the first read.
  sim.clearRequests();
  const SimMemoryImage first = ReadWholeMemory(line, 77, 0, 0);
  EXPECT_TRUE(first.bytes == state.memory.images[0].bytes);
  EXPECT_FALSE(first.bytes == second.bytes);
  EXPECT_EQ(MemoryReadLog(sim.requests()).usedSizeSelectors, std::vector<int>{0});
}

TEST(SimMemory, TheToolLoadsAnImageFileOrMakesDemoRecordings) {
  TempDir dir;
  const SimMemoryImage image = Recordings(12, 1);
  // Only the used part is written, so the comparison below also shows that the tool fills the rest
  // as erased memory.
  ASSERT_TRUE(WriteFileBytes(dir.file("memory.$$$"),
                             QByteArray(reinterpret_cast<const char *>(image.bytes.data()), image.used)));
  // The options after a --port belong to that port: 3 serves the file as device 1234, and 4 is a
  // unit with two attached devices and made-up recordings.
  QProcess devsim;
  devsim.start(DEVSIM_PROGRAM, {"--folder", dir.path(), "--baud", "0", "--port", "3", "--number", "1234", "--memory",
                                dir.file("memory.$$$"), "--port", "4", "--kind", "2", "--sub", "17", "--sub", "25",
                                "--demo-memory"});
  QByteArray output;
  // Output may arrive in pieces, so it is gathered until the ready line is complete; only then are
  // the ports opened.
  ASSERT_TRUE(WaitUntil([&] {
    devsim.waitForReadyRead(10);
    output += devsim.readAllStandardOutput();
    return output.contains("ready\n");
  })) << output.toStdString() << devsim.readAllStandardError().toStdString();

  SlaveLine com3(dir.file("COM3"));
  EXPECT_TRUE(ReadWholeMemory(com3, 1234, 0, 1234).bytes == image.bytes);

  SlaveLine com4(dir.file("COM4"));
  const SimMemoryImage demo17 = ReadWholeMemory(com4, 77, 0, 0);
  const SimMemoryImage demo25 = ReadWholeMemory(com4, 77, 1, 0);
  EXPECT_GT(demo17.used, 1000);
  EXPECT_EQ(demo17.bytes[0], 0xFE);
  // Each attached device has to get recordings of its own, or a reader that chose the wrong one
  // would go unnoticed.
  EXPECT_FALSE(demo17.bytes == demo25.bytes);

  devsim.terminate();
  EXPECT_TRUE(devsim.waitForFinished(5000));
}
