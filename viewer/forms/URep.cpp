#include "URep.h"

TFRep *FRep = nullptr;

TFRep::TFRep(QWidget *parent) : QWidget(parent) { setObjectName("FRep"); }
