#pragma once
// The data-aware grid: a read-only table of the data set that its data source names,
// one row per record in the data set's order, the whole row selected. Its current row
// and the data set's current record follow each other. Cells are painted by the
// OnDrawColumnCell event when it is set, only for the cells in view, so a data set of
// millions of records costs nothing per record.

#include "platform/core/DataSource.h"

#include <QPointer>
#include <QTableView>
#include <functional>
#include <vector>

class QIdentityProxyModel;
class TClientDataSet;

struct TDBGridColumn {
  int Field;             // 0 Date, 1 Press
  QString Title;
  int Width;
  Qt::Alignment Alignment;
};

// painter, cell rectangle, data column, row of the data set (0-based, in its order),
// whether the row is selected.
using TDrawColumnCellEvent = std::function<void(QPainter &, const QRect &, int, int, bool)>;
// The text a cell shows: data column, row of the data set (0-based, in its order).
using TCellTextEvent = std::function<QString(int, int)>;

class TDBGrid : public QTableView {
  Q_OBJECT

public:
  explicit TDBGrid(QWidget *parent = nullptr);
  ~TDBGrid() override;

  void SetColumns(std::vector<TDBGridColumn> columns);
  const std::vector<TDBGridColumn> &Columns() const { return columns_; }

  // Attaches the grid (nullptr detaches it: the grid then shows nothing).
  void SetDataSource(TDataSource *source);
  TDataSource *DataSource() const { return source_; }

  // The data set shown, or nullptr while detached.
  TClientDataSet *DataSet() const;

  TDrawColumnCellEvent OnDrawColumnCell;
  // When set, the cells' text as the grid hands it out (to assistive tools among
  // others) is this: a grid that paints its own cells says here what it paints.
  TCellTextEvent OnCellText;

protected:
  void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
  void ShowDataSet();
  void ApplyColumnWidths();
  void FollowDataSet();

  std::vector<TDBGridColumn> columns_;
  QPointer<TDataSource> source_;
  QIdentityProxyModel *titles_;
  QMetaObject::Connection dataSetConnection_, recordConnection_;
  bool following_ = false; // the grid is being moved to the data set's record
  bool moving_ = false;    // the data set is being moved to the grid's row
};
