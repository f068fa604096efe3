// The device commands, the receive handler of the port, the one-second timer and the
// link icon of the status bar.
#include "UMain.h"

#include "CommPort.h"
#include "LinkState.h"
#include "SerialPortList.h"

#include <QPainter>

void TFMain::MenuManagerConnectClick() {}

void TFMain::MenuManagerInfoClick() {}

void TFMain::MenuManagerCurrentClick() {}

void TFMain::MenuManagerReadMemoryClick() {}

void TFMain::MenuManagerInitClick() {}

void TFMain::MenuSetupCOMClick() {}

void TFMain::ComPort1RxDSignal() {}

void TFMain::Timer1Timer() {}

// The link icon: the idle picture, at the horizontal centre and the top of panel 1.
void TFMain::StatusBar1DrawPanel(int panel, QPainter &painter, const QRect &Rect) {
  if (panel != 1 || ImageList2.isEmpty()) return;
  const QPixmap &picture = ImageList2[0];
  const int left = Rect.left() + Rect.width() / 2 - picture.width() / 2;
  painter.fillRect(QRect(QPoint(left, Rect.top()), picture.size()), palette().window());
  painter.drawPixmap(left, Rect.top(), picture);
}

// A port still open at exit is closed while it is listed.
void TFMain::CloseLinkAtExit() {
  if (!DeviceConnected) return;
  const QString port = QStringLiteral("COM%1").arg(ComPort1->ComNumber());
  if (!SerialPortDevice(port).isEmpty() && ComPort1->Open()) ComPort1->SetOpen(false);
}
