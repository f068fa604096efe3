#pragma once
// The print preview window.

#include <QWidget>

class TFPreview : public QWidget {
  Q_OBJECT

public:
  explicit TFPreview(QWidget *parent = nullptr);
};

extern TFPreview *FPreview;
