#pragma once
// The rows of the recording list as the selection dialog's grid shows them, with its
// column titles, widths and alignments; Label is not shown. The Select column has no
// text: its Qt::CheckStateRole tells which of the two box images to draw.

#include "viewer/core/RecordSelection.h"

#include <QAbstractTableModel>

namespace viewer {

enum TRecordsColumn {
  NumberColumn,
  SelectColumn,
  BegRecordColumn,
  EndRecordColumn,
  IntervalColumn,
  QRecColumn,
  CommentColumn,
  RecordsColumnCount
};

struct TRecordsColumnLayout {
  const char *field;
  const char *title; // UTF-8
  int width;
  Qt::Alignment alignment;
};

// The grid's columns in their order.
const TRecordsColumnLayout &RecordsColumnLayout(int column);

class TRecordsModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TRecordsModel(QObject *parent = nullptr);

  const TRecordSelection &Selection() const { return selection_; }
  void SetRows(std::vector<TRecordingRow> rows); // SelectedCount starts at 0

  // The dialog's actions; each reports the changed ticks to the views.
  void Toggle(int row);
  void TickAll();
  void ClearAll();

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
  void SelectColumnChanged(int first, int last);

  TRecordSelection selection_;
};

} // namespace viewer
