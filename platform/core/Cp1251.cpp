#include "platform/core/Cp1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

// Qt's converters come from ICU here and must be constructed by name.
QByteArray ToCp1251(const QString &text) {
  QStringEncoder encoder("windows-1251");
  if (!encoder.isValid()) return text.toLatin1();
  return encoder.encode(text);
}

QString FromCp1251(const QByteArray &bytes) {
  QStringDecoder decoder("windows-1251");
  if (!decoder.isValid()) return QString::fromLatin1(bytes);
  return decoder.decode(bytes);
}
