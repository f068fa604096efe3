#pragma once
// The print preview window.

#include <QWidget>

namespace viewer {

class TFPreview : public QWidget {
  Q_OBJECT

public:
  explicit TFPreview(QWidget *parent = nullptr);
};

extern TFPreview *FPreview;

} // namespace viewer
