// The memory-reading dialog: the real dialogs and the transaction against a simulated
// device in memory, the link's clock in the test's hands, so that a full read of 1026
// requests takes no real time. A read from the main window's menu over a
// pseudo-terminal and the port component is in LinkEndToEndTest.cpp.
#include "devicelink/core/LinkSession.h"
#include "tests/viewer_ui/MemoryDialogSupport.h"
#include "tools/devsim/SimMemory.h"
#include "viewer/core/MemoryImage.h"
#include "viewer/core/MemoryRecordings.h"
#include "viewer/core/RecordsModel.h"
#include "viewer/forms/UReadMemory.h"
#include "viewer/forms/USelectRec.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <atomic>
#include <numeric>

using namespace viewer;

namespace {
std::vector<std::uint16_t> Ramp(int count) {
  std::vector<std::uint16_t> words(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) words[std::size_t(k)] = std::uint16_t(k * 7 % 3000);
  return words;
}

// Three recordings: one with every kind of entry, a long one across page boundaries,
// and one far into the memory that runs over midnight into 1 March of a leap year.
std::vector<TestRecording> VskRecordings() {
  TestRecording longOne{At(2007, 5, 16, 8, 0, 0), 60, {}};
  for (std::uint16_t word : Ramp(300)) longOne.entries.push_back(V(word));
  return {
      {At(2007, 5, 15, 12, 34, 56), 10,
       {V(123), Mark(0x0201), V(0xFCFC), Skip(0xFFFF), V(0), V(456), Skip(0x5555), V(789)}},
      longOne,
      {At(2008, 2, 29, 23, 59, 50), 5, {V(1), V(2), Skip(0xAAAA), V(3), Mark(0x0080), V(65000), V(5), V(6)}},
  };
}

constexpr int FarOffset = 700 * MemoryPageSize;

SimMemoryImage MemoryOf(const std::vector<TestRecording> &recordings) {
  SimMemoryBuilder memory;
  AddRecording(memory, recordings[0]);
  AddRecording(memory, recordings[1]);
  memory.At(FarOffset);
  AddRecording(memory, recordings[2]);
  return memory.Build();
}

SimDeviceState Vsk(const SimMemoryImage &image) {
  SimDeviceState state;
  state.kind = 1;
  state.number = VskNumber;
  state.memory.images = {image};
  return state;
}

std::vector<int> Pages(int first, int last) {
  std::vector<int> pages(std::size_t(last - first + 1));
  std::iota(pages.begin(), pages.end(), first);
  return pages;
}

void ClickCell(TFSelectRec *selection, int row, int column) {
  const QRect cell = selection->DBGrid1->visualRect(selection->Records->index(row, column));
  QTest::mouseClick(selection->DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
}

QString StatusOf(TFSelectRec *selection) { return selection->StatusBar1->currentMessage(); }

// Runs `action` when the gauge reaches `pages`, through the event loop as a click would come.
void AtGauge(TFReadMemory &dialog, int pages, std::function<void()> action) {
  QObject::connect(dialog.CGauge1, &QProgressBar::valueChanged, dialog.CGauge1,
                   [pages, action, done = false](int value) mutable {
                     if (value != pages || done) return;
                     done = true;
                     QMetaObject::invokeMethod(qApp, action, Qt::QueuedConnection);
                   });
}
} // namespace

TEST_F(MemoryDialogTest, AFullReadWritesExactlyTheTickedRecordings) {
  const auto recordings = VskRecordings();
  Connect(Vsk(MemoryOf(recordings)));
  // The answer to page 300 arrives with a wrong checksum once: it is asked again.
  std::atomic<bool> faulted{false};
  sim->setRequestObserver([&](const SimRequest &request) {
    if (PageOf(request) == 299 && !faulted.exchange(true)) sim->queueReply(SimReply::WrongChecksum());
  });

  TFReadMemory dialog(Host());
  dialog.show();
  ASSERT_EQ(dialog.ListBox1->count(), 1);
  EXPECT_EQ(dialog.ListBox1->item(0)->text(), "Прибор №102345");
  EXPECT_EQ(dialog.ListBox1->currentRow(), 0);

  bool sawMidRead = false;
  QObject::connect(dialog.CGauge1, &QProgressBar::valueChanged, dialog.CGauge1, [&](int value) {
    if (value != 512) return;
    sawMidRead = true;
    EXPECT_TRUE(memoryRead->MemoryReading);
    EXPECT_FALSE(dialog.ButtonReadMemory->isEnabled());
    EXPECT_EQ(dialog.ButtonCancel->text(), "Отмена");
  });

  int selections = 0;
  SetModalHandler([&](QDialog *shown) {
    auto *selection = qobject_cast<TFSelectRec *>(shown);
    if (!selection) {
      ADD_FAILURE() << "unexpected dialog";
      return LeftOpen;
    }
    ++selections;
    EXPECT_TRUE(QFile::exists(RecordsPath()));
    EXPECT_EQ(selection->Records->rowCount(), 3);
    EXPECT_EQ(StatusOf(selection), "Выбрано 0 из 3");
    EXPECT_FALSE(selection->ButtonLoad->isEnabled());
    ClickCell(selection, 0, CommentColumn);
    ClickCell(selection, 2, SelectColumn);
    ClickCell(selection, 1, NumberColumn);
    ClickCell(selection, 1, BegRecordColumn); // ticked and unticked again
    EXPECT_EQ(StatusOf(selection), "Выбрано 2 из 3");
    EXPECT_TRUE(selection->ButtonLoad->isEnabled());
    selection->ButtonExit->click(); // "Отмена" keeps the ticks all the same
    return LeftOpen;
  });
  dialog.ButtonReadMemory->click();

  EXPECT_TRUE(sawMidRead);
  EXPECT_EQ(selections, 1);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Link().CurrentDevice.BadPackets, 1);

  const SimMemoryReadLog log = MemoryReadLog(sim->requests());
  EXPECT_EQ(log.usedSizeSelectors, std::vector<int>{0});
  EXPECT_EQ(log.usedSizeNumbers, std::vector<std::uint32_t>{VskNumber});
  EXPECT_EQ(log.pageNumberFields, std::set<std::uint32_t>{VskNumber});
  std::vector<int> pages = Pages(0, 300);
  for (int page : Pages(300, 1024)) pages.push_back(page);
  EXPECT_EQ(log.pages, pages);

  const QStringList expectedNames{ExpectedFileName(recordings[0]), ExpectedFileName(recordings[2])};
  ASSERT_EQ(FilesOf(VskNumber), expectedNames);
  const QString folder = DataFolder() + "/Прибор №102345/";
  EXPECT_EQ(ReadFileBytes(folder + expectedNames[0]), ExpectedDataFile(recordings[0], VskNumber));
  EXPECT_EQ(ReadFileBytes(folder + expectedNames[1]), ExpectedDataFile(recordings[2], VskNumber));

  EXPECT_EQ(treeRefills, 1);
  EXPECT_FALSE(QFile::exists(RecordsPath()));
  EXPECT_FALSE(QFile::exists(dir.file(MemoryDumpName)));
  // Ready for another read.
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(dialog.ButtonReadMemory->isEnabled());
  EXPECT_EQ(dialog.ButtonCancel->text(), "Выход");
  EXPECT_EQ(dialog.CGauge1->value(), 0);
  EXPECT_FALSE(memoryRead->MemoryReading);
}

// A ТРМД reads the attached device chosen in the list: the used-size request names it
// by its list position, the pages carry number 0, and the files go to its folder
// with its number in their trailers. Opened as the main window opens it.
TEST_F(MemoryDialogTest, ATrmdReadsTheChosenAttachedDevice) {
  const std::vector<TestRecording> recordings{
      {At(2011, 12, 31, 23, 0, 0), 3600, {V(10), V(20), V(30)}},
      {At(2012, 1, 1, 6, 30, 0), 1, {V(40), Mark(0x0100), V(50)}},
  };
  SimMemoryBuilder attached25;
  AddRecording(attached25, recordings[0]);
  AddRecording(attached25, recordings[1]);
  SimMemoryBuilder attached17;
  AddRecording(attached17, {At(2010, 1, 1, 0, 0, 0), 1, {V(1)}});
  SimDeviceState state;
  state.kind = 2;
  state.number = 7;
  state.subDevices = {{17, 0x80}, {25, 0x00}};
  state.memory.images = {attached17.Build(), attached25.Build()};
  Connect(state);
  ASSERT_EQ(Link().CurrentDevice.LastSubDevice, 1);

  int selections = 0;
  SetModalHandler([&](QDialog *shown) {
    if (auto *selection = qobject_cast<TFSelectRec *>(shown)) {
      ++selections;
      EXPECT_EQ(StatusOf(selection), "Выбрано 0 из 2");
      selection->ButtonSet->click();
      EXPECT_EQ(StatusOf(selection), "Выбрано 2 из 2");
      selection->ButtonLoad->click();
      return LeftOpen;
    }
    auto *reading = qobject_cast<TFReadMemory *>(shown);
    if (!reading) {
      ADD_FAILURE() << "unexpected dialog";
      return LeftOpen;
    }
    EXPECT_EQ(reading->windowTitle(), "Считывание накопленных значений");
    EXPECT_EQ(reading->ListBox1->count(), 2);
    EXPECT_EQ(reading->ListBox1->item(0)->text(), "Прибор №17");
    EXPECT_EQ(reading->ListBox1->item(1)->text(), "Прибор №25 последний");
    EXPECT_EQ(reading->ListBox1->currentRow(), 1);
    reading->ButtonReadMemory->click();
    EXPECT_TRUE(reading->isVisible()); // the dialog stays for another read
    reading->ButtonCancel->click();    // "Выход"
    EXPECT_FALSE(reading->isVisible());
    return LeftOpen;
  });
  EXPECT_EQ(ShowReadMemory(Host(), nullptr), 2);

  EXPECT_EQ(selections, 1);
  EXPECT_EQ(memoryRead->SelectedSubDevice, 1);
  EXPECT_EQ(memoryRead->MemoryUsed, 0); // "Выход" drops what was read
  const SimMemoryReadLog log = MemoryReadLog(sim->requests());
  EXPECT_EQ(log.usedSizeSelectors, std::vector<int>{1});
  EXPECT_EQ(log.usedSizeNumbers, std::vector<std::uint32_t>{7});
  EXPECT_EQ(log.pageNumberFields, std::set<std::uint32_t>{0});
  EXPECT_TRUE(log.allPagesInOrder());
  EXPECT_TRUE(log.closingSent());

  EXPECT_TRUE(FilesOf(17).isEmpty());
  ASSERT_EQ(FilesOf(25), (QStringList{ExpectedFileName(recordings[1]), ExpectedFileName(recordings[0])})); // by name
  for (const TestRecording &recording : recordings)
    EXPECT_EQ(ReadFileBytes(DataFolder() + "/Прибор №25/" + ExpectedFileName(recording)), ExpectedDataFile(recording, 25));
  EXPECT_EQ(treeRefills, 1);
  EXPECT_TRUE(boxes.empty());
}

// A cancel takes effect after the page being read:
// the closing request goes out and nothing is kept, not even the debug dump. The close box cancels as the button does
// and leaves the window open; a window destroyed under the transfer ends it the same way.
TEST_F(MemoryDialogTest, ACancelledReadSendsTheClosingRequestAndKeepsNothing) {
  Connect(Vsk(MemoryOf(VskRecordings())));
  sim->setBaud(115200); // each answer takes its time, which the read spends serving the windows
  Link().DebugMode = true;
  SetModalHandler([](QDialog *) {
    ADD_FAILURE() << "no dialog may open after a cancel";
    return LeftOpen;
  });
  const auto keptNothing = [&] {
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(memoryRead->MemoryUsed, 0);
    EXPECT_FALSE(memoryRead->MemoryReading);
    EXPECT_EQ(treeRefills, 0);
    EXPECT_FALSE(QFile::exists(RecordsPath()));
    EXPECT_FALSE(QFile::exists(dir.file(MemoryDumpName)));
    EXPECT_TRUE(QDir(DataFolder()).isEmpty());
  };

  TFReadMemory dialog(Host());
  dialog.show();
  AtGauge(dialog, 100, [&] { dialog.close(); });
  dialog.ButtonReadMemory->click();
  std::vector<int> pages = Pages(0, 100);
  pages.push_back(ClosingPageNumber);
  EXPECT_EQ(MemoryReadLog(sim->requests()).pages, pages);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.ButtonCancel->text(), "Выход");
  EXPECT_TRUE(dialog.ButtonReadMemory->isEnabled());
  keptNothing();

  sim->clearRequests();
  AtGauge(dialog, 10, [&] { dialog.ButtonCancel->click(); });
  dialog.ButtonReadMemory->click();
  pages = Pages(0, 10);
  pages.push_back(ClosingPageNumber);
  EXPECT_EQ(MemoryReadLog(sim->requests()).pages, pages);
  keptNothing();
  dialog.ButtonCancel->click(); // "Выход" now closes
  EXPECT_FALSE(dialog.isVisible());

  sim->clearRequests();
  QPointer<TFReadMemory> doomed = new TFReadMemory(Host());
  doomed->show();
  AtGauge(*doomed, 5, [&] { delete doomed.data(); });
  doomed->ButtonReadMemory->click();
  EXPECT_TRUE(doomed.isNull());
  pages = Pages(0, 5);
  pages.push_back(ClosingPageNumber);
  EXPECT_EQ(MemoryReadLog(sim->requests()).pages, pages);
  keptNothing();
}

// A device that stops answering: one box for the request that failed its three tries,
// no closing request, nothing written; the debug dump holds what was read.
TEST_F(MemoryDialogTest, ALinkFailureShowsOneBoxAndWritesNothing) {
  const SimMemoryImage image = MemoryOf(VskRecordings());
  Connect(Vsk(image));
  const SimHandler pages = MemoryHandlers().at(SimPageCommand);
  sim->setHandler(SimPageCommand, [pages](const SimRequest &request, SimDeviceState &state) -> std::optional<SimAnswer> {
    if (PageOf(request) >= 500) return std::nullopt;
    return pages(request, state);
  });
  Link().DebugMode = true;
  SetModalHandler([](QDialog *) {
    ADD_FAILURE() << "no dialog may open after a failure";
    return LeftOpen;
  });

  TFReadMemory dialog(Host());
  dialog.show();
  dialog.ButtonReadMemory->click();

  EXPECT_EQ(boxes, (std::vector<ShownBox>{{"Нет связи с прибором", "Ошибка связи", MB_ICONWARNING}}));
  std::vector<int> asked = Pages(0, 500);
  asked.push_back(500);
  asked.push_back(500);
  EXPECT_EQ(MemoryReadLog(sim->requests()).pages, asked);
  EXPECT_EQ(memoryRead->MemoryUsed, 0);
  EXPECT_EQ(treeRefills, 0);
  EXPECT_FALSE(QFile::exists(RecordsPath()));
  EXPECT_TRUE(QDir(DataFolder()).isEmpty());
  EXPECT_EQ(dialog.ButtonCancel->text(), "Выход");

  const QByteArray dump = ReadFileBytes(dir.file(MemoryDumpName));
  ASSERT_EQ(dump.size(), MemoryImageSize);
  const int read = 500 * MemoryPageSize;
  EXPECT_EQ(dump.left(read), QByteArray(reinterpret_cast<const char *>(image.bytes.data()), read));
  EXPECT_EQ(dump.mid(read), QByteArray(MemoryImageSize - read, char(0xFF)));
}

// No answer to the used size: its box, and not a single page is asked for.
TEST_F(MemoryDialogTest, NoAnswerToTheUsedSizeEndsTheRead) {
  Connect(Vsk(MemoryOf(VskRecordings())));
  sim->setHandler(SimUsedSizeCommand, {});
  TFReadMemory dialog(Host());
  dialog.show();
  dialog.ButtonReadMemory->click();
  EXPECT_EQ(boxes, (std::vector<ShownBox>{{"Нет связи с прибором", "Ошибка связи", MB_ICONWARNING}}));
  const SimMemoryReadLog log = MemoryReadLog(sim->requests());
  EXPECT_EQ(log.usedSizeSelectors.size(), 3u);
  EXPECT_TRUE(log.pages.empty());
  EXPECT_EQ(treeRefills, 0);
  EXPECT_TRUE(dialog.ButtonReadMemory->isEnabled());
  EXPECT_EQ(dialog.ButtonCancel->text(), "Выход");
  EXPECT_FALSE(memoryRead->MemoryReading);
}

TEST_F(MemoryDialogTest, NoDeviceChosenAsksForOneAndSendsNothing) {
  SimDeviceState state;
  state.kind = 2;
  state.number = 7; // a ТРМД with nothing attached lists nothing
  Connect(state);
  TFReadMemory dialog(Host());
  dialog.show();
  EXPECT_EQ(dialog.ListBox1->count(), 0);
  dialog.ButtonReadMemory->click();
  EXPECT_EQ(boxes, (std::vector<ShownBox>{{"Прибор не выбран!", "Внимание", MB_ICONWARNING}}));
  EXPECT_EQ(sim->requestCount(), 0u);
  EXPECT_TRUE(dialog.ButtonReadMemory->isEnabled());
}

// Used memory without a single recording header: the box, and the tree refilled.
TEST_F(MemoryDialogTest, UsedMemoryWithoutRecordingsIsReportedEmpty) {
  SimMemoryBuilder erased;
  Connect(Vsk(erased.Build(3 * MemoryPageSize)));
  SetModalHandler([](QDialog *) {
    ADD_FAILURE() << "nothing to select from";
    return LeftOpen;
  });
  TFReadMemory dialog(Host());
  dialog.show();
  dialog.ButtonReadMemory->click();
  EXPECT_EQ(boxes, (std::vector<ShownBox>{{"Память прибора пуста", "Считывание памяти", MB_ICONINFORMATION}}));
  EXPECT_TRUE(MemoryReadLog(sim->requests()).allPagesInOrder());
  EXPECT_EQ(treeRefills, 1);
  EXPECT_FALSE(QFile::exists(RecordsPath()));
  EXPECT_TRUE(QDir(DataFolder()).isEmpty());
}

// A device that reports no memory in use: the pages are read all the same, then
// nothing at all happens.
TEST_F(MemoryDialogTest, NoMemoryInUseEndsSilently) {
  SimMemoryImage image = MemoryOf(VskRecordings());
  image.used = 0;
  Connect(Vsk(image));
  SetModalHandler([](QDialog *) {
    ADD_FAILURE() << "nothing to select from";
    return LeftOpen;
  });
  TFReadMemory dialog(Host());
  dialog.show();
  dialog.ButtonReadMemory->click();
  EXPECT_TRUE(boxes.empty());
  const SimMemoryReadLog log = MemoryReadLog(sim->requests());
  EXPECT_TRUE(log.allPagesInOrder());
  EXPECT_TRUE(log.closingSent());
  EXPECT_EQ(treeRefills, 0);
  EXPECT_FALSE(QFile::exists(RecordsPath()));
  EXPECT_TRUE(QDir(DataFolder()).isEmpty());
}
