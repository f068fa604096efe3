#pragma once
// A message box as a test saw it shown.

#include <QString>

struct ShownBox {
  QString text;
  QString caption;
  int flags = 0;
  bool operator==(const ShownBox &) const = default;
};
