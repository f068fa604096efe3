// The selection dialog on a list file of its own, without a device.
#include "tests/support/TempDir.h"
#include "tests/viewer_ui/MemoryDialogSupport.h"
#include "viewer/core/RecordsFile.h"
#include "viewer/core/RecordsModel.h"
#include "viewer/forms/USelectRec.h"

#include "platform/core/MessageBox.h"

#include <QHeaderView>
#include <QImage>
#include <QLocale>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace viewer;

namespace {
// The fields follow from the number, so the rows differ from one another: Row(2) has 200 in QRec
// and 610 in Label. Select is not set here, and the tests expect such rows to appear unticked.
TRecordingRow Row(int number, const QString &comment = "OK") {
  TRecordingRow row;
  row.Number = number;
  row.BegRecord = 39217.5 + number; // 2007-05-15 12:00 onwards
  // Times are day numbers with the time of day as the fraction. Row(1) begins at 39218.5, noon on
  // 16 May 2007, and ends a quarter of a day later, at 18:00.
  row.EndRecord = row.BegRecord + 0.25;
  row.Interval = 10;
  row.QRec = 100 * number;
  row.Label = 10 + 300 * number;
  row.Comment = comment;
  return row;
}

class SelectRecTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The default locale is fixed so that texts formatted with it do not depend on the machine's
    // settings.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // Number 3 is missing on purpose of the data: a row's index is not its number, and index 2
    // holds number 4.
    rows = {Row(1), Row(2, "Аппаратная ошибка! "), Row(4), Row(5, "3-Нулевых значений "), Row(6)};
    ASSERT_TRUE(WriteRecordsFile(path, rows));
  }
  // The handler and the count belong to the whole program and outlast a test. The handler also
  // refers to locals of Run, so it must not stay behind.
  void TearDown() override {
    SetModalHandler({});
    SelectedCount = 0;
  }

  // Shows the dialog modally; steps act inside its loop and must close it.
  void Run(const std::function<void(TFSelectRec &)> &steps) {
    // The dialog lives only as long as this call, so what a test reads from the file after Run is
    // what the closed dialog left there.
    TFSelectRec dialog(path);
    SetModalHandler([&](QDialog *) {
      steps(dialog);
      EXPECT_FALSE(dialog.isVisible()) << "the steps leave the dialog open";
      return LeftOpen;
    });
    ShowModal(&dialog);
  }

  // Reads the list back from disk instead of asking the dialog's model, so it proves that the
  // ticks were written. The result has one entry per row, in file order.
  std::vector<bool> TicksInFile() const {
    std::vector<TRecordingRow> back;
    EXPECT_EQ(ReadRecordsFile(path, back), TRecordsFileRead::Read);
    std::vector<bool> ticks;
    for (const TRecordingRow &row : back) ticks.push_back(row.Select);
    return ticks;
  }

  // Must stay above path, which is initialised from it: members are built in the order of their
  // declaration.
  TempDir dir;
  const QString path = dir.file("records.cds");
  std::vector<TRecordingRow> rows;
};

// Sends a real mouse click to the viewport, whose coordinates visualRect uses, so the grid's own
// click handling is tested too. The cell has to be in view.
void ClickRow(TFSelectRec &dialog, int row, int column = NumberColumn) {
  const QRect cell = dialog.DBGrid1->visualRect(dialog.Records->index(row, column));
  QTest::mouseClick(dialog.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
}

QString Status(TFSelectRec &dialog) { return dialog.StatusBar1->currentMessage(); }
} // namespace

TEST_F(SelectRecTest, TheFormShowsTheListWithItsColumnsAndButtons) {
  Run([&](TFSelectRec &dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Состав данных");
    EXPECT_EQ(dialog.Records->rowCount(), 5);
    EXPECT_EQ(dialog.Records->columnCount(), RecordsColumnCount); // Label is not shown
    EXPECT_EQ(dialog.DBGrid1->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_EQ(dialog.DBGrid1->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(dialog.DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Never narrower than laid out; the comment exactly as laid out.
    for (int column = 0; column < RecordsColumnCount; ++column)
      EXPECT_GE(dialog.DBGrid1->columnWidth(column), RecordsColumnLayout(column).width);
    EXPECT_EQ(dialog.DBGrid1->columnWidth(CommentColumn), RecordsColumnLayout(CommentColumn).width);
    // "Загрузить" comes first in the tab order, "Справка" last.
    const std::vector<QPushButton *> order{dialog.ButtonLoad, dialog.ButtonExit, dialog.ButtonSet, dialog.ButtonClear,
                                           dialog.ButtonHelp};
    const std::vector<QString> captions{"Загрузить", "Отмена", "Выделить все", "Очистить", "Справка"};
    for (std::size_t k = 0; k < order.size(); ++k) {
      EXPECT_EQ(order[k]->text(), captions[k]);
      if (k + 1 < order.size()) {
        // The next widget in the chain must be exactly the next button, with nothing focusable or
        // otherwise in between. The last button has no partner in the list to compare with.
        EXPECT_EQ(order[k]->nextInFocusChain(), order[k + 1]);
      }
    }
    EXPECT_EQ(Status(dialog), "Выбрано 0 из 5");
    EXPECT_FALSE(dialog.ButtonLoad->isEnabled());
    dialog.ButtonHelp->click(); // does nothing
    EXPECT_TRUE(dialog.isVisible());
    dialog.ButtonExit->click();
  });
}

TEST_F(SelectRecTest, ClicksTickRowsAndTheButtonsTickAllOrNone) {
  Run([&](TFSelectRec &dialog) {
    ClickRow(dialog, 0);
    ClickRow(dialog, 2, CommentColumn);
    EXPECT_EQ(Status(dialog), "Выбрано 2 из 5");
    EXPECT_TRUE(dialog.ButtonLoad->isEnabled());
    EXPECT_EQ(SelectedCount, 2);
    // The same row through another column: a tick belongs to the row, so this click takes back the
    // one made in the comment column.
    ClickRow(dialog, 2, SelectColumn);
    EXPECT_EQ(Status(dialog), "Выбрано 1 из 5");

    // Row 0 is still ticked here. Reaching 5 shows that the button sets every tick and does not
    // flip them, which would give 4.
    dialog.ButtonSet->click();
    EXPECT_EQ(Status(dialog), "Выбрано 5 из 5");
    EXPECT_TRUE(dialog.ButtonLoad->isEnabled());
    dialog.ButtonClear->click();
    EXPECT_EQ(Status(dialog), "Выбрано 0 из 5");
    EXPECT_FALSE(dialog.ButtonLoad->isEnabled());
    EXPECT_EQ(SelectedCount, 0);
    dialog.ButtonExit->click();
  });
  EXPECT_EQ(TicksInFile(), std::vector<bool>(5, false));
}

// "Загрузить", "Отмена" and the close box all keep the ticks and the count.
TEST_F(SelectRecTest, EveryWayOfClosingKeepsTheTicks) {
  const std::vector<std::pair<const char *, std::function<void(TFSelectRec &)>>> ways{
      {"Загрузить", [](TFSelectRec &dialog) { dialog.ButtonLoad->click(); }},
      {"Отмена", [](TFSelectRec &dialog) { dialog.ButtonExit->click(); }},
      {"close box", [](TFSelectRec &dialog) { dialog.close(); }},
      {"Escape", [](TFSelectRec &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
  };
  for (const auto &[name, close] : ways) {
    SCOPED_TRACE(name);
    // The previous pass left its ticks in the file. Without fresh rows the same two clicks would
    // untick rows 1 and 4.
    ASSERT_TRUE(WriteRecordsFile(path, rows));
    Run([&](TFSelectRec &dialog) {
      ClickRow(dialog, 1);
      ClickRow(dialog, 4);
      close(dialog);
    });
    EXPECT_EQ(SelectedCount, 2);
    EXPECT_EQ(TicksInFile(), (std::vector<bool>{false, true, false, false, true}));
  }
}

// Every cell on the grid's own colour, the chosen row too; the box image centred at
// the top of its cell; the comment from the left edge, the other texts centred.
TEST_F(SelectRecTest, CellsAreDrawnAsTheListShowsThem) {
  Run([&](TFSelectRec &dialog) {
    // Row 1 becomes both ticked and chosen, while row 0 stays neither and serves for comparison.
    ClickRow(dialog, 1);
    dialog.DBGrid1->selectRow(1);
    QTableView *grid = dialog.DBGrid1;
    // Grabbing the viewport makes picture coordinates agree with visualRect. Both sides are
    // converted to RGB32, so that pixels compare without regard to transparency.
    const QImage shot = grid->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb base = grid->palette().color(QPalette::Base).rgb();
    const auto cell = [&](int row, int column) { return grid->visualRect(dialog.Records->index(row, column)); };

    // Empty corners of the chosen row look like those of any row.
    const QRect chosen = cell(1, IntervalColumn);
    // Points close to the corners, which the centred text does not reach, so only the background
    // is sampled.
    EXPECT_EQ(shot.pixel(chosen.left() + 1, chosen.bottom() - 1), base);
    EXPECT_EQ(shot.pixel(chosen.right() - 2, chosen.top() + 1), base);

    for (int row : {0, 1}) {
      const QRect box = cell(row, SelectColumn);
      // Image 0 is the ticked box and image 1 the empty one; only row 1 was clicked.
      const QImage image = dialog.ImageList1[row == 1 ? 0 : 1].toImage().convertToFormat(QImage::Format_RGB32);
      // Integer division decides the odd pixel: a cell 30 wide and an image 13 wide leave 17, so
      // the image starts 8 from the left.
      const int x = box.left() + (box.width() - image.width()) / 2;
      EXPECT_EQ(shot.copy(x, box.top(), image.width(), image.height()), image) << "row " << row;
    }

    // Columns of ink: where the text starts and ends inside a cell.
    const auto inkSpan = [&](const QRect &r) {
      // Gives the first and last column holding a pixel darker than mid-grey, counted from the
      // cell's left edge, or -1 for both if there is none. One dark pixel settles a column, hence
      // the break. It relies on dark text over a light background.
      int first = -1, last = -1;
      for (int x = r.left(); x <= r.right() - 1; ++x)
        for (int y = r.top(); y < r.bottom(); ++y)
          if (qGray(shot.pixel(x, y)) < 128) {
            if (first < 0) first = x - r.left();
            last = x - r.left();
            break;
          }
      return std::pair{first, last};
    };
    const QRect comment = cell(0, CommentColumn);
    EXPECT_LE(inkSpan(comment).first, 2);
    const QRect interval = cell(0, IntervalColumn);
    const auto [left, right] = inkSpan(interval);
    // Compares the left margin with the right one: in a cell 60 wide with ink from 24 to 35, the
    // right margin is 60 - 1 - 35 = 24. Three pixels are allowed for rounding and the blank edges
    // of the glyphs.
    EXPECT_NEAR(left, interval.width() - 1 - right, 3);
    dialog.ButtonExit->click();
  });
}
