#pragma once
// The selection dialog: the recordings found in device memory, one row each, ticked
// and unticked by a click on any cell of the row. The rows come from "records.cds"
// and go back to it with their ticks whichever way the dialog closes; SelectedCount
// then tells the memory-reading dialog whether to write the ticked recordings.

#include "platform/widgets/ModalForm.h"

#include <QPixmap>
#include <QString>
#include <array>
#include <cstdint>

class QFrame;
class QModelIndex;
class QPushButton;
class QStatusBar;
class QTableView;

namespace viewer {

class TRecordsModel;

// The ticked rows as the dialog counts them, 0 .. rows; one copy in the program.
extern std::int32_t SelectedCount;

class TFSelectRec : public TModalForm {
  Q_OBJECT

public:
  explicit TFSelectRec(const QString &recordsPath, QWidget *parent = nullptr);

  QFrame *Panel1;
  QPushButton *ButtonLoad;
  QPushButton *ButtonExit;
  QPushButton *ButtonSet;
  QPushButton *ButtonClear;
  QPushButton *ButtonHelp;
  QTableView *DBGrid1;
  QStatusBar *StatusBar1;
  TRecordsModel *Records; // the rows of the list file, as the grid shows them
  // 0 a ticked box, 1 an empty box.
  std::array<QPixmap, 2> ImageList1;

  // Every way of closing passes here: the ticks are written back first.
  void done(int result) override;

private:
  void FormCreate();
  void FormClose();
  void SetColumnWidths();
  int TextWidth(int column) const;
  void DBGrid1CellClick(const QModelIndex &cell);
  void ButtonSetClick();
  void ButtonClearClick();
  void SelectionChanged();

  QString recordsPath_;
  bool closed_ = false;
};

// The two box images of the Select column, drawn here rather than taken from a theme.
std::array<QPixmap, 2> SelectRecImages();

// A button of the memory dialogs: 89 by 25.
QPushButton *NewMemoryDialogButton(QWidget *parent, const char *name, const QString &caption);

} // namespace viewer
