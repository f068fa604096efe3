/*
 * Draws four record buttons and enables those that can move in the current data set. A click goes
 * through BtnClick(), which moves the data set and then reports to the data source; the button
 * states are refreshed by the source's signals, not by the click itself. WatchModel() ties the
 * buttons to the model of the data set now attached, and UpdateButtons() works out their state
 * afresh each time.
 */
#include "platform/widgets/DBNavigator.h"

#include "platform/core/DataSet.h"
#include "platform/core/DataSetModel.h"
#include "platform/core/DataSource.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {
// A triangle pointing left or right, with a bar before it for first and last.
QIcon ArrowIcon(TDBNavigator::TNavigateBtn button) {
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x20, 0x20, 0x20));
  const bool left = button == TDBNavigator::nbFirst || button == TDBNavigator::nbPrior;
  QPainterPath triangle;
  if (left) {
    triangle.moveTo(11, 3.5);
    triangle.lineTo(11, 12.5);
    triangle.lineTo(5.5, 8);
  } else {
    triangle.moveTo(5, 3.5);
    triangle.lineTo(5, 12.5);
    triangle.lineTo(10.5, 8);
  }
  triangle.closeSubpath();
  p.drawPath(triangle);
  // The bars stand just clear of the triangle's tip: for first, the bar spans 3.5 to 5.1 and the
  // tip is at 5.5; for last, the tip is at 10.5 and the bar starts at 10.9.
  if (button == TDBNavigator::nbFirst) p.drawRect(QRectF(3.5, 3.5, 1.6, 9));
  if (button == TDBNavigator::nbLast) p.drawRect(QRectF(10.9, 3.5, 1.6, 9));
  return QIcon(picture);
}
} // namespace

TDBNavigator::TDBNavigator(QWidget *parent) : QWidget(parent) {
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  static const char *names[] = {"nbFirst", "nbPrior", "nbNext", "nbLast"};
  // The index doubles as the TNavigateBtn value, so the names above and the enum must keep the
  // same order.
  for (int i = 0; i < 4; ++i) {
    auto *button = new QToolButton(this);
    button->setObjectName(names[i]);
    button->setAutoRaise(true); // flat
    button->setIcon(ArrowIcon(TNavigateBtn(i)));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A click leaves the keyboard focus where it was, for example in the grid.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, [this, i] { BtnClick(TNavigateBtn(i)); });
    layout->addWidget(button);
    buttons_[i] = button;
  }
  UpdateButtons();
}

void TDBNavigator::SetHint(TNavigateBtn button, const QString &hint) {
  buttons_[button]->setToolTip(hint);
  buttons_[button]->setAccessibleName(hint);
}

void TDBNavigator::SetDataSource(TDataSource *source) {
  // Drops every connection from the old source to this navigator; those to the old model are
  // replaced in WatchModel().
  if (source_) disconnect(source_, nullptr, this, nullptr);
  source_ = source;
  if (source_) {
    connect(source_, &TDataSource::DataSetChanged, this, &TDBNavigator::WatchModel);
    connect(source_, &TDataSource::CurrentRecordChanged, this, &TDBNavigator::UpdateButtons);
  }
  WatchModel();
}

// Opening, closing or reloading the data set changes what the buttons can do.
void TDBNavigator::WatchModel() {
  // Old connections go first, since this runs at every DataSetChanged; otherwise they would pile
  // up and one reset would update the buttons several times.
  disconnect(modelReset_);
  disconnect(rowsInserted_);
  if (const TClientDataSet *dataSet = source_ ? source_->DataSet() : nullptr) {
    modelReset_ = connect(dataSet->Model(), &QAbstractItemModel::modelReset, this, &TDBNavigator::UpdateButtons);
    rowsInserted_ = connect(dataSet->Model(), &QAbstractItemModel::rowsInserted, this, &TDBNavigator::UpdateButtons);
  }
  UpdateButtons();
}

void TDBNavigator::BtnClick(TNavigateBtn button) {
  TClientDataSet *dataSet = source_ ? source_->DataSet() : nullptr;
  // BtnClick() is public and can be called without a button, so it does not rely on the buttons
  // being disabled.
  if (!dataSet || !dataSet->Active()) return;
  switch (button) {
  case nbFirst: dataSet->First(); break;
  case nbPrior: dataSet->Prior(); break;
  case nbNext: dataSet->Next(); break;
  case nbLast: dataSet->Last(); break;
  }
  source_->RecordMoved();
}

void TDBNavigator::UpdateButtons() {
  const TClientDataSet *dataSet = source_ ? source_->DataSet() : nullptr;
  // False also when there is no data set, which keeps the Bof() and Eof() calls below from going
  // through a null pointer.
  const bool usable = dataSet && dataSet->Active() && !dataSet->IsEmpty();
  buttons_[nbFirst]->setEnabled(usable && !dataSet->Bof());
  buttons_[nbPrior]->setEnabled(usable && !dataSet->Bof());
  buttons_[nbNext]->setEnabled(usable && !dataSet->Eof());
  buttons_[nbLast]->setEnabled(usable && !dataSet->Eof());
}
