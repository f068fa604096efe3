#pragma once
// What the calibration program tells the user about its link: its own link-error box,
// with a text for the device's refusal of a point, and the texts of storing a table.

#include "devicelink/core/Link.h"

#include <QString>

namespace calibration {

// The caption of the program's error boxes.
inline const QString ErrorCaption = QStringLiteral("Ошибка");

// Result 9: the device's error 7, with which it refuses a point whose converter
// reading did not rise.
constexpr int lrPointRefused = 9;

// The program's link-error box: results 1 and 2 as every program says them, and the
// refused point. The main window gives it to the link at start-up.
extern const TLinkErrorBox CalibrationLinkErrors;

// "Новый код тарировки 3-1234" for the code 0x34D2: its top four bits and its low
// twelve, both in decimal ("0-0" for 0).
QString NewCalibCodeText(int calibCode);

// A store (0x19) that failed: the link-error box, or for a result it has no text for,
// "Калибровка не записана в прибор" (caption "Ошибка").
void ShowStoreFailed(int code);

} // namespace calibration
