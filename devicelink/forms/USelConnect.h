#pragma once
// The found-devices dialog: the records of the port search, one row each; OK copies
// the chosen record into CurrentDevice.

#include "platform/widgets/ModalForm.h"

class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;

// The two forms of the dialog: a resizable one whose OK ends it with mrChosen, and a
// fixed one whose OK sets no result (the caller looks at CurrentDevice).
enum class TSelConnectVariant { Resizable, Fixed };

class TFSelConnect : public TModalForm {
  Q_OBJECT

public:
  // The result of ShowModal after OK in the shared dialog.
  static constexpr int mrChosen = 10;

  explicit TFSelConnect(QWidget *parent = nullptr, TSelConnectVariant variant = TSelConnectVariant::Resizable);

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

// Offers the found devices in the dialog over owner, as a connect does: true when one
// was chosen (it is CurrentDevice then). The owner is repainted at once, so that no
// trace of the dialog stays on it while the connection goes on. The fixed form counts
// a record with a port as chosen; the caller empties CurrentDevice before.
bool OfferFoundDevices(QWidget *owner, TSelConnectVariant variant = TSelConnectVariant::Resizable);

// Column widths of a grid W pixels wide: W / 4, then half of the rest twice.
struct TSelConnectColumns {
  int Port, Kind, Numbers;
};
TSelConnectColumns SelConnectColumnWidths(int gridWidth);
