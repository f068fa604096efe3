#pragma once
// The record navigator: first, prior, next and last record of the data set that its
// data source names. A button that cannot move (at the start or the end, or with no
// records) is disabled.

#include "platform/core/DataSource.h"

#include <QPointer>
#include <QWidget>

class QToolButton;

class TDBNavigator : public QWidget {
  Q_OBJECT

public:
  enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast };

  explicit TDBNavigator(QWidget *parent = nullptr);

  void SetDataSource(TDataSource *source);
  TDataSource *DataSource() const { return source_; }

  // The button's hint, also its accessible name.
  void SetHint(TNavigateBtn button, const QString &hint);
  QToolButton *Button(TNavigateBtn button) const { return buttons_[button]; }

  void BtnClick(TNavigateBtn button);

private:
  void UpdateButtons();
  void WatchModel();

  QToolButton *buttons_[4];
  QPointer<TDataSource> source_;
  QMetaObject::Connection modelReset_, rowsInserted_;
};
