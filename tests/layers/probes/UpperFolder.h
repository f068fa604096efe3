#pragma once
// A program's window from the link's core.
#include "viewer/forms/UMain.h"
