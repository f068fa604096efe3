/*
 * Shows a data set as a read-only table and keeps the grid's row and the data set's record in
 * step. The data set's model reaches the view through a proxy that adds titles, alignment and cell
 * text, and a delegate passes painting to the grid's event. Signals from the data source lead to
 * ShowDataSet() or FollowDataSet(), while a move made in the grid goes out through
 * currentChanged(). The two flags following_ and moving_ keep either direction from setting off
 * the other.
 */
#include "platform/widgets/DBGrid.h"

#include "platform/core/DataSet.h"
#include "platform/core/DataSetModel.h"
#include "platform/core/DataSource.h"

#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {
// The grid's column titles and their alignment over the data set's own model, and the
// cells' text as the grid paints it.
class TGridTitles : public QIdentityProxyModel {
public:
  // Holds the grid's column list by reference, so a list replaced by SetColumns() is seen without
  // resetting the model.
  TGridTitles(const std::vector<TDBGridColumn> &columns, const TDBGrid *grid)
      : QIdentityProxyModel(const_cast<TDBGrid *>(grid)), columns_(columns), grid_(grid) {}

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && section >= 0 && std::size_t(section) < columns_.size()) {
      if (role == Qt::DisplayRole) return columns_[std::size_t(section)].Title;
      if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
  }

  QVariant data(const QModelIndex &index, int role) const override {
    if (role == Qt::TextAlignmentRole && index.isValid() && std::size_t(index.column()) < columns_.size())
      return int(columns_[std::size_t(index.column())].Alignment);
    // The proxy keeps rows in the source model's order, so the row passed on is the data set's own
    // 0-based row.
    if ((role == Qt::DisplayRole || role == Qt::AccessibleTextRole) && index.isValid() && grid_->OnCellText)
      return grid_->OnCellText(index.column(), index.row());
    return QIdentityProxyModel::data(index, role);
  }

private:
  const std::vector<TDBGridColumn> &columns_;
  const TDBGrid *grid_;
};

// Hands the painting of a cell to the grid's event.
class TDrawCellDelegate : public QStyledItemDelegate {
public:
  explicit TDrawCellDelegate(TDBGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}

  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    if (!grid_->OnDrawColumnCell) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    // The handler may change pen, brush or font; saving and restoring the painter keeps that from
    // reaching the cells painted next.
    painter->save();
    grid_->OnDrawColumnCell(*painter, option.rect, index.column(), index.row(),
                            option.state.testFlag(QStyle::State_Selected));
    painter->restore();
  }

private:
  TDBGrid *grid_;
};
} // namespace

TDBGrid::TDBGrid(QWidget *parent) : QTableView(parent) {
  titles_ = new TGridTitles(columns_, this);
  setItemDelegate(new TDrawCellDelegate(this));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setTabKeyNavigation(true);
  setWordWrap(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setCornerButtonEnabled(false);
  verticalHeader()->hide();
  // Every row has the same height: the view never measures a row.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setHighlightSections(false);
  // Stores a width dragged by the user in columns_, from where ApplyColumnWidths() puts it back
  // after a model reset.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    if (section >= 0 && std::size_t(section) < columns_.size()) columns_[std::size_t(section)].Width = size;
  });
  // Must come before the connect below: Qt runs slots in the order of connection, and the view
  // connects its own reset handling here.
  setModel(titles_);
  // After the view's own handling of a reset, which sets every column to the default width.
  connect(titles_, &QAbstractItemModel::modelReset, this, [this] {
    ApplyColumnWidths();
    FollowDataSet();
  });
}

TDBGrid::~TDBGrid() = default;

void TDBGrid::SetColumns(std::vector<TDBGridColumn> columns) {
  columns_ = std::move(columns);
  // Widths are pushed to the view, but titles are read from columns_ while painting, so the header
  // only needs a repaint.
  ApplyColumnWidths();
  horizontalHeader()->viewport()->update();
}

TClientDataSet *TDBGrid::DataSet() const { return source_ ? source_->DataSet() : nullptr; }

void TDBGrid::SetDataSource(TDataSource *source) {
  if (source == source_) return;
  // On the first attachment both connections are still empty, and disconnecting an empty one does
  // nothing.
  disconnect(dataSetConnection_);
  disconnect(recordConnection_);
  source_ = source;
  if (source_) {
    dataSetConnection_ = connect(source_, &TDataSource::DataSetChanged, this, &TDBGrid::ShowDataSet);
    recordConnection_ = connect(source_, &TDataSource::CurrentRecordChanged, this, &TDBGrid::FollowDataSet);
  }
  ShowDataSet();
}

void TDBGrid::ShowDataSet() {
  const TClientDataSet *dataSet = DataSet();
  QAbstractItemModel *model = dataSet ? dataSet->Model() : nullptr;
  // Setting the same model again would reset the view for nothing; without a reset only the
  // current row has to be brought up to date.
  if (titles_->sourceModel() != model) titles_->setSourceModel(model); // resets: widths and row follow
  else FollowDataSet();
}

void TDBGrid::ApplyColumnWidths() {
  for (std::size_t i = 0; i < columns_.size(); ++i) setColumnWidth(int(i), columns_[i].Width);
}

// Makes the data set's current record the grid's current row.
void TDBGrid::FollowDataSet() {
  if (moving_) return; // the move came from the grid itself
  const TClientDataSet *dataSet = DataSet();
  // RecNo counts from 1 and rows from 0: record 5 is row 4. A record number of 0, like a missing
  // data set, gives -1 and clears the selection below.
  const int row = dataSet ? dataSet->RecNo() - 1 : -1;
  // setCurrentIndex() calls currentChanged() before it returns; the flag stops that call from
  // moving the data set again.
  following_ = true;
  if (row >= 0 && row < model()->rowCount()) {
    const QModelIndex index = model()->index(row, currentIndex().isValid() ? currentIndex().column() : 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(model()->index(row, 0));
  } else {
    selectionModel()->clear();
  }
  following_ = false;
}

void TDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
  QTableView::currentChanged(current, previous);
  // Leaves the data set alone when only the column changed, when no row is current, or when
  // FollowDataSet() is making the move.
  if (following_ || !current.isValid() || current.row() == previous.row()) return;
  if (TClientDataSet *dataSet = DataSet()) {
    // The record is set before the source is told, so whoever reacts to RecordMoved() already
    // reads the new position.
    dataSet->SetRecNo(current.row() + 1);
    moving_ = true;
    source_->RecordMoved(); // the navigator follows; the grid is there already
    moving_ = false;
  }
}
