/*
 * Holds the texts for link errors and for the outcome of a store; a failed store falls back to a
 * general text when ShowLinkError returns 0.
 */
#include "calibration/core/CalibLink.h"

#include "devicelink/core/Link.h"
#include "platform/core/MessageBox.h"

namespace calibration {

const TLinkErrorBox CalibrationLinkErrors{
    {{lrNoAnswer, NoLinkText},
     {lrBadChecksum, TransferErrorText},
     {lrPointRefused, "Ошибка ввода.\nВозможно значение АЦП не изменилось или стало меньше предыдущего"}},
    false};

QString NewCalibCodeText(int calibCode) {
  // The mask drops sign extension, so -1 reads as 15-4095.
  const auto code = unsigned(calibCode) & 0xFFFF;
  return QStringLiteral("Новый код тарировки %1-%2").arg(code >> 12).arg(code & 0xFFF);
}

void ShowStoreFailed(int code) {
  if (ShowLinkError(ErrorCaption, code) == 0)
    ApplicationMessageBox(QStringLiteral("Калибровка не записана в прибор"), ErrorCaption, MB_ICONERROR);
}

} // namespace calibration
