// Memory reads against a device that misbehaves at random: answers lost, stalled, late,
// with wrong checksums or device errors, stray bytes, cut frames and other frames ahead
// of them, and now and then a live stream. Every read must end, either with each of
// the device's recordings written byte for byte, or with nothing written and the box
// the viewer has for the result of the request that failed. In memory with the link's
// clock in the test's hands, so a read of 1026 requests takes little real time.
// Seeded: a failure names its read's seed, and CAMPAIGN_SEED=<n> starts from another.
#include "devicelink/core/Link.h"
#include "tests/viewer_ui/MemoryDialogSupport.h"
#include "tools/devsim/SimMemory.h"
#include "viewer/core/MemoryImage.h"
#include "viewer/core/MemoryTransfer.h"
#include "viewer/core/RecordsModel.h"
#include "viewer/forms/UReadMemory.h"
#include "viewer/forms/USelectRec.h"

#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <set>

using namespace viewer;
using namespace std::chrono_literals;

namespace {
constexpr int Reads = 60;
constexpr std::uint32_t DefaultSeed = 20261217;

enum class Fault { None, NoAnswer, Stall, StallResumed, WrongChecksum, DeviceError, Stray, FrameBefore, CutTail, Late, Slow };

const char *NameOf(Fault fault) {
  switch (fault) {
  case Fault::None: return "none";
  case Fault::NoAnswer: return "no answer";
  case Fault::Stall: return "stall";
  case Fault::StallResumed: return "stall, then the rest";
  case Fault::WrongChecksum: return "wrong checksum";
  case Fault::DeviceError: return "device error";
  case Fault::Stray: return "stray bytes";
  case Fault::FrameBefore: return "frame before the answer";
  case Fault::CutTail: return "cut frame's tail";
  case Fault::Late: return "late answer";
  case Fault::Slow: return "slow answer";
  }
  return "?";
}

struct PlannedFault {
  Fault kind = Fault::None;
  std::uint8_t errorCode = 0;
  SimReply reply;
};

// The result a request ends with when its last try met this fault; none when that try
// gets its answer.
std::optional<int> FailingResult(const PlannedFault &fault) {
  switch (fault.kind) {
  case Fault::NoAnswer:
  case Fault::Late: return lrNoAnswer;
  case Fault::Stall: return lrFrameStalled;
  case Fault::WrongChecksum: return lrBadChecksum;
  case Fault::DeviceError: return DeviceErrorResult(fault.errorCode);
  default: return std::nullopt;
  }
}

std::optional<QString> ViewerBoxText(int result) {
  for (const TLinkErrorBox::Text &text : LinkErrorTexts.Texts)
    if (text.Code == result) return QString::fromUtf8(text.Message);
  return std::nullopt;
}

class Campaign {
public:
  explicit Campaign(std::uint32_t seed) : random_(seed) {}

  int Below(int n) { return int(random_() % std::uint32_t(n)); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }

  // One to three recordings near the start of the memory, the last now and then far in.
  std::vector<TestRecording> Recordings() {
    std::vector<TestRecording> recordings;
    const int count = 1 + Below(3);
    for (int k = 0; k < count; ++k) {
      // A header never holds an erased byte: no interval of 255 or 511 seconds.
      std::uint16_t interval = std::uint16_t(1 + Below(600));
      if ((interval & 0xFF) == 0xFF) --interval;
      TestRecording recording{At(2004 + k, 1 + Below(12), 1 + Below(28), Below(24), Below(60), Below(60)), interval, {}};
      const int entries = 1 + Below(200);
      for (int e = 0; e < entries; ++e) {
        switch (Below(20)) {
        case 0: recording.entries.push_back(Mark(std::uint16_t(1 + Below(0x7FFF)))); break;
        case 1: recording.entries.push_back(Skip(std::array<std::uint16_t, 3>{0xFFFF, 0x5555, 0xAAAA}[Below(3)])); break;
        case 2: recording.entries.push_back(V(0xFCFC)); break;
        default: recording.entries.push_back(V(std::uint16_t(Below(20001)))); break;
        }
      }
      recording.entries.push_back(V(std::uint16_t(Below(20001)))); // at least one value
      recordings.push_back(std::move(recording));
    }
    return recordings;
  }

  SimMemoryImage MemoryOf(const std::vector<TestRecording> &recordings) {
    SimMemoryBuilder memory;
    for (std::size_t k = 0; k < recordings.size(); ++k) {
      if (k + 1 == recordings.size() && k > 0 && Chance(0.3)) memory.At((300 + Below(700)) * MemoryPageSize);
      AddRecording(memory, recordings[k]);
    }
    return memory.Build();
  }

  PlannedFault AnyFault(bool streaming) {
    static constexpr Fault kinds[] = {Fault::NoAnswer,    Fault::Stall,  Fault::StallResumed, Fault::WrongChecksum,
                                      Fault::DeviceError, Fault::Stray,  Fault::FrameBefore,  Fault::CutTail,
                                      Fault::Late,        Fault::Slow};
    Fault kind = kinds[Below(int(std::size(kinds)))];
    // Under a stream the next frame ends a stalled answer early: its result is not fixed.
    if (streaming && kind == Fault::Stall) kind = Fault::NoAnswer;
    return Make(kind);
  }

  // A fault that fails its try whatever else comes.
  PlannedFault FailingFault(bool streaming) {
    static constexpr Fault kinds[] = {Fault::NoAnswer, Fault::Stall, Fault::WrongChecksum, Fault::DeviceError};
    Fault kind = kinds[Below(int(std::size(kinds)))];
    if (streaming && kind == Fault::Stall) kind = Fault::WrongChecksum;
    return Make(kind);
  }

private:
  PlannedFault Make(Fault kind) {
    PlannedFault fault{kind, 0, {}};
    switch (kind) {
    case Fault::None: break;
    case Fault::NoAnswer: fault.reply = SimReply::NoAnswer(); break;
    case Fault::Stall: fault.reply = SimReply::StallMidFrame(); break;
    case Fault::StallResumed: fault.reply = SimReply::StallMidFrame(-1, std::chrono::milliseconds(50 + Below(400))); break;
    case Fault::WrongChecksum: fault.reply = SimReply::WrongChecksum(); break;
    case Fault::DeviceError:
      fault.errorCode = std::uint8_t(Below(256));
      fault.reply = SimReply::DeviceError(fault.errorCode);
      break;
    case Fault::Stray: {
      std::vector<std::uint8_t> bytes(std::size_t(1 + Below(6)));
      for (std::uint8_t &b : bytes) b = std::uint8_t(Below(4) == 0 ? 0xC0 : Below(256));
      fault.reply = SimReply::StrayBytes(bytes);
      break;
    }
    case Fault::FrameBefore: fault.reply = SimReply::UnrelatedFrame(); break;
    case Fault::CutTail: fault.reply = SimReply::FrameTail(std::size_t(2 + Below(40))); break;
    case Fault::Late: fault.reply = SimReply::Delayed(std::chrono::milliseconds(605 + Below(300))); break;
    case Fault::Slow: fault.reply = SimReply::Delayed(std::chrono::milliseconds(Below(250))); break;
    }
    return fault;
  }

  std::mt19937 random_;
};

std::uint32_t BaseSeed() {
  const char *text = std::getenv("CAMPAIGN_SEED");
  return text ? std::uint32_t(std::strtoul(text, nullptr, 10)) : DefaultSeed;
}

void TickEveryRecording(TFSelectRec *selection) {
  for (int row = 0; row < selection->Records->rowCount(); ++row) {
    const QRect cell = selection->DBGrid1->visualRect(selection->Records->index(row, SelectColumn));
    QTest::mouseClick(selection->DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
  }
}
} // namespace

TEST_F(MemoryDialogTest, EveryReadUnderRandomFaultsEndsWithTheRecordingsOrWithNothingWritten) {
  const std::uint32_t base = BaseSeed();
  SimDeviceState state;
  state.kind = 1;
  state.number = VskNumber;
  state.memory.images = {SimMemoryImage{}};
  Connect(state);
  sim->setBaud(115200); // answers take their time on the line, as late ones do

  std::map<std::string, int> endings;  // how the reads ended
  std::map<std::string, int> injected; // the faults met, by kind
  int streamed = 0;
  std::chrono::milliseconds longestRead{0};
  QElapsedTimer wall;
  wall.start();

  for (int read = 0; read < Reads; ++read) {
    const std::uint32_t seed = base + std::uint32_t(read);
    SCOPED_TRACE("read " + std::to_string(read) + ", seed " + std::to_string(seed));
    Campaign campaign(seed);
    const std::vector<TestRecording> recordings = campaign.Recordings();
    sim->state().memory.images = {campaign.MemoryOf(recordings)};
    sim->state().memory.selected = 0;

    const bool streaming = campaign.Chance(0.35);
    const auto start = ports->clock.Now();
    if (streaming) {
      static constexpr int everyMs[] = {20, 50, 200, 1000};
      sim->setStream(std::chrono::milliseconds(everyMs[campaign.Below(4)]), {}, start, start + 24h);
      ++streamed;
    }
    // Faults for single tries, and now and then one request whose three tries all fail.
    static constexpr double rates[] = {0.0, 0.005, 0.02, 0.05};
    const double rate = rates[campaign.Below(4)];
    const std::optional<int> doomed =
        campaign.Chance(0.3) ? std::optional<int>(campaign.Below(1026)) : std::nullopt;
    std::map<int, PlannedFault> plans; // by the request's place in this read
    const auto plan = [&](int place) {
      PlannedFault fault;
      if (doomed && place >= *doomed && place < *doomed + 3) fault = campaign.FailingFault(streaming);
      else if (campaign.Chance(rate)) fault = campaign.AnyFault(streaming);
      if (fault.kind == Fault::None) return;
      plans[place] = fault;
      sim->queueReply(fault.reply);
    };
    sim->clearRequests();
    plan(0);
    sim->setRequestObserver([&](const SimRequest &) { plan(int(sim->requestCount())); });

    int selections = 0;
    SetModalHandler([&](QDialog *shown) {
      auto *selection = qobject_cast<TFSelectRec *>(shown);
      if (!selection) {
        ADD_FAILURE() << "unexpected dialog";
        return LeftOpen;
      }
      ++selections;
      EXPECT_EQ(selection->Records->rowCount(), int(recordings.size()));
      TickEveryRecording(selection);
      selection->ButtonExit->click(); // the ticked recordings are written all the same
      return LeftOpen;
    });
    boxes.clear();
    {
      TFReadMemory dialog(Host());
      dialog.show();
      dialog.ButtonReadMemory->click();
      EXPECT_FALSE(memoryRead->MemoryReading);
    }
    sim->setRequestObserver({});
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(ports->clock.Now() - start);
    longestRead = std::max(longestRead, took);
    for (const auto &[place, fault] : plans) ++injected[NameOf(fault.kind)];
    const std::vector<SimRequest> requests = sim->requests();
    ASSERT_FALSE(requests.empty());
    // Each request takes at most three tries, each ended by its bound, and the span
    // for late answers after them.
    const auto perFaultBound = std::chrono::milliseconds(3 * TryBoundMs(500) + 1500);
    EXPECT_LE(took, 1026 * 200ms + std::int64_t(plans.size()) * perFaultBound) << "streamed: " << streaming;

    const SimMemoryReadLog log = MemoryReadLog(requests);
    const QStringList written = FilesOf(VskNumber);
    // The selection opens only after a read that got every page and the closing answer.
    if (selections == 1) {
      ++endings["read whole"];
      std::vector<int> asked = log.pages;
      asked.erase(std::unique(asked.begin(), asked.end()), asked.end()); // the retries
      std::vector<int> everyPage(SimClosingPage + 1);
      std::iota(everyPage.begin(), everyPage.end(), 0);
      EXPECT_EQ(asked, everyPage);
      EXPECT_TRUE(boxes.empty());
      QStringList expectedNames;
      for (const TestRecording &recording : recordings) expectedNames << ExpectedFileName(recording);
      expectedNames.sort();
      ASSERT_EQ(written, expectedNames);
      const QString folder = DataFolder() + "/Прибор №" + QString::number(VskNumber) + "/";
      for (const TestRecording &recording : recordings)
        EXPECT_EQ(ReadFileBytes(folder + ExpectedFileName(recording)), ExpectedDataFile(recording, VskNumber))
            << ExpectedFileName(recording).toStdString();
    } else {
      // The last request the device saw was the last try of the one that failed.
      const int last = int(requests.size()) - 1;
      const auto planned = plans.find(last);
      ASSERT_NE(planned, plans.end()) << "request " << last << " failed without a fault";
      const std::optional<int> result = FailingResult(planned->second);
      ASSERT_TRUE(result) << "request " << last << " failed after " << NameOf(planned->second.kind);
      const bool deviceError = planned->second.kind == Fault::DeviceError;
      ++endings[deviceError ? "failed with a device error" : "failed with " + std::to_string(*result)];
      EXPECT_EQ(selections, 0);
      EXPECT_TRUE(written.isEmpty());
      EXPECT_TRUE(QDir(DataFolder()).isEmpty());
      if (const std::optional<QString> text = ViewerBoxText(*result))
        EXPECT_EQ(boxes, (std::vector<ShownBox>{{*text, MemoryLinkErrorCaption, MB_ICONWARNING}}));
      else
        EXPECT_TRUE(boxes.empty());
    }

    // The next read starts on a quiet line and an empty folder.
    sim->setStream(0ms, {}, ports->clock.Now());
    sim->clearReplies();
    ports->clock.Advance(10s);
    QDir(DataFolder()).removeRecursively();
    QDir().mkpath(DataFolder());
    if (HasFatalFailure()) return;
  }

  std::printf("[ measured ] %d reads from seed %u in %lld ms wall time, %d with a live stream; longest read "
              "%lld ms of link time\n",
              Reads, base, static_cast<long long>(wall.elapsed()), streamed,
              static_cast<long long>(longestRead.count()));
  for (const auto &[ending, count] : endings) std::printf("[ measured ]   %s: %d\n", ending.c_str(), count);
  for (const auto &[fault, count] : injected) std::printf("[ measured ]   fault %s: %d\n", fault.c_str(), count);
  EXPECT_GT(endings["read whole"], 0);
  EXPECT_GT(Reads - endings["read whole"], 0) << "some reads must fail for the campaign to test failing";
}
