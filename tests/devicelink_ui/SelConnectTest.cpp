/*
 * Drives the device choice dialog from the found list to the link's current device. Each test that
 * needs devices puts records in the shared link session with AddFound before it builds a form,
 * because the grid is already filled when the constructor returns. RunModal shows the dialog, runs
 * a step inside it and gives back the dialog's result. In the default variant that result is 10
 * when a record was taken and 2 otherwise. The widths of the three columns are checked on the live
 * grid and on the function that computes them.
 */
#include "devicelink/core/LinkSession.h"
#include "devicelink/forms/USelConnect.h"
#include "tests/devicelink_ui/DialogTestSupport.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {
// A cell that has no item reads as empty text, so comparisons need not care whether the form left
// it out or set it empty.
QString Cell(const TFSelConnect &form, int row, int column) {
  const QTableWidgetItem *item = form.StringGrid1->item(row, column);
  return item ? item->text() : QString();
}

// visualRect answers in viewport coordinates, so the click goes to the viewport and not to the
// grid. The row must be in view for its centre to be hit.
void ClickRow(QTableWidget *grid, int row) {
  const QRect cell = grid->visualRect(grid->model()->index(row, 1));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Three found devices whose records differ in every field, counters included.
void FindThreeDevices() {
  for (int i = 0; i < 3; ++i) {
    // For i = 1 this gives kind 2 on COM4 with the numbers {1, -1, 21, -1}. Kind and link state
    // alternate, so records 0 and 2 share them and are told apart by the other fields.
    TDeviceInfo device = MakeDevice(1 + i % 2, QString("COM%1").arg(3 + i), 1000 + i, {i, -1, 20 + i, -1},
                                    QString("ver 1.%1 Co").arg(i));
    device.LastSubDevice = i;
    device.CalibCode = 0x3000 + i;
    device.LinkState = i % 2;
    // The half shows whether a fraction survives the copy: record 2 holds 19.5 here and 6 bad
    // packets, the values the OK test expects.
    device.BytesSent = 17.5 + i;
    device.BytesReceived = 300 + i;
    device.BadPackets = 4 + i;
    AddFound(device);
  }
}
} // namespace

using SelConnect = DialogTest;

TEST_F(SelConnect, ListsEveryRecordWithItsKindAndNumbers) {
  AddFound(MakeDevice(1, "COM3", 1234));
  AddFound(MakeDevice(2, "COM5", 99, {5, -1, 7, -1}));
  AddFound(MakeDevice(7, "COM9", 55, {1, 2, 3, 4}));
  AddFound(MakeDevice(2, "COM10", 0, {-1, -1, -1, -1}));
  AddFound(MakeDevice(2, "COM11", 0, {0, 8, 12, 16777215}));
  TFSelConnect form;

  QStringList headings;
  for (int c = 0; c < 3; ++c) headings << form.StringGrid1->horizontalHeaderItem(c)->text();
  EXPECT_EQ(headings, QStringList({"Порт связи", "Тип", "Номера приборов"}));
  ASSERT_EQ(form.StringGrid1->rowCount(), 5);
  // Kind 1 shows its single number, kind 2 its list. In the list -1 marks an unused place and is
  // skipped, while 0 is a real number. A space follows each number, the last one too, so {5, -1,
  // 7, -1} reads "5 7 ".
  const QStringList expected[] = {{"COM3", "ВСК-4М", "1234"},
                                  {"COM5", "ТРМД", "5 7 "},
                                  {"COM9", "", ""}, // a kind the system does not know shows only its port
                                  {"COM10", "ТРМД", ""},
                                  {"COM11", "ТРМД", "0 8 12 16777215 "}};
  for (int row = 0; row < 5; ++row)
    EXPECT_EQ(QStringList({Cell(form, row, 0), Cell(form, row, 1), Cell(form, row, 2)}), expected[row]) << row;

  // The first row is current as soon as the form is built, before any click.
  EXPECT_EQ(form.StringGrid1->currentRow(), 0);
  EXPECT_EQ(form.StringGrid1->rowHeight(0), 17);
  EXPECT_FALSE(form.StringGrid1->showGrid());
  EXPECT_EQ(form.StringGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(form.StringGrid1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(SelConnect, TheFormIsASizeableStayOnTopDialogWithoutMinMaxBoxes) {
  TFSelConnect form;
  EXPECT_EQ(form.windowTitle(), "Поиск оборудования");
  const Qt::WindowFlags flags = form.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  // Room between the minimum and the maximum width is what makes the border sizeable; the fixed
  // variant has both equal.
  EXPECT_LT(form.minimumSize().width(), form.maximumSize().width());
  EXPECT_EQ(form.ButtonExit->text(), "ОК"); // Cyrillic О and К
  EXPECT_EQ(form.Label1->text(), "Обнаружены устройства");
  // The form is not shown here, so isVisible would be false for any child. isHidden is true only
  // for a button hidden on its own account.
  EXPECT_TRUE(form.ButtonHelp->isHidden());
}

TEST_F(SelConnect, ColumnsFollowTheGridWidthAtEveryResize) {
  AddFound(MakeDevice(1, "COM3", 1));
  TFSelConnect form;
  const auto widths = [&] {
    return std::array<int, 3>{form.StringGrid1->columnWidth(0), form.StringGrid1->columnWidth(1),
                              form.StringGrid1->columnWidth(2)};
  };
  // The step only records the widths while the dialog is open; they are judged after it has
  // closed.
  std::array<int, 3> shown{}, at401{}, at560{};
  int shownWidth = 0, width401 = 0;
  RunModal(form, [&](QDialog *dialog) {
    shownWidth = form.StringGrid1->width();
    shown = widths();
    dialog->resize(401, dialog->height());
    ProcessMessages();
    width401 = form.StringGrid1->width();
    at401 = widths();
    dialog->resize(560, dialog->height());
    ProcessMessages();
    at560 = widths();
  });
  // The port column gets a quarter, rounded down, and the other two half of the rest each. For 560
  // that is 140, then 420 / 2 = 210.
  const auto fromWidth = [](int w) { return std::array<int, 3>{w / 4, (w - w / 4) / 2, (w - w / 4) / 2}; };
  EXPECT_GT(shownWidth, 0);
  EXPECT_EQ(shown, fromWidth(shownWidth)); // the first showing counts as a resize
  // The fixed numbers below hold only if the grid is exactly as wide as the dialog, so the test
  // stops here otherwise.
  ASSERT_EQ(width401, 401);
  EXPECT_EQ(at401, (std::array<int, 3>{100, 150, 150}));
  EXPECT_EQ(at560, (std::array<int, 3>{140, 210, 210}));
}

TEST_F(SelConnect, OkCopiesTheChosenRecordWhole) {
  FindThreeDevices();
  Link().CurrentDevice = MakeDevice(1, "COM1", 1);
  TFSelConnect form;
  const int result = RunModal(form, [&](QDialog *) {
    // Starting from row 1 makes the click on row 2 a real change, so neither the initial row nor
    // the one set by code can pass for the choice.
    form.StringGrid1->setCurrentCell(1, 0);
    ClickRow(form.StringGrid1, 2);
    form.ButtonExit->click();
  });
  EXPECT_EQ(result, 10);
  EXPECT_TRUE(SameRecord(Link().CurrentDevice, *Link().FoundDevices[2]));
  EXPECT_EQ(Link().CurrentDevice.BytesSent, 19.5);
  EXPECT_EQ(Link().CurrentDevice.BadPackets, 6);
}

// Qt's own code for a rejected dialog is 0, so the 2 is checked for both ways out. The same form
// is run twice, which also shows that it can be opened again.
TEST_F(SelConnect, ClosingAnyOtherWayGivesTwoAndKeepsTheCurrentDevice) {
  FindThreeDevices();
  const TDeviceInfo before = MakeDevice(2, "COM1", 0, {3, 4, -1, -1});
  Link().CurrentDevice = before;
  TFSelConnect form;
  EXPECT_EQ(RunModal(form, [](QDialog *dialog) { dialog->close(); }), 2); // the window's close button
  EXPECT_EQ(RunModal(form, [](QDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }), 2);
  EXPECT_TRUE(SameRecord(Link().CurrentDevice, before));
}

TEST_F(SelConnect, OkWithNothingListedClosesWithoutAChoice) {
  const TDeviceInfo before = MakeDevice(1, "COM4", 77);
  Link().CurrentDevice = before;
  TFSelConnect form;
  EXPECT_EQ(RunModal(form, [&](QDialog *) { form.ButtonExit->click(); }), 2);
  EXPECT_TRUE(SameRecord(Link().CurrentDevice, before));
}

// This variant copies the chosen record and still returns 2, so its caller cannot tell from the
// result whether the current device was replaced.
TEST_F(SelConnect, TheTestProgramsCopyTakesTheRecordButReturnsTwo) {
  FindThreeDevices();
  TFSelConnect form(nullptr, TSelConnectVariant::Fixed);
  EXPECT_EQ(form.minimumSize(), form.maximumSize()); // fixed border
  std::array<int, 3> widths{};
  bool helpShown = false, helpRightOfOk = false;
  const int result = RunModal(form, [&](QDialog *) {
    // Visibility and positions are read inside the step, since isVisible is true only while the
    // dialog is showing.
    helpShown = form.ButtonHelp->isVisible();
    helpRightOfOk = form.ButtonHelp->x() > form.ButtonExit->x() + form.ButtonExit->width();
    const int w = form.StringGrid1->width();
    widths = {form.StringGrid1->columnWidth(0), form.StringGrid1->columnWidth(1), form.StringGrid1->columnWidth(2)};
    EXPECT_EQ(widths, (std::array<int, 3>{w / 4, (w - w / 4) / 2, (w - w / 4) / 2}));
    ClickRow(form.StringGrid1, 1);
    form.ButtonExit->click();
  });
  EXPECT_EQ(result, 2);
  EXPECT_TRUE(SameRecord(Link().CurrentDevice, *Link().FoundDevices[1]));
  EXPECT_TRUE(helpShown);
  EXPECT_TRUE(helpRightOfOk);
}

TEST(SelConnectColumns, SplitTheWidthWithIntegerDivisions) {
  // Both divisions drop their remainder, so the columns may fall a pixel short of the width: 403
  // gives 100, then 303 / 2 = 151, in all 402. Width 3 gives the port column nothing and the
  // others 1 each.
  const struct {
    int width, port, kind;
  } cases[] = {{401, 100, 150}, {400, 100, 150}, {403, 100, 151}, {354, 88, 133}, {0, 0, 0}, {3, 0, 1}};
  for (const auto &c : cases) {
    const TSelConnectColumns columns = SelConnectColumnWidths(c.width);
    EXPECT_EQ(columns.Port, c.port) << c.width;
    EXPECT_EQ(columns.Kind, c.kind) << c.width;
    EXPECT_EQ(columns.Numbers, c.kind) << c.width;
  }
}
