/*
 * A selection holds the rows of a recordings list and a separate count of the ticked ones, from
 * which the status text and the state of the load button are derived. The first tests work on it
 * through plain functions. The others go through TRecordsModel, which wraps the same selection for
 * a table view and reports changed ticks by signal.
 */
#include "tests/viewer/MemoryFixtures.h"
#include "viewer/core/RecordsModel.h"

#include <QLocale>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace viewer;

namespace {
// Each row differs by its index k, so a cell shows which row it came from: row 3 has number 4,
// minute 03 and 103 records.
std::vector<TRecordingRow> FiveRows() {
  std::vector<TRecordingRow> rows(5);
  for (int k = 0; k < 5; ++k) {
    rows[std::size_t(k)].Number = k + 1;
    rows[std::size_t(k)].BegRecord = Time(2007, 5, 15, 12, k, 5);
    rows[std::size_t(k)].EndRecord = Time(2007, 5, 15, 13, k, 0);
    rows[std::size_t(k)].Interval = 10;
    rows[std::size_t(k)].QRec = 100 + k;
    rows[std::size_t(k)].Comment = "OK";
  }
  return rows;
}

std::vector<bool> Ticks(const TRecordSelection &selection) {
  std::vector<bool> ticks;
  for (const auto &row : selection.Rows) ticks.push_back(row.Select);
  return ticks;
}
} // namespace

TEST(RecordSelection, ClicksToggleRowsAndTheCountFollows) {
  TRecordSelection selection{FiveRows(), 0};
  EXPECT_EQ(SelectionStatusText(selection), "Выбрано 0 из 5");
  EXPECT_FALSE(LoadEnabled(selection));

  ToggleRecord(selection, 0);
  ToggleRecord(selection, 2);
  EXPECT_EQ(Ticks(selection), (std::vector<bool>{true, false, true, false, false}));
  EXPECT_EQ(SelectionStatusText(selection), "Выбрано 2 из 5");
  EXPECT_TRUE(LoadEnabled(selection));

  ToggleRecord(selection, 2);
  EXPECT_EQ(SelectionStatusText(selection), "Выбрано 1 из 5");
  // Five rows have indexes 0 to 4; an index outside them changes neither a tick nor the count.
  ToggleRecord(selection, 5); // no such row
  ToggleRecord(selection, -1);
  EXPECT_EQ(selection.SelectedCount, 1);

  TickAllRecords(selection);
  EXPECT_EQ(SelectionStatusText(selection), "Выбрано 5 из 5");
  ClearAllRecords(selection);
  EXPECT_EQ(Ticks(selection), std::vector<bool>(5, false));
  EXPECT_EQ(SelectionStatusText(selection), "Выбрано 0 из 5");
  EXPECT_FALSE(LoadEnabled(selection));
}

TEST(RecordSelection, TheCountStaysWithinTheRows) {
  // Rows that come ticked while the count starts at 0: unticking cannot go below 0,
  // and ticking cannot pass the number of rows.
  TRecordSelection selection{FiveRows(), 0};
  // This call receives only the rows, so the count stays at 0 while all five are ticked.
  SelectAllRecords(selection.Rows, true);
  ToggleRecord(selection, 1);
  EXPECT_EQ(selection.SelectedCount, 0);
  EXPECT_FALSE(LoadEnabled(selection));

  // Row 1 was unticked just above, so toggling it ticks it and would raise the count to 6 if it
  // were not held at the number of rows.
  selection.SelectedCount = 5;
  ToggleRecord(selection, 1);
  EXPECT_EQ(selection.SelectedCount, 5);
}

TEST(RecordsModel, ShowsTheColumnsOfTheGrid) {
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  TRecordsModel model;
  model.SetRows(FiveRows());
  ASSERT_EQ(model.rowCount(), 5);
  ASSERT_EQ(model.columnCount(), 7);

  const char *titles[] = {"№ п.п", "   ", "Начало измерений", "Конец измерений", "Интервал, сек", "Кол-во зап",
                          "Состояние"};
  const int widths[] = {40, 30, 108, 130, 76, 60, 148};
  for (int c = 0; c < 7; ++c) {
    EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(titles[c]));
    EXPECT_EQ(RecordsColumnLayout(c).width, widths[c]);
    const int alignment = model.data(model.index(0, c), Qt::TextAlignmentRole).toInt();
    // The mask removes the vertical flags, so only the horizontal alignment is compared: left for
    // the comment, centred for the other columns.
    EXPECT_EQ(alignment & Qt::AlignHorizontal_Mask, c == CommentColumn ? Qt::AlignLeft : Qt::AlignHCenter) << c;
  }
  const QStringList row = [&] {
    QStringList texts;
    for (int c = 0; c < 7; ++c) texts << model.data(model.index(3, c)).toString();
    return texts;
  }();
  EXPECT_EQ(row, (QStringList{"4", "", "15.05.2007 12:03:05", "15.05.2007 13:03:00", "10", "103", "OK"}));
  // The tick is offered under the check-state role, and the text of that column is empty, as the
  // second cell of the row above shows.
  EXPECT_EQ(model.data(model.index(3, SelectColumn), Qt::CheckStateRole), Qt::Unchecked);
}

TEST(RecordsModel, ActionsTellTheViewWhichTicksChanged) {
  TRecordsModel model;
  model.SetRows(FiveRows());
  // The spy is attached after the rows are set, so it counts only signals sent by the actions that
  // follow.
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

  model.Toggle(3);
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed[0][0].toModelIndex(), model.index(3, SelectColumn));
  EXPECT_EQ(model.data(model.index(3, SelectColumn), Qt::CheckStateRole), Qt::Checked);
  EXPECT_EQ(SelectionStatusText(model.Selection()), "Выбрано 1 из 5");

  model.TickAll();
  ASSERT_EQ(changed.size(), 2);
  // One signal covers the whole tick column from the first row to the last, instead of one for
  // each row.
  EXPECT_EQ(changed[1][0].toModelIndex(), model.index(0, SelectColumn));
  EXPECT_EQ(changed[1][1].toModelIndex(), model.index(4, SelectColumn));
  model.ClearAll();
  EXPECT_EQ(SelectionStatusText(model.Selection()), "Выбрано 0 из 5");

  model.SetRows({});
  model.TickAll(); // nothing to report
  // The three signals are those of Toggle, TickAll and ClearAll. With no rows there is no valid
  // first or last cell to name, so TickAll stays silent.
  EXPECT_EQ(changed.size(), 3);
}
