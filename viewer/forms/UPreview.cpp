#include "UPreview.h"

TFPreview *FPreview = nullptr;

TFPreview::TFPreview(QWidget *parent) : QWidget(parent) {
  setObjectName("FPreview");
  setWindowTitle("Просмотр");
}
