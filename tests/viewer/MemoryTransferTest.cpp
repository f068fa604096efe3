// The transfer of a memory read without a window, on a port in memory with the link's
// clock in the test's hands: 1026 requests in no real time.
#include "devicelink/core/LinkSession.h"
#include "platform/core/MessageBox.h"
#include "tests/support/SimulatedPorts.h"
#include "tools/devsim/SimMemory.h"
#include "viewer/core/MemoryImage.h"
#include "viewer/core/MemoryTransfer.h"

#include <chrono>
#include <algorithm>
#include <cstring>
#include <numeric>
#include <gtest/gtest.h>

using namespace viewer;
using namespace std::chrono_literals;

namespace {
// Ties a simulated device on port 3 to the function under test. Message boxes are collected
// instead of shown, and the buffers are members so that tests can look at them after the read.
class MemoryTransfer : public ::testing::Test {
protected:
  void SetUp() override {
    SetMessageBoxHandler([this](const QString &text, const QString &caption, int) {
      boxes.push_back(caption + ": " + text);
      return IDOK;
    });
    std::strcpy(device.PortName, "COM3");
    device.PortBaud = 115200;
  }
  void TearDown() override { SetMessageBoxHandler({}); }

  // The state is taken by value, so a test keeps its own copy and can compare the image with it
  // after the read. The port opened here has to agree with the COM3 and the speed set in SetUp.
  InMemoryDevice &Add(SimDeviceState state) {
    InMemoryDevice &sim = ports.add(3, std::move(state));
    sim.addHandlers(MemoryHandlers());
    port.OpenLine(3, 115200);
    return sim;
  }

  TMemoryReadEnd Read(int subDevice, const TMemoryReadHooks &hooks = {}) {
    return ReadMemoryImage(&port, device, subDevice, image, used, request, answer, hooks);
  }

  SimulatedPorts ports;
  // Built from ports, which must therefore stay declared before it.
  SimulatedPort port{ports};
  TDeviceInfo device{};
  std::vector<std::uint8_t> image = ErasedMemoryImage();
  // Starts at -1, so a 0 afterwards proves that the read itself cleared the size.
  std::int32_t used = -1;
  TFrameBuffer request{}, answer{};
  std::vector<QString> boxes;
};

// Neighbouring bytes differ by 31, and each page starts 248 higher than the one before (264 * 31
// modulo 256), so a page copied to its neighbour's place is noticed. Another seed shifts every
// byte, which tells two images apart.
SimMemoryImage Patterned(std::uint8_t seed, std::int32_t usedSize) {
  SimMemoryImage memory;
  for (std::size_t i = 0; i < memory.bytes.size(); ++i) memory.bytes[i] = std::uint8_t(i * 31 + seed);
  memory.used = usedSize;
  return memory;
}

TEST_F(MemoryTransfer, AFullReadCopiesEveryPage) {
  SimDeviceState state;
  state.kind = 1;
  state.number = 4321;
  state.memory.images = {Patterned(1, 1000)};
  InMemoryDevice &sim = Add(state);
  device.DeviceKind = 1;
  device.DeviceNumber = 4321;

  int pagesSeen = 0, served = 0;
  TMemoryReadHooks hooks;
  hooks.Progress = [&](int pages) { pagesSeen = pages; };
  hooks.AfterAnswer = [&] { ++served; };
  EXPECT_EQ(Read(0, hooks), TMemoryReadEnd::Read);

  EXPECT_EQ(used, 1000);
  EXPECT_TRUE(image == state.memory.images[0].bytes);
  EXPECT_EQ(pagesSeen, MemoryPageCount);
  // 1026 requests go out, but AfterAnswer runs only 1025 times: one exchange passes without it.
  EXPECT_EQ(served, MemoryPageCount + 1);
  // One request for the used size, 1024 for the pages and one to close.
  EXPECT_EQ(sim.requestCount(), 1u + 1024u + 1u);
  const SimMemoryReadLog log = MemoryReadLog(sim.requests());
  EXPECT_EQ(log.usedSizeSelectors, std::vector<int>{0});
  EXPECT_EQ(log.usedSizeNumbers, std::vector<std::uint32_t>{4321});
  EXPECT_EQ(log.pageNumberFields, std::set<std::uint32_t>{4321});
  EXPECT_TRUE(log.allPagesInOrder());
  EXPECT_TRUE(log.closingSent());
  EXPECT_TRUE(boxes.empty());
}

// A ТРМД names the attached device in the used-size request by its list position and
// serves its pages under number 0.
TEST_F(MemoryTransfer, ATrmdReadsTheChosenAttachedDevice) {
  SimDeviceState state;
  state.kind = 2;
  state.number = 77;
  // Two images with different seeds, so the bytes that arrive show which attached device was read.
  state.memory.images = {Patterned(1, 1000), Patterned(2, 200'000)};
  InMemoryDevice &sim = Add(state);
  device.DeviceKind = 2;
  device.DeviceNumber = 77;
  int pages = 0;
  TMemoryReadHooks hooks;
  hooks.Progress = [&](int read) { pages = read; };
  // Three pages are enough to tell the images apart, so the read is cancelled there instead of
  // running through all 1024.
  hooks.CancelRequested = [&] { return pages == 3; };
  EXPECT_EQ(Read(1, hooks), TMemoryReadEnd::Cancelled);
  const std::size_t pageBytes = 3 * MemoryPageSize;
  EXPECT_TRUE(std::equal(image.begin(), image.begin() + long(pageBytes), state.memory.images[1].bytes.begin()));
  const SimMemoryReadLog log = MemoryReadLog(sim.requests());
  EXPECT_EQ(log.usedSizeSelectors, std::vector<int>{1});
  EXPECT_EQ(log.usedSizeNumbers, std::vector<std::uint32_t>{77});
  EXPECT_EQ(log.pageNumberFields, std::set<std::uint32_t>{0});
}

TEST_F(MemoryTransfer, ACancelEndsAfterThePageWithTheClosingRequest) {
  SimDeviceState state;
  state.memory.images = {Patterned(3, 5000)};
  InMemoryDevice &sim = Add(state);
  device.DeviceKind = 1;
  int pages = 0;
  TMemoryReadHooks hooks;
  hooks.Progress = [&](int read) { pages = read; };
  hooks.CancelRequested = [&] { return pages == 40; };
  EXPECT_EQ(Read(0, hooks), TMemoryReadEnd::Cancelled);
  // The device reports 5000 bytes in use, but a cancelled read hands back 0, so the partly filled
  // image cannot pass for a usable one.
  EXPECT_EQ(used, 0);
  // Forty pages were asked for, 0 to 39, and then number 1024, the closing request; page 40 must
  // not appear.
  std::vector<int> asked(40);
  std::iota(asked.begin(), asked.end(), 0);
  asked.push_back(MemoryPageCount);
  EXPECT_EQ(MemoryReadLog(sim.requests()).pages, asked);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MemoryTransfer, AFailedPageShowsOneBoxAndSendsNoClosingRequest) {
  SimDeviceState state;
  state.memory.images = {Patterned(4, 5000)};
  InMemoryDevice &sim = Add(state);
  device.DeviceKind = 1;
  sim.setRequestObserver([&sim](const SimRequest &request) {
    // Page 9 answers with a wrong checksum on every try.
    const auto data = request.data();
    // The replies are queued while page 8 is being served and so meet the three tries for page 9.
    // Only the low byte is compared, which page 264 would match as well, but the read has ended
    // long before that.
    if (request.command() == SimPageCommand && data.size() >= 2 && data[0] == 8) sim.queueReply(SimReply::WrongChecksum(), 3);
  });
  const auto start = ports.clock.Now();
  EXPECT_EQ(Read(0), TMemoryReadEnd::LinkFailed);
  EXPECT_LT(ports.clock.Now() - start, 1s); // bad answers come at once: no span waited
  EXPECT_EQ(used, 0);
  EXPECT_EQ(boxes, std::vector<QString>{"Ошибка связи: Ошибка при передаче данных"});
  const SimMemoryReadLog log = MemoryReadLog(sim.requests());
  EXPECT_EQ(log.pages.back(), 9);
  // A page is tried three times before the read gives up, and each bad answer is counted in the
  // device's BadPackets.
  EXPECT_EQ(std::count(log.pages.begin(), log.pages.end(), 9), 3);
  EXPECT_FALSE(log.closingSent());
  // One box stands for all three failures, while the counter records each of them.
  EXPECT_EQ(device.BadPackets, 3);
}
} // namespace

// A cancel clicked while the closing request waits drops the read as one clicked
// during the pages does, whether the closing request is answered or not.
TEST_F(MemoryTransfer, ACancelWhileTheClosingRequestWaitsDropsTheRead) {
  // In both cases all 1024 pages have arrived by the time the cancel comes, so a full image alone
  // does not make the read succeed.
  struct Case {
    const char *name;
    bool closingAnswered;
    std::vector<QString> boxes;
  };
  const Case cases[] = {
      {"answered", true, {}},
      {"unanswered", false, {"Ошибка связи: Нет связи с прибором"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SimDeviceState state;
    state.memory.images = {Patterned(5, 5000)};
    InMemoryDevice &sim = Add(state);
    device.DeviceKind = 1;
    boxes.clear();
    bool cancelClicked = false;
    sim.setRequestObserver([&](const SimRequest &request) {
      const auto data = request.data();
      if (request.command() != SimPageCommand || data.size() < 2) return;
      // The page number is sent low byte first: 1023 arrives as FF 03, and 255 + 256 * 3 restores
      // it.
      const int page = data[0] + 256 * data[1];
      // A queued reply serves the requests after this one.
      if (page == MemoryPageCount - 1 && !c.closingAnswered) sim.queueReply(SimReply::NoAnswer(), 3);
      // The flag is raised only when the closing request reaches the device, so the checks made
      // during the pages all saw false and the cancel must be noticed afterwards.
      if (page == MemoryPageCount) cancelClicked = true;
    });
    TMemoryReadHooks hooks;
    hooks.CancelRequested = [&] { return cancelClicked; };
    // The cancel outranks the link error: with no answer the box is still shown, but the result is
    // Cancelled and not LinkFailed.
    EXPECT_EQ(Read(0, hooks), TMemoryReadEnd::Cancelled);
    EXPECT_EQ(used, 0);
    EXPECT_TRUE(MemoryReadLog(sim.requests()).allPagesInOrder());
    EXPECT_EQ(boxes, c.boxes);
  }
}
