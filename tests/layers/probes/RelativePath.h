#pragma once
// Reaches a program's header from a shared layer by a relative path.
#include "../../calibration/core/CalibLink.h"
