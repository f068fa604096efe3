/*
 * Shows the recordings of a list file as a grid of tickable rows and writes the ticks back when
 * the dialog closes. The rows go from ReadRecordsFile into the model, clicks and buttons change
 * them there, and SelectionChanged then brings SelectedCount, the load button and the status line
 * into step. TSelectRecCells paints the cells from the model's data. On closing, done saves the
 * rows before the modal loop ends, so the caller finds the file already updated.
 */
#include "viewer/forms/USelectRec.h"

#include "platform/widgets/FormControls.h"
#include "viewer/core/RecordsFile.h"
#include "viewer/core/RecordsModel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace viewer {

std::int32_t SelectedCount = 0;

namespace {
constexpr int ListRowHeight = 17;
constexpr int ImageSize = 13;
constexpr int PanelWidth = 105;
constexpr int FormHeight = 300;
constexpr int TextRoom = 4;

// Draws every cell itself: the grid's own colour under every row, so the current row
// never looks chosen; the box image in the Select column, centred at the cell's top;
// the text centred, the comment from the left edge.
class TSelectRecCells : public QStyledItemDelegate {
public:
  TSelectRecCells(const std::array<QPixmap, 2> &images, QObject *parent)
      : QStyledItemDelegate(parent), images_(images) {}

  // Sets a clip and a pen on the shared painter, hence the save and restore around the whole cell.
  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    const QRect cell = option.rect;
    painter->save();
    painter->fillRect(cell, option.palette.base());
    painter->setClipRect(cell);
    if (index.column() == SelectColumn) {
      // Image 0 is the ticked box and 1 the empty one, the order SelectRecImages makes them in.
      const QPixmap &image = images_[index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? 0 : 1];
      painter->drawPixmap(cell.left() + (cell.width() - image.width()) / 2, cell.top(), image);
    } else {
      const QString text = index.data(Qt::DisplayRole).toString();
      const QFontMetrics metrics(option.font);
      const int width = metrics.horizontalAdvance(text);
      // A text wider than its cell gets a negative offset and loses both ends to the clip: 100 in
      // a cell of 80 starts 10 left of it. SetColumnWidths widens the centred columns to prevent
      // that.
      const int x = index.column() == CommentColumn ? cell.left() : cell.left() + (cell.width() - width) / 2;
      const int y = cell.top() + (cell.height() - metrics.height()) / 2;
      painter->setFont(option.font);
      painter->setPen(option.palette.color(QPalette::Text));
      painter->drawText(QRect(x, y, width, metrics.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    painter->restore();
  }

private:
  std::array<QPixmap, 2> images_;
};

} // namespace

QPushButton *NewMemoryDialogButton(QWidget *parent, const char *name, const QString &caption) {
  return NewButton(parent, name, caption, {89, 25});
}

std::array<QPixmap, 2> SelectRecImages() {
  std::array<QPixmap, 2> images;
  for (int k = 0; k < 2; ++k) {
    QPixmap image(ImageSize, ImageSize);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(1, 1, ImageSize - 2, ImageSize - 2, Qt::white);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    // A one-pixel outline covers one pixel more than the width given, so 12 reaches pixels 0 to 12
    // and fills the 13 by 13 image to its edge.
    painter.drawRect(0, 0, ImageSize - 1, ImageSize - 1);
    if (k == 0) {
      // Switched on after the border is drawn, so the border stays sharp and just the slanted tick
      // is smoothed.
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      const QPointF tick[] = {{3.0, 6.5}, {5.5, 9.0}, {10.0, 3.5}};
      painter.drawPolyline(tick, 3);
    }
    // The painter must let go of the pixmap before it is copied into the array.
    painter.end();
    images[std::size_t(k)] = image;
  }
  return images;
}

TFSelectRec::TFSelectRec(const QString &recordsPath, QWidget *parent)
    : TModalForm(parent), ImageList1(SelectRecImages()), recordsPath_(recordsPath) {
  setObjectName("FSelectRec");
  UseFormFont(this);
  setWindowTitle("Состав данных");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);

  Records = new TRecordsModel(this);
  DBGrid1 = new QTableView(this);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid1->setAccessibleName(windowTitle());
  DBGrid1->setModel(Records);
  // The view does not take ownership of its delegate; making the grid its parent frees it with the
  // grid. The delegate holds its own copy of the images.
  DBGrid1->setItemDelegate(new TSelectRecCells(ImageList1, DBGrid1));
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->setFocusPolicy(Qt::NoFocus);
  DBGrid1->setShowGrid(true);
  DBGrid1->setWordWrap(false);
  DBGrid1->verticalHeader()->hide();
  // Lowered before the default size is set, because a style's own minimum may exceed 17 and would
  // make the rows taller.
  DBGrid1->verticalHeader()->setMinimumSectionSize(ListRowHeight);
  DBGrid1->verticalHeader()->setDefaultSectionSize(ListRowHeight);
  DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  QHeaderView *titles = DBGrid1->horizontalHeader();
  titles->setSectionResizeMode(QHeaderView::Interactive);
  titles->setSectionsClickable(false);
  titles->setHighlightSections(false);
  titles->setStretchLastSection(false);

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameShape(QFrame::StyledPanel);
  Panel1->setFixedWidth(PanelWidth);
  ButtonLoad = NewMemoryDialogButton(Panel1, "ButtonLoad", "Загрузить");
  ButtonExit = NewMemoryDialogButton(Panel1, "ButtonExit", "Отмена");
  ButtonSet = NewMemoryDialogButton(Panel1, "ButtonSet", "Выделить все");
  ButtonClear = NewMemoryDialogButton(Panel1, "ButtonClear", "Очистить");
  ButtonHelp = NewMemoryDialogButton(Panel1, "ButtonHelp", "Справка"); // no action
  auto *buttons = new QVBoxLayout(Panel1);
  buttons->setContentsMargins(8, 8, 8, 8);
  buttons->setSpacing(8);
  for (QPushButton *button : {ButtonLoad, ButtonExit, ButtonSet, ButtonClear, ButtonHelp}) buttons->addWidget(button);
  buttons->addStretch();
  setTabOrder(ButtonLoad, ButtonExit);
  setTabOrder(ButtonExit, ButtonSet);
  setTabOrder(ButtonSet, ButtonClear);
  setTabOrder(ButtonClear, ButtonHelp);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setSizeGripEnabled(false);

  auto *body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  body->addWidget(DBGrid1, 1);
  body->addWidget(Panel1);
  auto *form = new QVBoxLayout(this);
  form->setContentsMargins(0, 0, 0, 0);
  form->setSpacing(0);
  form->addLayout(body, 1);
  form->addWidget(StatusBar1);

  connect(DBGrid1, &QTableView::clicked, this, &TFSelectRec::DBGrid1CellClick);
  // Both buttons just close. What the caller acts on is SelectedCount and the saved ticks, not the
  // button that was pressed.
  connect(ButtonLoad, &QPushButton::clicked, this, &TFSelectRec::close);
  connect(ButtonExit, &QPushButton::clicked, this, &TFSelectRec::close);
  connect(ButtonSet, &QPushButton::clicked, this, &TFSelectRec::ButtonSetClick);
  connect(ButtonClear, &QPushButton::clicked, this, &TFSelectRec::ButtonClearClick);
  FormCreate();
}

// The order matters: the widths are measured on the rows already in the model, and the final
// SelectionChanged replaces a SelectedCount left over from an earlier dialog, also when the list
// is empty.
void TFSelectRec::FormCreate() {
  std::vector<TRecordingRow> rows;
  ReadRecordsFile(recordsPath_, rows); // what cannot be read is not offered
  Records->SetRows(std::move(rows));
  SetColumnWidths();
  SelectionChanged();
}

// The widest text of the column and a little room on either side.
int TFSelectRec::TextWidth(int column) const {
  const QFontMetrics metrics(DBGrid1->font());
  int width = 0;
  for (int row = 0; row < Records->rowCount(); ++row)
    width = std::max(width, metrics.horizontalAdvance(Records->index(row, column).data().toString()));
  // An empty column gives 8, the room on both sides alone.
  return width + 2 * TextRoom;
}

// The columns keep their widths where their titles and values fit; a title or a date
// wider than that in this font widens its column rather than being cut on both sides.
// The comment, drawn from the left edge, keeps its width.
void TFSelectRec::SetColumnWidths() {
  // Starts with the frame and the vertical scroll bar, counted whether or not the bar is shown, so
  // that its appearance does not push the columns out of view.
  int gridWidth = 2 * DBGrid1->frameWidth() + DBGrid1->verticalScrollBar()->sizeHint().width();
  for (int column = 0; column < RecordsColumnCount; ++column) {
    int width = RecordsColumnLayout(column).width;
    // The laid-out width is a minimum here: with 60 laid out, 72 for the text and 66 for the
    // title, the column becomes 72.
    if (column != CommentColumn)
      width = std::max({width, TextWidth(column), DBGrid1->horizontalHeader()->sectionSizeHint(column)});
    DBGrid1->setColumnWidth(column, width);
    gridWidth += width;
  }
  resize(gridWidth + PanelWidth, FormHeight);
  if (!parentWidget()) CentreOnDesktop(this);
}

void TFSelectRec::DBGrid1CellClick(const QModelIndex &cell) {
  // The row is toggled whatever column was hit, so an invalid index has to be stopped here.
  if (!cell.isValid()) return;
  Records->Toggle(cell.row());
  SelectionChanged();
}

void TFSelectRec::ButtonSetClick() {
  Records->TickAll();
  SelectionChanged();
}

void TFSelectRec::ButtonClearClick() {
  Records->ClearAll();
  SelectionChanged();
}

// Must follow every change of the ticks; otherwise the caller's count, the load button and the
// status text would show the state before it.
void TFSelectRec::SelectionChanged() {
  SelectedCount = Records->Selection().SelectedCount;
  ButtonLoad->setEnabled(LoadEnabled(Records->Selection()));
  StatusBar1->showMessage(SelectionStatusText(Records->Selection()));
}

void TFSelectRec::FormClose() {
  // Writes the file once, even if done is entered a second time.
  if (closed_) return;
  closed_ = true;
  WriteRecordsFile(recordsPath_, Records->Selection().Rows);
}

void TFSelectRec::done(int result) {
  FormClose();
  TModalForm::done(result);
}

} // namespace viewer
