#pragma once
// The item model of a data set: one row per record in the data set's current order,
// column 0 Date and column 1 Press. Cells are computed when asked for, so a model of
// two million records costs nothing per row.
//
// Qt::DisplayRole gives the data set's own text of a value (the date as
// "dd.MM.yyyy hh:mm:ss" with the locale's separators, the load in the general form);
// Qt::EditRole gives the value itself as a double (TDateTime for Date).

#include <QAbstractTableModel>

class TClientDataSet;

class TDataSetModel : public QAbstractTableModel {
  Q_OBJECT
public:
  enum Column { DateColumn = 0, PressColumn = 1 };

  explicit TDataSetModel(const TClientDataSet &dataSet);

  const TClientDataSet &DataSet() const { return dataSet_; }

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
  friend class TClientDataSet;
  void BeginReset() { beginResetModel(); }
  void EndReset() { endResetModel(); }
  void BeginInsert(int first, int last) { beginInsertRows({}, first, last); }
  void EndInsert() { endInsertRows(); }

  const TClientDataSet &dataSet_;
};
