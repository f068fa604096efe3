/*
 * Shows the calibration table held by the device in a grid, with the relay level above it. All the
 * work is done during construction: the constructor lays out the window, then FormCreate reads one
 * parameter block, decodes it with ReadTableBlock and StoredTableOf, and fills the rows. Nothing
 * is read again later, so fresh values need a new window. Afterwards only resizes of the grid
 * matter; the event filter passes them to FormResize, which shares out the column widths.
 */
#include "calibration/forms/UTabClbr.h"

#include "calibration/core/CalibLink.h"
#include "calibration/core/CalibPoints.h"
#include "devicelink/core/Link.h"
#include "devicelink/core/LinkSession.h"
#include "platform/core/LocaleFormat.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace calibration {

namespace {
// The header labels and the texts built for a row must both have this many entries, in the same
// order.
constexpr int Columns = 6;
constexpr int NumberColumnWidth = 25;
constexpr int ColumnWidth = 70;
constexpr int RowHeight = 17;
const QString RelayLineText = QStringLiteral("Уровень срабатывания реле блокировки ");
} // namespace

TFTablClbr::TFTablClbr(QWidget *parent) : TModalForm(parent) {
  setObjectName("FTablClbr");
  UseFormFont(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // Only the height lasts; FormCreate replaces the width with one computed from the columns.
  resize(337, 235);

  auto *rows = new QVBoxLayout(this);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  StaticText2 = new QLabel(this);
  StaticText2->setObjectName("StaticText2");
  StaticText2->setFixedHeight(4);
  rows->addWidget(StaticText2);
  StaticText1 = new QLabel(this);
  StaticText1->setObjectName("StaticText1");
  StaticText1->setFixedHeight(25);
  rows->addWidget(StaticText1);

  StringGrid1 = new QTableWidget(this);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->setAccessibleName("Текущая калибровка");
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Kept visible so that its width can be counted on in the width sums, whether or not the rows
  // overflow.
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  StringGrid1->verticalHeader()->hide();
  // The minimum is lowered as well, since a style's own minimum may be more than 17 pixels.
  StringGrid1->verticalHeader()->setMinimumSectionSize(RowHeight);
  StringGrid1->verticalHeader()->setDefaultSectionSize(RowHeight);
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid1->horizontalHeader()->setFixedHeight(RowHeight + 2);
  rows->addWidget(StringGrid1, 1);
  StringGrid1->installEventFilter(this); // its resizes share out the columns

  FormCreate();
}

// Columns and headers are set before the device is read, so a failed read leaves an empty grid
// that still has its headings.
void TFTablClbr::FormCreate() {
  // The window is as wide as its columns.
  StringGrid1->setColumnCount(Columns);
  // Five columns of 70 and one of 25 give 375 pixels, plus the scroll bar.
  resize((Columns - 1) * ColumnWidth + NumberColumnWidth + StringGrid1->verticalScrollBar()->sizeHint().width(),
         height());
  // The Cyrillic letters Ka and Ve.
  StringGrid1->setHorizontalHeaderLabels({QString(), "Вых.ток, мА", "Нагрузка", "АЦП", "К", "В"});

  std::uint8_t block[ParamBlockSize] = {};
  const int result = ReadMemoryBlock(Link().CurrentDevice, ParamBlockAddress, ParamBlockSize, block);
  if (result != lrOk) {
    ShowLinkError(QStringLiteral("Ошибка"), result);
    return;
  }
  const TStoredTable table = StoredTableOf(ReadTableBlock(block));
  StringGrid1->setRowCount(int(table.Rows.size()));
  // Rows are counted from 0 in the table but numbered from 1 on the screen.
  for (int i = 0; i < int(table.Rows.size()); ++i) {
    const TStoredRow &row = table.Rows[std::size_t(i)];
    // Current is shown as stored, while the load is in tenths: 125 appears as 12.5.
    const QString texts[Columns] = {QString::number(i + 1),     FormatFixed(row.Current, 2),
                                    FormatFixed(row.Load * 0.1, 1), QString::number(row.Adc),
                                    QString::number(row.K),      QString::number(row.B)};
    for (int column = 0; column < Columns; ++column) {
      auto *cell = new QTableWidgetItem(texts[column]);
      cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // The grid takes ownership of the cell and deletes it, so nothing is freed here.
      StringGrid1->setItem(i, column, cell);
    }
  }
  // The relay level is in tenths like the loads, and is written only after a successful read.
  StaticText1->setText(RelayLineText + FormatFixed(table.RelayLevel * 0.1, 1));
}

bool TFTablClbr::eventFilter(QObject *watched, QEvent *event) {
  if (watched == StringGrid1 && event->type() == QEvent::Resize) FormResize();
  // The resize is passed on, so the grid still handles it itself.
  return TModalForm::eventFilter(watched, event);
}

// Column 0 keeps its 25 pixels; the others share the rest of the room inside the
// frame and the scroll bar.
void TFTablClbr::FormResize() {
  const int width = StringGrid1->width() - 2 * StringGrid1->frameWidth() -
                    StringGrid1->verticalScrollBar()->sizeHint().width();
  StringGrid1->setColumnWidth(0, NumberColumnWidth);
  // Whole-number division can leave up to four pixels unused: a width of 377 gives 352 / 5 = 70
  // for each column and 2 left over.
  for (int column = 1; column < Columns; ++column)
    StringGrid1->setColumnWidth(column, (width - NumberColumnWidth) / (Columns - 1));
}

} // namespace calibration
