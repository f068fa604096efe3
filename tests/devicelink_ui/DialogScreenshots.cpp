// Pictures of the shared dialogs for the documentation. Opt-in: runs only when
// KALVERO_SCREENSHOT_DIR names the folder to write them to.

#include "devicelink/core/LinkSession.h"
#include "devicelink/forms/UAbout.h"
#include "devicelink/forms/UInfo.h"
#include "devicelink/forms/USelConnect.h"
#include "devicelink/forms/USetupCOM.h"
#include "tests/devicelink_ui/DialogTestSupport.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPixmap>

namespace {
// The picture is taken in RunModal's callback, while the dialog is on screen.
void GrabModal(QDialog &dialog, const QString &name) {
  RunModal(dialog, [&](QDialog *shown) { SaveShot(shown, name); });
}

// Works on its own copy and adds a live link with counters, so that the info pictures show filled
// fields.
TDeviceInfo Connected(TDeviceInfo device) {
  device.LinkState = 1;
  device.BytesSent = 1520;
  device.BytesReceived = 27348;
  device.BadPackets = 1;
  return device;
}
} // namespace

using DialogScreenshots = DialogTest;

TEST_F(DialogScreenshots, SavesEveryDialog) {
  if (ShotFolder().isEmpty()) GTEST_SKIP() << "set KALVERO_SCREENSHOT_DIR to write the pictures";
  QDir().mkpath(ShotFolder());

  AddFound(MakeDevice(1, "COM3", 102345, {102345, -1, -1, -1}));
  AddFound(MakeDevice(2, "COM5", 7, {12, -1, 40, 41}));
  TFSelConnect selConnect;
  GrabModal(selConnect, "found-devices");

  TempDir ports;
  // The links stand in for serial ports, so the picture shows the same COM1, COM3 and COM5 on any
  // machine.
  for (int n : {1, 3, 5}) QFile::link("/dev/null", ports.file(QString("COM%1").arg(n)));
  const QByteArray savedPorts = qgetenv("SERIALCOMM_DIR");
  qputenv("SERIALCOMM_DIR", ports.path().toLocal8Bit());
  Link().SerialComNumber = 3;
  TFSetupCOM setupCom;
  GrabModal(setupCom, "com-port");
  // A null value means the variable was not set before. It is then removed, not left behind as an
  // empty one.
  if (savedPorts.isNull()) qunsetenv("SERIALCOMM_DIR");
  else qputenv("SERIALCOMM_DIR", savedPorts);

  Link().CurrentDevice = Connected(MakeDevice(1, "COM3", 102345, {102345, -1, -1, -1}, "ver 2.14 Co 2024"));
  Link().CurrentDevice.CalibCode = 0x3005;
  TFInfo info;
  info.show();
  SaveShot(&info, "info-vsk");
  // Replaces the whole record, the calibration code included. The window is still open, so
  // ShowInfo has to fill it again before the second picture.
  Link().CurrentDevice = Connected(MakeDevice(2, "COM5", 7, {12, -1, 40, 41}, "ver 1.07"));
  info.ShowInfo();
  SaveShot(&info, "info-trmd");

  TFAbout about;
  GrabModal(about, "about");
}
