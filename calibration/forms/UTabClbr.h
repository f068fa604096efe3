#pragma once
// The stored calibration table window: the table in force in the device, read once
// when the window is made, one row per entry (current, load, converter code, K, B),
// and above it the load at which the blocking relay trips.

#include "platform/widgets/ModalForm.h"

class QLabel;
class QTableWidget;

namespace calibration {

class TFTablClbr : public TModalForm {
  Q_OBJECT

public:
  // Reads the stored table of CurrentDevice; a failed read shows the link error and
  // leaves the grid and the relay line empty.
  explicit TFTablClbr(QWidget *parent = nullptr);

  QLabel *StaticText2;       // a spacer at the top
  QLabel *StaticText1;       // the relay line
  QTableWidget *StringGrid1; // the entries

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void FormCreate();
  void FormResize();
};

} // namespace calibration
