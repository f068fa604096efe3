// The link over pseudo-terminals with the port component and its threads, in real
// time: what only a real port shows. The reopen puts the tty itself on the devices'
// line, a pulled adapter is reopened on its new tty, a stalled frame is waited for
// without holding a core, page requests during a stream get their pages though the
// port's threads hand bytes on in portions, and the search opens every port on the
// devices' line. The rest of the link's behaviour is tested on ports in memory.
#include "devicelink/core/Link.h"
#include "devicelink/core/LinkSession.h"
#include "devicelink/core/Search.h"
#include "tests/devicelink/LinkFixture.h"
#include "tests/support/WaitUntil.h"

#include <atomic>
#include <chrono>
#include <sys/resource.h>
#include <termios.h>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {
const Bytes EchoData{0x11, 0x22, 0x33};

double ThreadCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class TransactOverPty : public LinkFixture {
protected:
  void SetUp() override {
    LinkFixture::SetUp();
    sim->setEcho(0x01, EchoData);
    sim->setEcho(0x02, EchoData);
  }

  // Spans are generous: a loaded machine may take a while to carry an answer.
  int Send(std::uint8_t command, int ms = 500, bool retry = false) {
    return SendRequest(&port, RequestBuffer(command, 1), answer, device, ms, retry);
  }
};

TEST_F(TransactOverPty, VanishedPortGives33UntilItIsBackAndIsThenReopened) {
  // Opened with other settings than the reopen makes.
  port.SetOpen(false);
  port.SetBaud(9600);
  port.SetStopBits(sb1_0);
  port.SetDataBits(7);
  port.SetOpen(true);
  ASSERT_TRUE(port.Open());
  ASSERT_EQ(Send(0x01), lrOk);
  const std::size_t requestsBefore = sim->requestCount();
  const TDeviceInfo countersBefore = device;

  sim->unpublish();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Send(0x01), lrPortMissing);
    EXPECT_TRUE(Link().ReopenPending);
  }
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Отсутствует COM3");
  EXPECT_EQ(boxes[0].caption, "Ошибка");
  EXPECT_EQ(boxes[0].flags, 0x10);
  EXPECT_EQ(sim->requestCount(), requestsBefore); // nothing was sent
  EXPECT_EQ(device.BytesSent, countersBefore.BytesSent);
  EXPECT_EQ(device.BadPackets, countersBefore.BadPackets);
  EXPECT_FALSE(Link().RequestBusy);

  sim->publish();
  ASSERT_EQ(Send(0x01), lrOk);
  EXPECT_FALSE(Link().ReopenPending);
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(port.Baud(), 115200);
  EXPECT_EQ(port.StopBits(), sb2_0);
  EXPECT_EQ(port.DataBits(), 8);
  termios line{};
  ASSERT_TRUE(sim->lineSettings(line));
  EXPECT_TRUE(line.c_cflag & CSTOPB);
  EXPECT_EQ(line.c_cflag & CSIZE, tcflag_t(CS8));
  EXPECT_EQ(cfgetospeed(&line), speed_t(B115200));
}

TEST_F(TransactOverPty, PulledAdapterIsReopenedOnItsNewTty) {
  ASSERT_EQ(Send(0x01), lrOk);
  sim->hangUp(); // the tty goes, its COM3 entry dangles
  EXPECT_EQ(Send(0x01), lrPortMissing);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Отсутствует COM3");

  ASSERT_TRUE(sim->reopen());
  ASSERT_EQ(Send(0x01), lrOk);
  EXPECT_EQ(AnswerBytes(answer), AnswerPayload(SimAnswer{0x01, EchoData}, 1));
  EXPECT_EQ(port.ComNumber(), 3); // from the record's PortName
}

TEST_F(TransactOverPty, StalledFrameDoesNotHoldACoreWhileItWaits) {
  sim->queueReply(SimReply::StallMidFrame(4));
  const double before = ThreadCpuSeconds();
  const auto start = steady_clock::now();
  EXPECT_EQ(Send(0x01), lrFrameStalled);
  EXPECT_GE(steady_clock::now() - start, 1000ms);
  EXPECT_LT(ThreadCpuSeconds() - before, 0.25);
}

// Over a real port and a paced line: the port's threads hand bytes on in portions, the
// flush before each request cuts the frame the device is sending, and what is left of
// it comes before the answer. Every page request returns its page.
TEST_F(TransactOverPty, PageRequestsDuringAStreamAllReturnTheirPage) {
  sim->setBaud(115200);
  sim->setEcho(0x1F, Bytes(264, 0x5A));
  sim->setStream(20ms);
  for (int page = 0; page < 60; ++page) {
    const auto start = steady_clock::now();
    ASSERT_EQ(Send(0x1F, 500), lrOk) << "page " << page;
    EXPECT_EQ(AnswerBytes(answer), AnswerPayload(SimAnswer{0x1F, Bytes(264, 0x5A)}, 1));
    EXPECT_LT(steady_clock::now() - start, 1500ms) << "page " << page; // well short of the retries
  }
  EXPECT_EQ(device.BadPackets, 0);
  sim->setStream(0ms);
}

TEST(SearchOverPty, OpensEachPortAsTheProgramsDo) {
  TLinkSessionScope session;
  SetMessageBoxHandler([](const QString &, const QString &, int) { return IDOK; });
  TempDir dir;
  SerialCommDir comm{dir.path()};
  DeviceSimulator sim(dir.path(), 4, {});
  ASSERT_TRUE(sim.isValid());
  TCommPort port;
  Link().Port = &port;
  termios line{};
  std::atomic<bool> seen{false};
  sim.setRequestObserver([&](const SimRequest &) {
    if (!seen.load() && sim.lineSettings(line)) seen.store(true);
  });
  TDeviceList found;
  ASSERT_EQ(SearchDevices(115200, found), 0);
  ASSERT_TRUE(WaitUntil([&] { return seen.load(); }));
  EXPECT_TRUE(line.c_cflag & CSTOPB);
  EXPECT_EQ(line.c_cflag & CSIZE, tcflag_t(CS8));
  EXPECT_EQ(cfgetospeed(&line), speed_t(B115200));
  sim.setRequestObserver({});
  port.ClosePort();
  Link().Port = nullptr;
  SetMessageBoxHandler({});
}
} // namespace
