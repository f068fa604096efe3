#include "URep.h"

namespace viewer {

TFRep *FRep = nullptr;

TFRep::TFRep(QWidget *parent) : QWidget(parent) { setObjectName("FRep"); }

} // namespace viewer
