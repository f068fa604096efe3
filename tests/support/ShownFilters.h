#pragma once
// The filters a file dialog lists, as they read on the screen.

#include <QComboBox>
#include <QFileDialog>
#include <QStringList>

inline QStringList ShownFilters(const QFileDialog &dialog) {
  QStringList shown;
  if (const auto *types = dialog.findChild<QComboBox *>("fileTypeCombo"))
    for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
  return shown;
}
