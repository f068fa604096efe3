#include "UPreview.h"

namespace viewer {

TFPreview *FPreview = nullptr;

TFPreview::TFPreview(QWidget *parent) : QWidget(parent) {
  setObjectName("FPreview");
  setWindowTitle("Просмотр");
}

} // namespace viewer
