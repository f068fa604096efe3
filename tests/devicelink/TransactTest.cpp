// The request transaction on a port in memory, the link's clock in the test's hands:
// each result code from the device behaviour that causes it, the retries, the
// counters, the waits and the refusal of a request started during another. The waits
// to the millisecond are in TransactInMemoryTest.cpp; the port component's part over
// pseudo-terminals in LinkOverPtyTest.cpp.
#include "devicelink/core/Link.h"
#include "devicelink/core/LinkSession.h"
#include "devicelink/core/TraceRing.h"
#include "tests/devicelink/MemoryLinkFixture.h"
#include "tests/support/ShownBox.h"

#include <QTimer>
#include <chrono>
#include <string>

using namespace std::chrono;
using namespace std::chrono_literals;

namespace {
// Both commands under test are echoed with these three bytes, so an expected answer can be rebuilt
// from the command alone.
const Bytes EchoData{0x11, 0x22, 0x33};

// Gives the length on the wire, not that of the payload. A frame without data is as long as the
// request for the same command, 10 bytes for 0x01, so the tests use it to foresee BytesSent as
// well.
std::size_t FrameLength(std::uint8_t command, const Bytes &data = {}) {
  return WireFrame(AnswerPayload(SimAnswer{command, data}, 0)).size();
}

// Every test sends through Send, which leaves its outcome in the fixture's answer and device. The
// counters in device add up over the calls of a test, so a later expectation includes the earlier
// requests unless device is cleared.
class TransactTest : public MemoryLinkFixture {
protected:
  void SetUp() override {
    MemoryLinkFixture::SetUp();
    sim->setEcho(0x01, EchoData);
    sim->setEcho(0x02, EchoData);
  }

  // The 1 given to RequestBuffer becomes the second payload byte, as the traced request C0 00 01
  // 01 shows. Without retry one call sends one request and so uses up one queued reply.
  int Send(std::uint8_t command, int ms = 500, bool retry = false) {
    return SendRequest(&port, RequestBuffer(command, 1), answer, device, ms, retry);
  }

  // The requests the device has seen by now.
  std::size_t RequestsSeen() const { return sim->requestCount(); }
};

// One queued device behaviour and the result a single request must give for it. A device error
// arrives as its code plus 2: 5 gives 7 and 0xFF gives 257. Error 0 therefore gives 2, the same
// number as a wrong checksum.
struct ResultCase {
  const char *name;
  SimReply reply;
  int result;
};

TEST_F(TransactTest, EveryResultCodeComesFromItsDeviceBehaviour) {
  const ResultCase cases[] = {
      {"answer", SimReply::Answer(), lrOk},
      {"no answer", SimReply::NoAnswer(), lrNoAnswer},
      {"wrong checksum", SimReply::WrongChecksum(), lrBadChecksum},
      {"device error 0", SimReply::DeviceError(0), 2},
      {"device error 5", SimReply::DeviceError(5), 7},
      {"device error 0x7F", SimReply::DeviceError(0x7F), 129},
      {"device error 0x80", SimReply::DeviceError(0x80), 130},
      {"device error 0xFE", SimReply::DeviceError(0xFE), 256},
      {"device error 0xFF", SimReply::DeviceError(0xFF), 257},
      {"stall mid-frame", SimReply::StallMidFrame(), lrFrameStalled},
  };
  for (const ResultCase &c : cases) {
    SCOPED_TRACE(c.name);
    sim->queueReply(c.reply);
    EXPECT_EQ(Send(0x01), c.result);
    if (c.result == lrOk) {
      EXPECT_EQ(AnswerBytes(answer), AnswerPayload(SimAnswer{0x01, EchoData}, 1));
    } else if (c.reply.mode == SimAnswerMode::DeviceError) {
      EXPECT_EQ(answer.Length, 7); // header and the error code, checksum removed
      // The request's command 0x01 with the error bit 0x40 set. The error code follows the six
      // header bytes, hence index 6 and length 7.
      EXPECT_EQ(answer.Data[0], 0x41);
      EXPECT_EQ(answer.Data[6], c.reply.errorCode);
    }
  }
  EXPECT_TRUE(boxes.empty()); // a transaction never shows a message
}

// One call of Send with its queued replies. Once the queue is empty the device answers normally,
// so two errors with retry on give lrOk at the third request, with 3 requests sent and 2 bad
// packets. Each failed try counts as a bad packet, even when a later one succeeds.
struct RetryCase {
  const char *name;
  bool retry;
  std::vector<SimReply> replies;
  int result;
  std::size_t requests;
  int badPackets;
};

TEST_F(TransactTest, RetriesRepeatEveryFailureUpToThreeTries) {
  const auto err5 = SimReply::DeviceError(5);
  const auto none = SimReply::NoAnswer();
  const RetryCase cases[] = {
      {"no retry, no answer", false, {none}, lrNoAnswer, 1, 1},
      {"no retry, device error", false, {err5}, 7, 1, 1},
      {"no retry, answer", false, {}, lrOk, 1, 0},
      {"retry, never an answer", true, {none, none, none}, lrNoAnswer, 3, 3},
      {"retry, device errors then an answer", true, {err5, err5}, lrOk, 3, 2},
      {"retry, device error every time", true, {err5, err5, err5}, 7, 3, 3},
      {"retry, wrong checksum then an answer", true, {SimReply::WrongChecksum()}, lrOk, 2, 1},
      {"retry, answer at once", true, {}, lrOk, 1, 0},
  };
  const double frameLength = double(FrameLength(0x01)); // the request has no data
  for (const RetryCase &c : cases) {
    SCOPED_TRACE(c.name);
    // RequestsSeen must count the requests of this case alone.
    sim->clearRequests();
    for (const SimReply &reply : c.replies) sim->queueReply(reply);
    // The counters would otherwise carry over from the case before. Clearing the record wipes the
    // port name too, so it is filled in again.
    device = {};
    std::strcpy(device.PortName, "COM3");
    EXPECT_EQ(Send(0x01, 400, c.retry), c.result);
    EXPECT_EQ(RequestsSeen(), c.requests);
    EXPECT_EQ(device.BadPackets, c.badPackets);
    EXPECT_EQ(device.BytesSent, frameLength * double(c.requests));
    // A reply left in the queue would answer the first request of the next case.
    sim->clearReplies();
  }
}

TEST_F(TransactTest, CountersCountExactlyTheBytesTakenAndSent) {
  const Bytes identifyAnswer = WireFrame(AnswerPayload(SimAnswer{0x01, EchoData}, 1));
  SimReply strays = SimReply::StrayBytes({0x55, 0x00, 0xDB});
  sim->queueReply(strays);
  ASSERT_EQ(Send(0x01), lrOk);
  EXPECT_EQ(device.BytesSent, 10.0); // C0 00, six payload bytes, checksum, C0
  // The three stray bytes stand outside any frame but were read from the port, so they count as
  // received. They are not a bad packet.
  EXPECT_EQ(device.BytesReceived, double(3 + identifyAnswer.size()));
  EXPECT_EQ(device.BadPackets, 0);

  // A skipped live reading counts too: its bytes were taken.
  const SimReply live = SimReply::UnrelatedFrame();
  sim->queueReply(live);
  ASSERT_EQ(Send(0x01), lrOk);
  EXPECT_EQ(device.BytesSent, 20.0);
  // The counter still holds the first request's bytes. The second adds the live reading, which the
  // reply carries in its before bytes, and the real answer behind it.
  EXPECT_EQ(device.BytesReceived, double(3 + identifyAnswer.size() + live.before.size() + identifyAnswer.size()));
}

TEST_F(TransactTest, StrayByteMovesTheDeadlineToOneSecondAfterIt) {
  auto start = ports.clock.Now();
  sim->queueReply(SimReply::NoAnswer());
  EXPECT_EQ(Send(0x01, 300), lrNoAnswer);
  const auto plain = ports.clock.Now() - start;
  EXPECT_GE(plain, 295ms);
  EXPECT_LT(plain, 900ms);

  // A stray byte 200 ms into the 300 ms span keeps the wait going until a second after it.
  SimReply late = SimReply::NoAnswer();
  // The byte has to arrive inside the 300 ms span. The deadline then moves to 200 + 1000 = 1200
  // ms, which the bounds 1150 and 2000 enclose; without the move the wait would end near 300 ms.
  late.delay = 200ms;
  late.before = {0x55};
  start = ports.clock.Now();
  sim->queueReply(late);
  EXPECT_EQ(Send(0x01, 300), lrNoAnswer);
  const auto stretched = ports.clock.Now() - start;
  EXPECT_GE(stretched, 1150ms);
  EXPECT_LT(stretched, 2000ms);
  // The counter covers both requests: the first received nothing, the second just the stray byte.
  EXPECT_EQ(device.BytesReceived, 1.0);
}

// A frame is the answer when its command holds all bits of the request's command. 0x0A is binary
// 1010: it holds 0x02 but not 0x01, and 0x00 asks for no bits at all.
struct SkipCase {
  const char *name;
  std::uint8_t command;
  std::uint8_t answerCommand; // the frame taken as the answer
};

TEST_F(TransactTest, FrameWithoutTheRequestsCommandBitsIsSkipped) {
  const SkipCase cases[] = {
      {"0x01 skips a live reading", 0x01, 0x01},
      {"0x02 takes a live reading (0x0A holds 0x02)", 0x02, 0x0A},
      {"0x00 takes any frame", 0x00, 0x0A},
  };
  for (const SkipCase &c : cases) {
    SCOPED_TRACE(c.name);
    // The live reading comes first and the device's own answer behind it. The 0x02 case stops at
    // the reading, so the 0x00 case after it also shows that the answer left unread does not reach
    // the next request.
    sim->queueReply(SimReply::UnrelatedFrame());
    ASSERT_EQ(Send(c.command), lrOk);
    EXPECT_EQ(answer.Data[0], c.answerCommand);
  }
}

TEST_F(TransactTest, UnclosedFrameOf2048BytesEndsAsAnEmptyFrame) {
  // C0 00 and filler that never closes, then the real answer.
  SimReply overflow = SimReply::UnclosedFrame(2100);
  // Normal mode makes the device send its real answer after the filler, so that the wait has
  // something to go on to.
  overflow.mode = SimAnswerMode::Normal;

  sim->queueReply(overflow);
  ASSERT_EQ(Send(0x01), lrOk); // skips the empty frame and waits on for its answer
  EXPECT_EQ(AnswerBytes(answer), AnswerPayload(SimAnswer{0x01, EchoData}, 1));
  // Every filler byte counts, also the 52 beyond the 2048 at which the frame was ended.
  EXPECT_EQ(device.BytesReceived, double(2100 + FrameLength(0x01, EchoData)));

  sim->queueReply(overflow);
  ASSERT_EQ(Send(0x00), lrOk); // identify takes it as an answer without content
  EXPECT_EQ(answer.Length, 0);
  EXPECT_EQ(device.BadPackets, 0);
}

// Unlike a device that stays silent, which costs a bad packet per try, a closed port leaves all
// counters alone. A null port gives the same result, even with retry on.
TEST_F(TransactTest, ClosedPortAnswers1WithoutCountingOrSending) {
  port.SetOpen(false);
  EXPECT_EQ(Send(0x01), lrNoAnswer);
  EXPECT_EQ(device.BadPackets, 0);
  EXPECT_EQ(device.BytesSent, 0.0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(SendRequest(nullptr, RequestBuffer(0x01), answer, device, 100, true), lrNoAnswer);
}

TEST_F(TransactTest, RequestStartedDuringAnotherIsRefused) {
  // The delay keeps the outer request waiting long enough for the timer below to be served inside
  // it.
  SimReply slow = SimReply::Delayed(300ms);
  sim->queueReply(slow);
  TDeviceInfo nestedDevice{};
  TFrameBuffer nestedAnswer{};
  // A mark that must survive: a refused request may not touch the caller's answer buffer.
  nestedAnswer.Length = 1234;
  int nestedSend = -1, nestedTransact = -1;
  bool busyInside = false;
  bool fired = false;
  // The zero timer can fire only when events are processed, which happens within the wait of the
  // Send below. Both entry points are tried there, SendRequest with retry on.
  QTimer::singleShot(0, [&] { // served while the answer is on its way
    fired = true;
    busyInside = Link().RequestBusy;
    nestedSend = SendRequest(&port, RequestBuffer(0x02), nestedAnswer, nestedDevice, 300, true);
    nestedTransact = Transact(&port, RequestBuffer(0x02), nestedAnswer, nestedDevice, 300);
  });
  const auto start = ports.clock.Now();
  ASSERT_EQ(Send(0x01, 1000), lrOk);
  EXPECT_GE(ports.clock.Now() - start, 280ms);
  // Without this check a timer that never ran would show up only as wrong nested results.
  ASSERT_TRUE(fired);
  EXPECT_TRUE(busyInside);
  // Its own code: no device error (2..257), no lost answer (1), nothing a box shows.
  EXPECT_EQ(nestedSend, lrRequestRefused);
  EXPECT_EQ(nestedTransact, lrRequestRefused);
  EXPECT_EQ(AnswerBytes(answer), AnswerPayload(SimAnswer{0x01, EchoData}, 1));
  // Only the outer request reached the device.
  EXPECT_EQ(sim->requestCount(), 1u);
  EXPECT_EQ(nestedAnswer.Length, 1234);
  EXPECT_EQ(nestedDevice.BytesSent, 0.0);
  EXPECT_EQ(nestedDevice.BadPackets, 0);
  EXPECT_FALSE(Link().RequestBusy);

  // Once the outer request is over, requests run again.
  EXPECT_EQ(Send(0x02), lrOk);
}

TEST_F(TransactTest, DebugModeTracesTheRequestAndTheFrameTaken) {
  std::string ignored;
  // Empties the ring, so that the trace compared below holds this test's requests alone.
  Link().Trace.Take(ignored);
  Link().DebugMode = true;
  ASSERT_EQ(Send(0x01), lrOk);
  sim->queueReply(SimReply::NoAnswer());
  ASSERT_EQ(Send(0x01, 100), lrNoAnswer);

  std::string trace;
  Link().Trace.Take(trace);
  const auto dump = [](const char *text, const Bytes &frame) {
    std::string line = text;
    // Two hex digits, a space and the terminating zero fill the four bytes exactly.
    char hex[4];
    for (std::uint8_t b : frame) {
      std::snprintf(hex, sizeof hex, "%02X ", b);
      line += hex;
    }
    return line + "\r\n";
  };
  const std::string request = "Write C0 00 01 01 00 00 00 00 15 C0 \r\n";
  const std::string read = dump("Read  ", WireFrame(AnswerPayload(SimAnswer{0x01, EchoData}, 1)));
  EXPECT_EQ(trace, request + read + request); // a request without an answer traces only its frame
}

// Values inside the range pass unchanged, 59'000 included; 70'000 comes back as 59'000 and a
// negative span as 0.
TEST(WaitSpan, IsCappedAt59Seconds) {
  EXPECT_EQ(WaitSpanMs(300), 300);
  EXPECT_EQ(WaitSpanMs(59'000), 59'000);
  EXPECT_EQ(WaitSpanMs(70'000), 59'000);
  EXPECT_EQ(WaitSpanMs(-5), 0);
}

// One raw frame and the verdict on it. The result -1 means that the frame is not the answer and
// the wait goes on.
struct JudgeCase {
  const char *name;
  std::uint8_t command;
  Bytes payload;     // the answer payload before its checksum
  int checksumDelta; // added to the right checksum
  int result;
  // Judged frames come back without their checksum, so six payload bytes give 6. A skipped frame
  // keeps it, which is why the same six bytes give 7 in the "missing a bit" case.
  int answerLength;
};

// The order of the checks matters: command bits first, then the error bit, the checksum last.
// Error code 9 thus gives 11 although its checksum is off by 3. An error frame without a code byte
// reads as error 0 and gives 2.
TEST(JudgeAnswerFrame, DecidesByCommandBitsErrorBitAndChecksum) {
  const JudgeCase cases[] = {
      {"matching answer", 0x01, {0x01, 1, 0, 0, 1, 0, 0x42}, 0, lrOk, 7},
      {"answer with more bits", 0x02, {0x0A, 1, 0, 0, 0, 0}, 0, lrOk, 6},
      {"missing a bit", 0x01, {0x0A, 1, 0, 0, 0, 0}, 0, -1, 7},
      {"identify takes anything", 0x00, {0x37, 1, 0, 0, 0, 0}, 0, lrOk, 6},
      {"wrong checksum", 0x01, {0x01, 1, 0, 0, 0, 0}, 1, lrBadChecksum, 6},
      {"device error 5", 0x01, {0x41, 1, 0, 0, 1, 0, 5}, 0, 7, 7},
      {"device error 0", 0x01, {0x41, 1, 0, 0, 1, 0, 0}, 0, 2, 7},
      {"device error 0xFF", 0x01, {0x41, 1, 0, 0, 1, 0, 0xFF}, 0, 257, 7},
      {"device error, checksum not looked at", 0x01, {0x41, 1, 0, 0, 1, 0, 9}, 3, 11, 7},
      {"device error without its code byte", 0x01, {0x41}, 0, 2, 1},
  };
  for (const JudgeCase &c : cases) {
    SCOPED_TRACE(c.name);
    Bytes frame = WireFrame(c.payload);
    frame.pop_back(); // the closing C0 is not counted
    // With the closing C0 gone the checksum is the last byte. The cast wraps the sum to one byte.
    frame.back() = std::uint8_t(frame.back() + c.checksumDelta);
    TFrameBuffer raw{};
    raw.Length = int(frame.size());
    std::memcpy(raw.Data, frame.data(), frame.size());
    TFrameBuffer decoded{};
    EXPECT_EQ(JudgeAnswerFrame(c.command, raw, decoded), c.result);
    EXPECT_EQ(decoded.Length, c.answerLength);
  }

  // Length stays 0 here. Such a frame has no command bits to offer, so 0x00 accepts it as an empty
  // answer and 0x01 skips it.
  TFrameBuffer overflowed{};
  overflowed.Data[0] = 0xC0; // a frame that filled the buffer ends empty
  TFrameBuffer decoded{};
  EXPECT_EQ(JudgeAnswerFrame(0x00, overflowed, decoded), lrOk);
  EXPECT_EQ(decoded.Length, 0);
  EXPECT_EQ(JudgeAnswerFrame(0x01, overflowed, decoded), -1);
}

// One call of ShowLinkError with an explicit box. The rows point at the boxes themselves, and the
// check of the counter tells the counting box by its address.
struct LinkErrorCase {
  const char *program;
  const TLinkErrorBox *box;
  int code;
  const char *text; // nullptr: no box
};

TEST(ShowLinkError, ABoxShowsItsTextsAndCountsWhenItSaysSoAndTheProgramsBoxIsInForce) {
  TLinkSessionScope session;
  std::vector<ShownBox> boxes;
  RecordShownBoxes(boxes);
  const char *noLink = "Нет связи с прибором", *transfer = "Ошибка при передаче данных", *refused = "отказ";
  // Code 9 is the device's error 7 plus 2. The last member says whether a shown box also counts as
  // a bad packet.
  const TLinkErrorBox withRefusal{{{lrNoAnswer, NoLinkText}, {lrBadChecksum, TransferErrorText}, {9, refused}}, false};
  const TLinkErrorBox counting{{{lrNoAnswer, NoLinkText}, {lrBadChecksum, TransferErrorText}}, true};
  const LinkErrorCase cases[] = {
      {"common", &LinkErrorTexts, 1, noLink},       {"common", &LinkErrorTexts, 2, transfer},
      {"common", &LinkErrorTexts, 9, nullptr},      {"with refusal", &withRefusal, 1, noLink},
      {"with refusal", &withRefusal, 2, transfer},  {"with refusal", &withRefusal, 9, refused},
      {"with refusal", &withRefusal, 4, nullptr},   {"with refusal", &withRefusal, 33, nullptr},
      {"counting", &counting, 1, noLink},           {"counting", &counting, 2, transfer},
      {"counting", &counting, 4, nullptr},          {"counting", &counting, 9, nullptr},
      {"common", &LinkErrorTexts, lrRequestRefused, nullptr},
      {"with refusal", &withRefusal, lrRequestRefused, nullptr},
      {"counting", &counting, lrRequestRefused, nullptr},
  };
  // None of these has a text in the common box. 130 and 257 are the device errors 0x80 and 0xFF.
  const int others[] = {0, 3, 4, 33, -1, 130, 257};
  for (const LinkErrorCase &c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + std::to_string(c.code));
    boxes.clear();
    // A start other than 0 shows both outcomes: 5 stays 5, or becomes 6 when the counting box
    // shows a text. A code without a text does not count even there.
    Link().CurrentDevice.BadPackets = 5;
    const int result = ShowLinkError("Ошибка связи", c.code, *c.box);
    if (c.text == nullptr) {
      EXPECT_EQ(result, 0);
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(Link().CurrentDevice.BadPackets, 5);
    } else {
      EXPECT_EQ(result, IDOK);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, QString(c.text));
      EXPECT_EQ(boxes[0].caption, "Ошибка связи");
      EXPECT_EQ(boxes[0].flags, 0x30);
      EXPECT_EQ(Link().CurrentDevice.BadPackets, c.box == &counting ? 6 : 5);
    }
  }
  // Without a box of the program's the common texts; with one, the program's.
  for (int code : others) {
    boxes.clear();
    EXPECT_EQ(ShowLinkError("Ошибка связи", code), 0) << code;
    EXPECT_TRUE(boxes.empty());
  }
  EXPECT_EQ(ShowLinkError("Запись", 1), IDOK);
  EXPECT_EQ(boxes.back().text, QString(noLink));
  // From here the call without a box argument uses the program's texts: code 9, which the common
  // box leaves silent, now shows the refusal.
  SetLinkErrorBox(withRefusal);
  EXPECT_EQ(ShowLinkError("Запись", 9), IDOK);
  EXPECT_EQ(boxes.back().text, QString(refused));
  // The handler writes into the local boxes vector, so it has to go before the vector does.
  SetMessageBoxHandler({});
}
} // namespace
