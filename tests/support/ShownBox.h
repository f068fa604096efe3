#pragma once
// A message box as a test saw it shown, and the handler that keeps them.

#include "platform/core/MessageBox.h"

#include <QString>
#include <vector>

struct ShownBox {
  QString text;
  QString caption;
  int flags = 0;
  bool operator==(const ShownBox &) const = default;
};

// Keeps every message box shown from now on in `boxes`, each answered with OK, until
// another handler is set.
inline void RecordShownBoxes(std::vector<ShownBox> &boxes) {
  SetMessageBoxHandler([&boxes](const QString &text, const QString &caption, int flags) {
    boxes.push_back({text, caption, flags});
    return IDOK;
  });
}
