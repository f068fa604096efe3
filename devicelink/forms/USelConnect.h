#pragma once
// The found-devices dialog: the records of the port search, one row each; OK copies
// the chosen record into CurrentDevice.

#include "ModalForm.h"

class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;

// The test program's copy differs in its OK handler and in a few form settings.
enum class TSelConnectVariant { Shared, DevTest };

class TFSelConnect : public TModalForm {
  Q_OBJECT

public:
  // The result of ShowModal after OK in the shared dialog.
  static constexpr int mrChosen = 10;

  explicit TFSelConnect(QWidget *parent = nullptr, TSelConnectVariant variant = TSelConnectVariant::Shared);

  QFrame *Panel1;
  QLabel *Label1;
  QFrame *Panel2;
  QTableWidget *StringGrid1;
  QFrame *Panel3;
  QPushButton *ButtonExit;
  QPushButton *ButtonHelp;

protected:
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  void FormCreate();
  void FormResize();
  void ButtonExitClick();

  TSelConnectVariant variant;
  bool columnsSet = false;
};

// Column widths of a grid W pixels wide: W / 4, then half of the rest twice.
struct TSelConnectColumns {
  int Port, Kind, Numbers;
};
TSelConnectColumns SelConnectColumnWidths(int gridWidth);
