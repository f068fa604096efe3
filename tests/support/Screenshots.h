#pragma once
// Pictures of the windows for docs/screenshots, written only on request: the tests
// that take them skip unless KALVERO_SCREENSHOT_DIR names the folder.

#include "platform/core/MessageBox.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

inline QString ShotFolder() { return qEnvironmentVariable("KALVERO_SCREENSHOT_DIR"); }

// Saves the widget as it is painted now as <name>.png in the shot folder.
inline void SaveShot(QWidget *widget, const QString &name) {
  ProcessMessages();
  const QString path = QDir(ShotFolder()).filePath(name + ".png");
  EXPECT_TRUE(widget->grab().save(path, "PNG")) << path.toStdString();
}
