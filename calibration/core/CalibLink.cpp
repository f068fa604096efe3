#include "CalibLink.h"

#include "Link.h"
#include "MessageBox.h"

namespace calibration {

namespace {
const QString ErrorCaption = QStringLiteral("Ошибка");
} // namespace

QString LinkErrorText(int code) {
  switch (code) {
  case lrNoAnswer: return QStringLiteral("Нет связи с прибором");
  case lrBadChecksum: return QStringLiteral("Ошибка при передаче данных");
  case lrPointRefused:
    return QStringLiteral("Ошибка ввода.\nВозможно значение АЦП не изменилось или стало меньше предыдущего");
  default: return {};
  }
}

int ShowLinkError(const QString &caption, int code) {
  const QString text = LinkErrorText(code);
  if (text.isEmpty()) return 0;
  return ApplicationMessageBox(text, caption, MB_ICONWARNING);
}

QString NewCalibCodeText(int calibCode) {
  const auto code = unsigned(calibCode) & 0xFFFF;
  return QStringLiteral("Новый код тарировки %1-%2").arg(code >> 12).arg(code & 0xFFF);
}

void ShowStoreFailed(int code) {
  if (calibration::ShowLinkError(ErrorCaption, code) == 0)
    ApplicationMessageBox(QStringLiteral("Калибровка не записана в прибор"), ErrorCaption, MB_ICONERROR);
}

} // namespace calibration
