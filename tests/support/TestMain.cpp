// Every test program runs with a QApplication, headless unless told otherwise, whose
// message boxes and dialogs are shown as the program shows them (unless a test answers).
#include "platform/widgets/WidgetPresenters.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>
#include <cstdlib>

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!getenv("XDG_RUNTIME_DIR")) {
    const QByteArray dir = QDir::tempPath().toLocal8Bit() + "/kalvero-xdg-" + QByteArray::number(getuid());
    QDir().mkpath(QString::fromLocal8Bit(dir));
    QFile::setPermissions(QString::fromLocal8Bit(dir), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("XDG_RUNTIME_DIR", dir.constData(), 1);
  }
  QApplication app(argc, argv);
  InstallWidgetPresenters();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
