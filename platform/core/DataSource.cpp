/*
 * Announces a changed data set, staying silent when the same one is set.
 */
#include "platform/core/DataSource.h"

void TDataSource::SetDataSet(TClientDataSet *dataSet) {
  if (dataSet == dataSet_) return;
  dataSet_ = dataSet;
  emit DataSetChanged();
}
