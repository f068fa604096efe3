/*
 * Serves the rows of one TRecordSelection to Qt views, which pull cell texts, tick states and
 * alignments through data() and titles through headerData(). SetRows swaps the whole list inside a
 * model reset. The tick actions leave the change itself to the functions that work on the
 * selection and then announce the Select column, so that views fetch the new check states. A
 * static table holds the layout and is indexed by the same column numbers as the cells.
 */
#include "viewer/core/RecordsModel.h"

#include "platform/core/DateTime.h"

namespace viewer {

namespace {
constexpr Qt::Alignment Centred = Qt::AlignHCenter | Qt::AlignVCenter;

// The entries must stand in the order of TRecordsColumn, since data() and headerData() index this
// table directly with the model's column number.
const TRecordsColumnLayout Columns[RecordsColumnCount] = {
    {"Number", "№ п.п", 40, Centred},
    {"Select", "   ", 30, Centred},
    {"BegRecord", "Начало измерений", 108, Centred},
    {"EndRecord", "Конец измерений", 130, Centred},
    {"Interval", "Интервал, сек", 76, Centred},
    {"QRec", "Кол-во зап", 60, Centred},
    {"Comment", "Состояние", 148, Qt::AlignLeft | Qt::AlignVCenter},
};

// The Select column falls to the default and gives an empty text; its state goes out through
// Qt::CheckStateRole instead.
QString DisplayText(const TRecordingRow &row, int column) {
  switch (column) {
  case NumberColumn: return QString::number(row.Number);
  case BegRecordColumn: return DateTimeFieldText(row.BegRecord);
  case EndRecordColumn: return DateTimeFieldText(row.EndRecord);
  case IntervalColumn: return QString::number(row.Interval);
  case QRecColumn: return QString::number(row.QRec);
  case CommentColumn: return row.Comment;
  default: return {};
  }
}
} // namespace

const TRecordsColumnLayout &RecordsColumnLayout(int column) {
  // A column outside 0..6 gets the layout of column 0, so the returned reference is valid for
  // every argument.
  return Columns[column >= 0 && column < RecordsColumnCount ? column : 0];
}

TRecordsModel::TRecordsModel(QObject *parent) : QAbstractTableModel(parent) {}

void TRecordsModel::SetRows(std::vector<TRecordingRow> rows) {
  beginResetModel();
  selection_.Rows = std::move(rows);
  // The count is zeroed without looking at the rows' Select fields, so the rows must arrive
  // unticked for the two to agree.
  selection_.SelectedCount = 0;
  endResetModel();
}

void TRecordsModel::Toggle(int row) {
  if (row < 0 || row >= rowCount()) return;
  ToggleRecord(selection_, row);
  SelectColumnChanged(row, row);
}

void TRecordsModel::TickAll() {
  TickAllRecords(selection_);
  // With no rows the last index is -1, which SelectColumnChanged takes as an empty range and
  // reports nothing.
  SelectColumnChanged(0, rowCount() - 1);
}

void TRecordsModel::ClearAll() {
  ClearAllRecords(selection_);
  SelectColumnChanged(0, rowCount() - 1);
}

void TRecordsModel::SelectColumnChanged(int first, int last) {
  // Only the check state is named as changed, so views need not fetch texts or alignments again.
  if (first <= last) emit dataChanged(index(first, SelectColumn), index(last, SelectColumn), {Qt::CheckStateRole});
}

int TRecordsModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(selection_.Rows.size());
}

int TRecordsModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : RecordsColumnCount; }

QVariant TRecordsModel::data(const QModelIndex &index, int role) const {
  // A valid index has no negative row or column, so the upper bounds are all that is left to check
  // before the vector and the table are indexed.
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= RecordsColumnCount) return {};
  const TRecordingRow &row = selection_.Rows[std::size_t(index.row())];
  switch (role) {
  case Qt::DisplayRole:
    return DisplayText(row, index.column());
  case Qt::CheckStateRole:
    if (index.column() == SelectColumn) return row.Select ? Qt::Checked : Qt::Unchecked;
    return {};
  case Qt::TextAlignmentRole:
    return int(Columns[index.column()].alignment);
  default:
    return {};
  }
}

QVariant TRecordsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= RecordsColumnCount) return {};
  if (role == Qt::DisplayRole) return QString::fromUtf8(Columns[section].title);
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  return {};
}

} // namespace viewer
