/*
 * Answers Qt's view queries straight from the data set and holds no cells of its own. Row numbers
 * are passed on unchanged and resolved there to the current order, so the reset and insert calls
 * from the data set are what keep views current.
 */
#include "platform/core/DataSetModel.h"

#include "platform/core/DataSet.h"
#include "platform/core/LocaleFormat.h"

TDataSetModel::TDataSetModel(const TClientDataSet &dataSet) : dataSet_(dataSet) {}

int TDataSetModel::rowCount(const QModelIndex &parent) const {
  // Records have no children, so a valid parent has no rows.
  return parent.isValid() ? 0 : dataSet_.RecordCount();
}

int TDataSetModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 2; }

QVariant TDataSetModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= dataSet_.RecordCount() || index.column() > PressColumn) return {};
  const int row = index.row();
  switch (role) {
  case Qt::DisplayRole:
    return index.column() == DateColumn ? DateTimeFieldText(dataSet_.DateAt(row))
                                        : FormatGeneral(dataSet_.PressAt(row));
  case Qt::EditRole:
    return index.column() == DateColumn ? dataSet_.DateAt(row) : dataSet_.PressAt(row);
  default:
    return {};
  }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // One-based, matching RecNo.
  if (orientation == Qt::Vertical) return section + 1;
  return section == DateColumn ? QStringLiteral("Date") : QStringLiteral("Press");
}
