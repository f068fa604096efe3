#pragma once
// A main window's bounds in section Form of its program's INI file: the keys Top, Left,
// Width and Height, in that order.

#include "platform/core/IniFile.h"
#include "platform/core/WindowFit.h"

// Each key with its own default; a missing key or one that is no number gives it.
TFormBounds ReadFormBounds(const TIniFile &ini, const TFormBounds &defaults);

void WriteFormBounds(TIniFile &ini, const TFormBounds &bounds);
