#pragma once
// What the calibration program tells the user about its link: its own link-error box,
// with a text for the device's refusal of a point, and the texts of storing a table.

#include <QString>

namespace calibration {

// Result 9: the device's error 7, with which it refuses a point whose converter
// reading did not rise.
constexpr int lrPointRefused = 9;

// The shared box with the calibration program's texts (CalibrationLinkErrors: 1 and 2
// as every program says them, 9 the refused point), the caller's caption and the
// warning icon; returns its result, or 0 when the result has no text and nothing is
// shown. Call it qualified: the viewer's box of the same name takes the same arguments.
int ShowLinkError(const QString &caption, int code);

// "Новый код тарировки 3-1234" for the code 0x34D2: its top four bits and its low
// twelve, both in decimal ("0-0" for 0).
QString NewCalibCodeText(int calibCode);

// A store (0x19) that failed: the link-error box, or for a result it has no text for,
// "Калибровка не записана в прибор" (caption "Ошибка").
void ShowStoreFailed(int code);

} // namespace calibration
