#pragma once
// The link state's keys in a program's INI file: the fixed port (SERIALCOM: Number) and
// the information window's corner (Info: Top, Left).

#include "platform/core/IniFile.h"
#include "platform/core/WindowFit.h"

// SerialComNumber; 0, a search of every port, when the key is missing or no number.
void ReadSerialComNumber(const TIniFile &ini);
void WriteSerialComNumber(TIniFile &ini);

// InfoTop and InfoLeft; each by default on the middle of the main window's bounds
// (halves rounded toward zero).
void ReadInfoCorner(const TIniFile &ini, const TFormBounds &mainWindow);
void WriteInfoCorner(TIniFile &ini);
