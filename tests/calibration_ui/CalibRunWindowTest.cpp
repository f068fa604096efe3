// The calibration run in the window against a ВСК-4М in memory: the frames of
// calibration mode and what they show, points added and deleted with the device's
// arithmetic, the relay level, the stored table's window, and what the run does when an
// answer is lost after the device acted. A run of points, the relay level and the
// stored table goes end to end, through the real port to a simulated device on a
// pseudo-terminal.
#include "tests/calibration_ui/CalibUiSupport.h"

#include "calibration/core/CalibCommands.h"
#include "calibration/forms/UPoint.h"
#include "calibration/forms/UTabClbr.h"
#include "devicelink/core/LinkSession.h"
#include "platform/chart/ChartPack.h"
#include "platform/widgets/StatusBar.h"
#include "platform/widgets/ValueLabel.h"
#include "serial/CommPort.h"
#include "tests/support/SerialCommDir.h"
#include "tools/devsim/DeviceSimulator.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {
QString Cell(TFMain &w, int p, int column) { return w.PointCell(p, column)->text(); }

QByteArray Bytes(const std::uint8_t *data, int n) { return QByteArray(reinterpret_cast<const char *>(data), n); }

using CalibRun = CalibWindowTest;

// The window on the real serial port against a simulated ВСК-4М on a pseudo-terminal.
class CalibEndToEnd : public CalibWindowBase {
protected:
  TLinkPort &WindowPort() override { return port; }

  DeviceSimulator &AddIndicator(int number, std::uint32_t deviceNumber) {
    SimDeviceState state;
    state.kind = 1;
    state.number = deviceNumber;
    sims.push_back(std::make_unique<DeviceSimulator>(comDir.path(), number, std::move(state)));
    EXPECT_TRUE(sims.back()->isValid());
    InstallCalibrationHandlers(*sims.back());
    return *sims.back();
  }

  // The device measures code and sends five frames of it, so that the average is it.
  void Measure(DeviceSimulator &sim, TFMain &w, std::int16_t code) {
    sim.updateState([code](SimDeviceState &s) { s.calibration.reading = code; });
    for (int i = 0; i < 5; ++i) {
      SimDeviceState state = sim.state();
      sim.sendFrame(NextCalibrationFrame(state));
    }
    ASSERT_TRUE(WaitServing([&] {
      return std::all_of(w.Run.AdcWindow.begin(), w.Run.AdcWindow.end(), [&](int slot) { return slot == code; });
    })) << code;
  }

  void AddPoint(DeviceSimulator &sim, TFMain &w, std::int16_t code, const QString &load) {
    Measure(sim, w, code);
    AnswerPointDialogs({load});
    w.MenuManagerAddPointClick();
  }

  TempDir comDir;
  SerialCommDir comm{comDir.path()};
  std::vector<std::unique_ptr<DeviceSimulator>> sims; // outlive the port, which closes first
  TCommPort port{nullptr};
};
} // namespace

TEST_F(CalibRun, FramesShowTheCurrentThePressureAndTheLoad) {
  InMemoryDevice &sim = AddIndicator(3, 1234);
  ASSERT_TRUE(WriteFileBytes(ProgramIniPath(), "[Form]\r\nLimitPress=16\r\n"));
  TFMain &w = Start();
  ConnectThrough(w, 3);
  Measure(sim, w, 1000);
  EXPECT_EQ(w.StaticText6->text(), "4,92");
  EXPECT_EQ(w.StaticText5->text(), "0,92");
  EXPECT_EQ(w.StaticText1->text(), ">0,0"); // above the zero point, the table's only one
  EXPECT_EQ(Link().CurrentDevice.LinkState, 1);

  // A frame with the error bit and one with a wrong checksum only count as bad packets.
  const int bad = Link().CurrentDevice.BadPackets;
  SimDeviceState state = sim.state();
  std::vector<std::uint8_t> error = NextCalibrationFrame(state);
  error[0] |= 0x40;
  DeviceSends(sim, error);
  std::vector<std::uint8_t> raw = NextCalibrationFrame(state);
  raw[14] = 0x10; // the code changed after the checksum was made: sent as it is
  TFrameBuffer payload{}, frame{};
  for (std::size_t i = 0; i < raw.size(); ++i) payload.Data[i] = raw[i];
  payload.Length = int(raw.size());
  EncodeFrame(payload, frame);
  frame.Data[frame.Length - 2] ^= 0x01;
  DeviceSendsRaw(sim, std::vector<std::uint8_t>(frame.Data, frame.Data + frame.Length));
  ASSERT_EQ(Link().CurrentDevice.BadPackets, bad + 2);
  EXPECT_EQ(w.StaticText6->text(), "4,92");
  EXPECT_EQ(w.Run.AdcWindow[4], 1000);

  // Fifteen silent seconds blank the values.
  w.LiveFrames.LastLiveFrameTime = Now() - 16.0 / 86400;
  w.Timer1Timer();
  EXPECT_EQ(w.StaticText6->text(), "");
  EXPECT_EQ(w.StaticText5->text(), "");
}

TEST_F(CalibEndToEnd, PointsTheRelayLevelAndTheStoredTableFollowTheDevice) {
  DeviceSimulator &sim = AddIndicator(3, 1234);
  SetCommandLineForTesting({"calibration", "\\debug"});
  TFMain &w = Start();
  ConnectThrough(w, 3);

  AddPoint(sim, w, 1200, "12,3");
  EXPECT_EQ(prompts, QStringList({"Введите значение нагрузки"}));
  EXPECT_FALSE(w.MenuManagerLimit->isEnabled()); // one point
  AddPoint(sim, w, 2000, "25,0");
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(w.Run.CalibrationChanged);
  EXPECT_TRUE(w.MenuManagerLimit->isEnabled());
  EXPECT_EQ(Cell(w, 1, 1), "5,91");
  EXPECT_EQ(Cell(w, 1, 2), "12,3");
  EXPECT_EQ(Cell(w, 2, 1), "9,84");
  EXPECT_EQ(Cell(w, 2, 2), "25,0");
  EXPECT_EQ(w.Run.DeviceTable[1].K, 50750);
  EXPECT_EQ(w.Run.DeviceTable[1].B, -264);
  EXPECT_EQ(w.Run.DeviceTable[2].K, 103206);
  EXPECT_EQ(w.Run.DeviceTable[2].B, -67);
  const auto work = SimWorkTableBlock(sim.state());
  EXPECT_EQ(Bytes(work.data() + 8, 8), QByteArray::fromHex("B0043EC60000F8FE"));
  EXPECT_EQ(Bytes(work.data() + 16, 8), QByteArray::fromHex("D00726930100BDFF"));
  EXPECT_EQ(work[88], 2);
  ASSERT_EQ(w.Series1->Count(), 2);
  EXPECT_NEAR(w.Series1->Data().At(1).value, 25.0, 1e-9);

  // The relay level: 12.3 on the first segment is code 1198.
  prompts.clear();
  AnswerPointDialogs({"12,3"});
  w.MenuManagerLimitClick();
  EXPECT_EQ(prompts, QStringList({"Введите уровень срабатывания реле блокировки"}));
  EXPECT_EQ(sim.state().calibration.relayCode, 1198);
  EXPECT_EQ(w.StaticText2->text(), "12,3");
  ASSERT_EQ(w.Series2->Count(), 2);
  EXPECT_NEAR(w.Series2->Data().At(0).value, 12.3, 1e-9);
  ASSERT_TRUE(WaitServing([&] {
    QFile log(ProgramFolder() + "/kalvero.log");
    return log.open(QIODevice::ReadOnly) && log.readAll().contains("Write C0 00 1B D2 04 00 02 00 AE 04 B7 C0 ");
  }));

  // Outside the points: a message, nothing sent.
  const std::size_t sent = sim.requestCount();
  AnswerPointDialogs({"25,1"});
  w.MenuManagerLimitClick();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Значение 25,1 находится за пределами тарировочных значений");
  EXPECT_EQ(sim.requestCount(), sent);

  // Stored on the way out; the stored table's window shows it after the next connection.
  boxes.clear();
  answers = {IDYES};
  w.MenuManagerConnectClick();
  ASSERT_FALSE(Link().DeviceConnected);
  EXPECT_EQ(SimTableBlock(sim.state()), SimWorkTableBlock(sim.state()));
  ConnectThrough(w, 3);
  EXPECT_EQ(w.Run.PointCount, 0); // the device starts a new run, and so does the program
  EXPECT_EQ(Cell(w, 1, 2), "");
  EXPECT_EQ(w.Series1->Count(), 0);
  EXPECT_EQ(w.StaticText2->text(), "");
  QStringList rows;
  QString relayLine;
  SetModalHandler([&](QDialog *dialog) {
    auto *table = qobject_cast<TFTablClbr *>(dialog);
    if (!table) return int(mrCancel);
    relayLine = table->StaticText1->text();
    for (int r = 0; r < table->StringGrid1->rowCount(); ++r) {
      QStringList cells;
      for (int c = 1; c < 6; ++c) cells << table->StringGrid1->item(r, c)->text();
      rows << cells.join('/');
    }
    return int(mrCancel);
  });
  w.MenuManagerReadCalibrClick();
  EXPECT_EQ(rows, QStringList({"4,03/0,0/819/0/0", "5,91/12,3/1200/50750/-264", "9,84/25,0/2000/103206/-67"}));
  EXPECT_EQ(relayLine, "Уровень срабатывания реле блокировки 12,2");
}

TEST_F(CalibRun, DeletingDropsTheLastPointAndBelowTwoTheRelayLine) {
  InMemoryDevice &sim = AddIndicator(3, 1234);
  TFMain &w = Start();
  ConnectThrough(w, 3);
  AddPoint(sim, w, 1200, "12,3");
  AddPoint(sim, w, 2000, "25,0");
  AnswerPointDialogs({"12,3"});
  w.MenuManagerLimitClick();

  w.MenuManagerDelPointClick();
  EXPECT_EQ(sim.requests().back().command(), 0x18);
  EXPECT_EQ(sim.requests().back().data(), (std::vector<std::uint8_t>{0xFA, 0x00})); // 25.0
  EXPECT_EQ(w.Run.PointCount, 1);
  EXPECT_EQ(Cell(w, 2, 2), "");
  EXPECT_EQ(w.Series1->Count(), 1);
  EXPECT_EQ(w.Series2->Count(), 0);
  EXPECT_FALSE(w.MenuManagerLimit->isEnabled());
  EXPECT_EQ(w.Run.RelayLevel, 12.3); // it survives
  EXPECT_TRUE(w.Run.CalibrationChanged);

  w.MenuManagerDelPointClick();
  EXPECT_EQ(w.Run.PointCount, 0);
  EXPECT_FALSE(w.Run.CalibrationChanged);
  EXPECT_EQ(sim.state().calibration.lastIndex, 0);

  // Equal and lower loads are refused before anything is sent.
  AddPoint(sim, w, 1200, "12,3");
  const std::size_t sent = sim.requestCount();
  AnswerPointDialogs({"12,3", "10,0"});
  w.MenuManagerAddPointClick();
  w.MenuManagerAddPointClick();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Ошибка ввода.\nВведено значение равное предыдущему");
  EXPECT_EQ(boxes[1].text, "Ошибка ввода.\nВведеное значение меньше предыдущего");
  EXPECT_EQ(boxes[1].caption, "Ошибка");
  EXPECT_EQ(sim.requestCount(), sent);
}

// OK on an empty point dialog: the conversion's error, the dialog closes with no value,
// and neither the point nor the relay level is sent.
TEST_F(CalibRun, OkOnAnEmptyDialogSendsNothing) {
  InMemoryDevice &sim = AddIndicator(3, 1234);
  TFMain &w = Start();
  ConnectThrough(w, 3);
  AddPoint(sim, w, 1200, "12,3");
  AddPoint(sim, w, 2000, "25,0");
  const std::size_t sent = sim.requestCount();

  AnswerPointDialogs({"", ""});
  w.MenuManagerAddPointClick();
  w.MenuManagerLimitClick();
  EXPECT_EQ(prompts, QStringList({"Введите значение нагрузки", "Введите значение нагрузки",
                                  "Введите значение нагрузки", "Введите уровень срабатывания реле блокировки"}));
  EXPECT_EQ(EnteredValue, -1.0);
  EXPECT_EQ(BoxesSaying("«» не является числом."), 2);
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(sim.requestCount(), sent);
  EXPECT_EQ(w.Run.PointCount, 2);
  EXPECT_EQ(w.Run.RelayLevel, 0.0);
  EXPECT_EQ(w.StaticText2->text(), "");
  EXPECT_EQ(w.StatusBar1->PanelText(0), "");
}

TEST_F(CalibRun, APointTheDeviceRefusesIsNotAddedAndOneItTookIsShownEvenWhenItsAnswerWasLost) {
  InMemoryDevice &sim = AddIndicator(3, 1234);
  TFMain &w = Start();
  ConnectThrough(w, 3);
  AddPoint(sim, w, 1200, "12,3");

  // The reading did not rise: refused with the input-error text.
  AddPoint(sim, w, 1200, "20,0");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Ошибка ввода.\nВозможно значение АЦП не изменилось или стало меньше предыдущего");
  EXPECT_EQ(w.Run.PointCount, 1);
  EXPECT_EQ(Cell(w, 2, 2), "");

  // The device takes the point but its answer is lost: the repeat is refused, and the
  // program reads the device's table and shows the point as added.
  boxes.clear();
  SimHandler add = CalibrationHandlers().at(0x17);
  int calls = 0;
  sim.setHandler(0x17, [add, &calls](const SimRequest &request, SimDeviceState &state) {
    std::optional<SimAnswer> answer = add(request, state);
    return ++calls == 1 ? std::nullopt : answer;
  });
  AddPoint(sim, w, 2000, "25,0");
  EXPECT_EQ(calls, 3); // taken with its answer lost, then the two repeats refused
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(w.Run.PointCount, 2);
  EXPECT_EQ(Cell(w, 2, 2), "25,0");
  EXPECT_EQ(sim.state().calibration.lastIndex, 2);
  for (int p = 0; p <= 2; ++p) {
    EXPECT_EQ(w.Run.DeviceTable[std::size_t(p)].K, sim.state().calibration.table[std::size_t(p)].k) << p;
    EXPECT_EQ(w.Run.DeviceTable[std::size_t(p)].B, sim.state().calibration.table[std::size_t(p)].b) << p;
  }
}

TEST_F(CalibRun, AFailedTableReadAfterAnAddKeepsTheProgramsOwnSegment) {
  InMemoryDevice &sim = AddIndicator(3, 1234);
  TFMain &w = Start();
  ConnectThrough(w, 3);
  AddPoint(sim, w, 1200, "12,3");

  SimHandler read = CalibrationHandlers().at(0x3F);
  int calls = 0;
  sim.setHandler(0x3F, [read, &calls](const SimRequest &request, SimDeviceState &state) {
    return ++calls <= 3 ? std::nullopt : read(request, state); // one read of three tries lost
  });
  w.Run.DeviceTable[2] = {-1, -1, -1, 0, 0.0};
  AddPoint(sim, w, 2000, "25,0");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Нет связи с прибором");
  EXPECT_EQ(w.Run.PointCount, 2);
  EXPECT_EQ(w.Run.DeviceTable[2].Adc, 2000);
  EXPECT_EQ(w.Run.DeviceTable[2].K, 103206);
  EXPECT_EQ(w.Run.DeviceTable[2].B, -67);
  EXPECT_EQ(w.Run.DeviceTable[2].Load, 250);
}

TEST_F(CalibRun, DeleteTypedIntoTheLimitFieldEditsTheField) {
  InMemoryDevice &sim = AddIndicator(3, 1234);
  TFMain &w = Start();
  ConnectThrough(w, 3);
  AddPoint(sim, w, 1200, "12,3");
  Activate(w);
  w.Edit1->setText("16");
  w.Edit1->setFocus();
  w.Edit1->setCursorPosition(0);
  QTest::keyClick(w.Edit1, Qt::Key_Delete);
  EXPECT_EQ(w.Edit1->text(), "6");
  EXPECT_EQ(w.Run.PointCount, 1);
  EXPECT_EQ(sim.state().calibration.lastIndex, 1);
}

TEST_F(CalibRun, TheStoredTableWindowShowsNothingButTheLinkErrorWhenItCannotReadTheTable) {
  InMemoryDevice &sim = AddIndicator(3, 1234);
  TFMain &w = Start();
  ConnectThrough(w, 3);
  sim.queueReply(SimReply::NoAnswer(), 3);
  TFTablClbr table(&w);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Нет связи с прибором");
  EXPECT_EQ(table.StringGrid1->rowCount(), 0);
  EXPECT_EQ(table.StaticText1->text(), "");

  // The columns share the grid's room whatever its size; the row number keeps 25 pixels.
  table.show();
  for (int width : {375, 500}) {
    table.resize(width, 235);
    ASSERT_TRUE(WaitServing([&] { return table.StringGrid1->width() > width - 10; }));
    EXPECT_EQ(table.StringGrid1->columnWidth(0), 25);
    const int share = table.StringGrid1->columnWidth(1);
    for (int c = 2; c < 6; ++c) EXPECT_EQ(table.StringGrid1->columnWidth(c), share) << width;
    EXPECT_LE(25 + 5 * share, table.StringGrid1->viewport()->width()) << width;
    EXPECT_GT(25 + 5 * (share + 1), table.StringGrid1->viewport()->width()) << width;
  }
}
