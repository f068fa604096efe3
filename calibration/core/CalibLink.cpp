#include "CalibLink.h"

#include "Link.h"
#include "MessageBox.h"

namespace calibration {

namespace {
const QString ErrorCaption = QStringLiteral("Ошибка");
} // namespace

int ShowLinkError(const QString &caption, int code) { return ::ShowLinkError(caption, code, CalibrationLinkErrors); }

QString NewCalibCodeText(int calibCode) {
  const auto code = unsigned(calibCode) & 0xFFFF;
  return QStringLiteral("Новый код тарировки %1-%2").arg(code >> 12).arg(code & 0xFFF);
}

void ShowStoreFailed(int code) {
  if (calibration::ShowLinkError(ErrorCaption, code) == 0)
    ApplicationMessageBox(QStringLiteral("Калибровка не записана в прибор"), ErrorCaption, MB_ICONERROR);
}

} // namespace calibration
