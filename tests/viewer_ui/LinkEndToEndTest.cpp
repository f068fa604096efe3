// The viewer whole over a pseudo-terminal, in real time: the device simulator, the
// port component with its threads and the real windows. The window's link tests run
// in memory (LiveLinkTest.cpp); this one shows that the pieces meet: a connect, live
// readings, and a memory read from the device menu up to its cancel.
#include "tests/viewer_ui/ViewerUiSupport.h"

#include "devicelink/core/LinkSession.h"
#include "tests/support/SerialCommDir.h"
#include "tools/devsim/DeviceSimulator.h"
#include "tools/devsim/SimMemory.h"
#include "tools/devsim/SimMemoryImage.h"
#include "viewer/core/MemoryImage.h"
#include "viewer/forms/UReadMemory.h"

#include <QDir>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>

using namespace viewer;
using namespace std::chrono_literals;

namespace {
class LinkEndToEnd : public MainWindowTest {
protected:
  void TearDown() override {
    MainWindowTest::TearDown(); // the window closes its port before the device goes
    sim.reset();
    ParamRead = true;
  }

  TempDir comDir;
  SerialCommDir comm{comDir.path()};
  std::unique_ptr<DeviceSimulator> sim;
};
} // namespace

TEST_F(LinkEndToEnd, ConnectsStoresLiveReadingsAndReadsTheMemoryUntilCancelled) {
  SimDeviceState state;
  state.kind = 1;
  state.number = 1234;
  state.liveEvery = 100ms;
  state.load = 123;
  state.memory.images = {DemoMemoryImage(0)};
  sim = std::make_unique<DeviceSimulator>(comDir.path(), 3, state);
  ASSERT_TRUE(sim->isValid());
  InstallMemoryHandlers(*sim);
  TFMain &w = Start(); // on the port component

  Link().SerialComNumber = 3;
  w.MenuManagerConnectClick();
  ASSERT_TRUE(Link().DeviceConnected);
  EXPECT_EQ(Link().CurrentDevice.DeviceNumber, 1234);
  EXPECT_TRUE(port.Open());
  EXPECT_EQ(port.ComNumber(), 3);

  ASSERT_TRUE(WaitServing([&] { return w.ClientDataSetCurData.RecordCount() >= 2; }, 10000));
  EXPECT_DOUBLE_EQ(w.ClientDataSetCurData.PressAt(0), 12.3);
  EXPECT_TRUE(w.StaticTextCurData->text().endsWith(" kH")) << w.StaticTextCurData->text().toStdString();
  EXPECT_EQ(Link().CurrentDevice.BadPackets, 0);

  // The device menu's memory read, cancelled once five pages are in: the closing
  // request goes out after the page under way, and nothing is written.
  int readings = 0;
  SetModalHandler([&](QDialog *dialog) {
    auto *reading = qobject_cast<TFReadMemory *>(dialog);
    if (!reading) {
      ADD_FAILURE() << "unexpected dialog";
      return int(mrCancel);
    }
    ++readings;
    QObject::connect(reading->CGauge1, &QProgressBar::valueChanged, reading, [reading](int value) {
      if (value == 5) QMetaObject::invokeMethod(reading->ButtonCancel, "click", Qt::QueuedConnection);
    });
    reading->ButtonReadMemory->click();
    EXPECT_EQ(reading->ButtonCancel->text(), "Выход");
    return int(mrCancel);
  });
  sim->clearRequests();
  w.MenuManagerReadMemoryClick();
  EXPECT_EQ(readings, 1);
  const SimMemoryReadLog log = MemoryReadLog(sim->requests());
  ASSERT_GE(log.pages.size(), 7u);
  EXPECT_LE(log.pages.size(), 8u);
  EXPECT_EQ(log.pages.back(), ClosingPageNumber);
  for (std::size_t i = 0; i + 1 < log.pages.size(); ++i) EXPECT_EQ(log.pages[i], int(i));
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(w.MemoryRead->MemoryReading);
  EXPECT_TRUE(QDir(DataPath("")).isEmpty());

  // The readings go on after it, and the disconnect closes the port.
  const int stored = w.ClientDataSetCurData.RecordCount();
  ASSERT_TRUE(WaitServing([&] { return w.ClientDataSetCurData.RecordCount() > stored; }, 10000));
  w.MenuManagerConnectClick();
  EXPECT_FALSE(Link().DeviceConnected);
  EXPECT_FALSE(port.Open());
  EXPECT_TRUE(boxes.empty());
}
