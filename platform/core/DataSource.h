#pragma once
// The link between a data set and the controls that show it (grid, navigator): it
// names the data set shown and tells the controls when another one is shown or when
// code moved the current record.

#include <QObject>

class TClientDataSet;

class TDataSource : public QObject {
  Q_OBJECT

public:
  using QObject::QObject;

  TClientDataSet *DataSet() const { return dataSet_; }
  void SetDataSet(TClientDataSet *dataSet);

  // Called by whoever moved the data set's current record, so that the controls follow.
  void RecordMoved() { emit CurrentRecordChanged(); }

signals:
  void DataSetChanged();
  void CurrentRecordChanged();

private:
  TClientDataSet *dataSet_ = nullptr;
};
