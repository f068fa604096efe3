// The calibration window against devices in memory: connecting through a fixed port
// and by search, calibration mode on and off, storing the table on the way out, and
// what a failed store leaves.
#include "tests/calibration_ui/CalibUiSupport.h"

#include "devicelink/core/DeviceText.h"
#include "devicelink/core/LinkSession.h"
#include "devicelink/forms/UParam.h"
#include "devicelink/forms/USelConnect.h"
#include "platform/widgets/StatusBar.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

using namespace std::chrono_literals;

namespace {
// Runs the main window against devices in memory and judges each step from three sides: the
// commands the device received, the state it is left in, and the message boxes the user would have
// seen. A test starts the window, connects through a port or a search, and then disconnects or
// closes. In these exchanges 0x00 identifies the device, 0x14 turns calibration mode on, 0x19
// stores the table and 0x1A leaves the mode without storing. Run.CalibrationChanged decides
// whether the user is asked about storing.
class CalibLink : public CalibWindowTest {
protected:
  // Reads the whole log afresh on each call. A log that cannot be opened gives an empty string, so
  // a wait built on this simply tries again.
  QString LogText() const {
    QFile log(ProgramFolder() + "/kalvero.log");
    return log.open(QIODevice::ReadOnly) ? QString::fromLatin1(log.readAll()) : QString();
  }
};
} // namespace

TEST_F(CalibLink, AFixedPortConnectsInDebugModeAndTracesCalibrationModeOn) {
  InMemoryDevice &sim = AddIndicator(5, 1234);
  SetCommandLineForTesting({"calibration", "\\debug"});
  TFMain &w = Start();
  ConnectThrough(w, 5);

  EXPECT_EQ(Commands(sim), (std::vector<std::uint8_t>{0x00, 0x14}));
  EXPECT_TRUE(sim.state().calibration.on);
  ASSERT_EQ(Link().FoundDevices.size(), 1u);
  EXPECT_EQ(PortNameOf(*Link().FoundDevices[0]), "COM5");
  EXPECT_EQ(Link().FoundDevices[0]->PortBaud, 115200);
  EXPECT_EQ(Link().CurrentDevice.DeviceNumber, 1234);
  EXPECT_EQ(Link().CurrentDevice.LinkState, 1);
  EXPECT_EQ(Link().CurrentDevice.SubNumbers[0], 1234);
  EXPECT_TRUE(boxes.empty());
  // Polled, since the line need not be in the file yet when connecting returns. D2 04 00 00 is the
  // device number 1234, low byte first.
  ASSERT_TRUE(WaitServing([&] { return LogText().contains("Write C0 00 14 D2 04 00 00 00 FB C0 \r\n"); }))
      << LogText().toStdString();
  const QString log = LogText();
  // The first request carries number 0, as the device's number is only learnt from the answer,
  // where D2 04 appears.
  EXPECT_TRUE(log.startsWith("Write C0 00 00 00 00 00 00 00 15 C0 \r\nRead  C0 00 00 D2 04 00")) << log.toStdString();

  // The connected look.
  EXPECT_EQ(w.MenuManagerConnect->text(), "Разрыв связи с прибором\tShift+F2");
  EXPECT_EQ(w.ToolButtonConnect->toolTip(), "Разрыв связи с прибором");
  // QIcon has no comparison of its own, so the rendered pixels are compared.
  EXPECT_EQ(w.ToolButtonConnect->icon().pixmap(24).toImage(), QIcon(w.ImageList1[2]).pixmap(24).toImage());
  for (QAction *item : {w.MenuManagerInit, w.MenuManagerAddPoint, w.MenuManagerDelPoint, w.MenuManagerReadCalibr})
    EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
  EXPECT_FALSE(w.MenuManagerLimit->isEnabled()); // waits for two points
  EXPECT_TRUE(w.ToolButtonAddPoint->isEnabled());
  EXPECT_EQ(w.StatusBar1->PanelText(0), "");

  // Disconnecting without points leaves calibration mode without storing or asking.
  w.MenuManagerConnectClick();
  EXPECT_FALSE(Link().DeviceConnected);
  EXPECT_EQ(Commands(sim), (std::vector<std::uint8_t>{0x00, 0x14, 0x1A}));
  EXPECT_FALSE(sim.state().calibration.on);
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(w.ComPort1->Open());
  EXPECT_EQ(w.MenuManagerConnect->text(), "Установка связи с прибором\tShift+F2");
  for (QAction *item : {w.MenuManagerInit, w.MenuManagerAddPoint, w.MenuManagerDelPoint, w.MenuManagerReadCalibr,
                        w.MenuManagerLimit})
    EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
  ASSERT_TRUE(WaitServing([&] { return LogText().contains("Close COM5\r\n"); }));

  // Each connect through the fixed port appends a record of its own.
  ConnectThrough(w, 5);
  EXPECT_EQ(Link().FoundDevices.size(), 2u);
}

TEST_F(CalibLink, StoringOnTheWayOutShowsTheNewCodeFromItsRawNumbers) {
  SimDeviceState state;
  state.number = 1234;
  // Code 2-1234 before the store; the device answers the store with 3-1234.
  state.calibCode = 0x24D2;
  InMemoryDevice &sim = AddDevice(3, state);
  TFMain &w = Start();
  ConnectThrough(w, 3);
  EXPECT_EQ(Link().CurrentDevice.CalibCode, 0x24D2);
  // Setting the flag alone is enough to bring up the question; no point is added in this test.
  w.Run.CalibrationChanged = true; // as after a point

  answers = {IDYES};
  w.MenuManagerConnectClick();
  EXPECT_FALSE(Link().DeviceConnected);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Запомнить параметры калибровки?");
  EXPECT_EQ(boxes[0].caption, "");
  EXPECT_EQ(boxes[0].flags, MB_YESNO | MB_ICONINFORMATION);
  EXPECT_EQ(boxes[1].text, "Новый код тарировки 3-1234"); // answered as D2 34
  EXPECT_EQ(Link().CurrentDevice.CalibCode, 0x34D2);
  EXPECT_FALSE(w.Run.CalibrationChanged);
  // The store is the last command sent: no 0x1A follows it, unlike the way out after No.
  EXPECT_EQ(Commands(sim).back(), 0x19);

  // Answered No: calibration mode left without storing.
  boxes.clear();
  ConnectThrough(w, 3);
  w.Run.CalibrationChanged = true;
  answers = {IDNO};
  w.MenuManagerConnectClick();
  EXPECT_FALSE(Link().DeviceConnected);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Commands(sim).back(), 0x1A);
  EXPECT_TRUE(w.Run.CalibrationChanged); // until the next connection starts a new run
}

TEST_F(CalibLink, AStoreThatFailsKeepsTheRunAndTheConnection) {
  InMemoryDevice &sim = AddIndicator(3, 1234);
  TFMain &w = Start();
  ConnectThrough(w, 3);
  w.Run.CalibrationChanged = true;

  // One answer lost for each of the three tries. With fewer, a repeat would get through and the
  // store would succeed.
  sim.queueReply(SimReply::NoAnswer(), 3);
  answers = {IDYES};
  w.MenuManagerConnectClick();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, "Нет связи с прибором");
  EXPECT_EQ(boxes[1].caption, "Ошибка");
  EXPECT_TRUE(Link().DeviceConnected);
  EXPECT_TRUE(w.ComPort1->Open());
  EXPECT_TRUE(w.Run.CalibrationChanged);
  EXPECT_EQ(w.MenuManagerConnect->text(), "Разрыв связи с прибором\tShift+F2");
  const std::vector<std::uint8_t> sent = Commands(sim);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), 0x19), 3);

  // A result the link-error box has no text for gets the program's own.
  boxes.clear();
  // A device error is repeated like a lost answer, so it too is queued three times. Code 3 has no
  // text in the link-error table.
  sim.queueReply(SimReply::DeviceError(3), 3);
  answers = {IDYES};
  w.MenuManagerConnectClick();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, "Калибровка не записана в прибор");
  EXPECT_EQ(boxes[1].caption, "Ошибка");
  EXPECT_TRUE(Link().DeviceConnected);

  // Closing: Cancel keeps the window; a failed store too; then No closes it.
  boxes.clear();
  Activate(w);
  answers = {IDCANCEL};
  EXPECT_FALSE(w.close());
  ASSERT_EQ(boxes.size(), 1u);
  // Closing the window offers Cancel as well, which the disconnect command's question does not.
  EXPECT_EQ(boxes[0].flags, MB_YESNOCANCEL | MB_ICONINFORMATION);
  sim.queueReply(SimReply::NoAnswer(), 3);
  answers = {IDYES};
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(BoxesSaying("Нет связи с прибором"), 1);
  // Counted after the failed store, so that the check below proves that closing sent something
  // new.
  const std::size_t before = sim.requestCount();
  answers = {IDNO};
  EXPECT_TRUE(w.close());
  ASSERT_GE(sim.requestCount(), before + 1);
  EXPECT_EQ(sim.requests().back().command(), 0x1A);
}

// CalibrationChanged is still false here, so there is nothing to ask about and the window closes
// at once.
TEST_F(CalibLink, ClosingWhileConnectedWithoutPointsLeavesCalibrationModeWithoutAsking) {
  InMemoryDevice &sim = AddIndicator(3, 77);
  TFMain &w = Start();
  ConnectThrough(w, 3);
  EXPECT_TRUE(w.close());
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Commands(sim).back(), 0x1A);
  Stop(); // closes the port
}

TEST_F(CalibLink, AFixedPortSendsCalibrationModeToWhateverAnswers) {
  SimDeviceState unit;
  unit.kind = 2;
  unit.number = 77;
  InMemoryDevice &sim = AddDevice(6, unit);
  TFMain &w = Start();
  ConnectThrough(w, 6);
  EXPECT_EQ(Link().CurrentDevice.DeviceKind, 2);
  // A device of kind 2 gets one more request, 0x21, after it is identified. It does not accept
  // 0x14, which is therefore sent three times before the program gives up.
  EXPECT_EQ(Commands(sim), (std::vector<std::uint8_t>{0x00, 0x21, 0x14, 0x14, 0x14}));
  EXPECT_TRUE(boxes.empty()); // its failure is not reported
}

TEST_F(CalibLink, ASearchOffersTheIndicatorsOnlyAndPutsTheChosenOneIntoCalibrationMode) {
  SimDeviceState unit;
  unit.kind = 2;
  unit.number = 77;
  InMemoryDevice &trmd = AddDevice(3, unit);
  InMemoryDevice &indicator = AddIndicator(4, 1234);
  TFMain &w = Start();

  QStringList offered;
  QString statusWhileChoosing;
  // Stands in for the user in the search's dialog: notes the ports offered, selects the first row
  // and leaves with the button. Any other dialog is cancelled.
  SetModalHandler([&](QDialog *dialog) {
    auto *select = qobject_cast<TFSelConnect *>(dialog);
    if (!select) return int(mrCancel);
    // Has to be read in here, while the dialog is open and the search text is still showing.
    statusWhileChoosing = w.StatusBar1->PanelText(0);
    for (int row = 0; row < select->StringGrid1->rowCount(); ++row) offered << select->StringGrid1->item(row, 0)->text();
    select->StringGrid1->setCurrentCell(0, 0);
    select->ButtonExit->click();
    return int(TFSelConnect::mrChosen);
  });
  w.MenuManagerConnectClick();
  // The handler refers to locals of this test, so it is taken out as soon as the dialog has been
  // served.
  SetModalHandler({});

  EXPECT_EQ(offered, QStringList({"COM4"}));
  EXPECT_EQ(statusWhileChoosing, "Поиск оборудования...");
  ASSERT_TRUE(Link().DeviceConnected);
  EXPECT_EQ(PortNameOf(Link().CurrentDevice), "COM4");
  EXPECT_EQ(Link().CurrentDevice.DeviceKind, 1);
  EXPECT_EQ(Commands(trmd), (std::vector<std::uint8_t>{0x00})); // identified in the search only
  EXPECT_EQ(Commands(indicator).back(), 0x14);
  EXPECT_TRUE(boxes.empty());

  // With nothing but a ТРМД listed, nothing is found.
  w.MenuManagerConnectClick();
  // The click above ended the connection. With port 4 gone, only the device of kind 2 on port 3 is
  // left to be found.
  ports.unplug(4);
  boxes.clear();
  // The same command connects this time, because the link is down.
  w.MenuManagerConnectClick();
  EXPECT_FALSE(Link().DeviceConnected);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Оборудование не найдено");
}

TEST_F(CalibLink, DeviceParametersReadAndWriteTheIntervalsWithTheCalibrationCommands) {
  SimDeviceState state;
  state.number = 1234;
  state.saveInterval = 60;
  state.outputInterval = 1;
  state.calibration.word3 = 7;
  state.calibration.word4 = 0x8000;
  InMemoryDevice &sim = AddDevice(3, state);
  TFMain &w = Start();
  ConnectThrough(w, 3);

  // Start values that no read produces, so a dialog that never opened cannot pass for one that
  // showed zeros.
  int save = -1, output = -1;
  bool writable = false;
  // Opens the parameter dialog once, keeps what it showed, types a new save interval and presses
  // the write button.
  const auto open = [&](int newSave) {
    SetModalHandler([&, newSave](QDialog *dialog) {
      auto *param = qobject_cast<TFParam *>(dialog);
      if (!param) return int(mrCancel);
      auto *saveEdit = param->findChild<QSpinBox *>("CSpinEdit1");
      auto *outputEdit = param->findChild<QSpinBox *>("CSpinEdit2");
      auto *write = param->findChild<QPushButton *>("ButtonWriteParam");
      // Without this, a renamed control would crash the test; now the dialog is cancelled and the
      // checks on the values fail instead.
      if (!saveEdit || !outputEdit || !write) return int(mrCancel);
      save = saveEdit->value();
      output = outputEdit->value();
      writable = write->isEnabled();
      saveEdit->setValue(newSave);
      // Pressed in either case: Qt ignores click() on a disabled button, so after a failed read
      // this must send nothing.
      write->click();
      return int(mrCancel);
    });
    w.MenuManagerInitClick();
    SetModalHandler({});
  };
  // Collects the data of every 0x16 request so far, so the count carries over from one opening of
  // the dialog to the next.
  const auto writes = [&] {
    std::vector<std::vector<std::uint8_t>> data;
    for (const SimRequest &r : sim.requests())
      if (r.command() == 0x16) data.push_back(r.data());
    return data;
  };

  open(120);
  EXPECT_EQ(save, 60);
  EXPECT_EQ(output, 1);
  ASSERT_EQ(writes().size(), 1u);
  // Four 16-bit words, low byte first: 120 is 78 00, the output interval 1 is 01 00, and the two
  // words the dialog does not change, 7 and 0x8000, go back as they were read. The write replaces
  // all four, so it depends on a successful read.
  EXPECT_EQ(writes()[0], (std::vector<std::uint8_t>{0x78, 0x00, 0x01, 0x00, 0x07, 0x00, 0x00, 0x80}));
  EXPECT_EQ(sim.state().saveInterval, 120);
  EXPECT_TRUE(boxes.empty());

  // A failed read is told, and "Запись" cannot put zeros over the device's words.
  sim.queueReply(SimReply::NoAnswer(), 3);
  open(5);
  EXPECT_EQ(save, 0);
  EXPECT_FALSE(writable);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Нет связи с прибором");
  // Still the one write from the first opening: the 5 typed this time never reached the device.
  EXPECT_EQ(writes().size(), 1u);
  EXPECT_EQ(sim.state().saveInterval, 120);
}
