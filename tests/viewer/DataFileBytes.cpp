/*
 * Builds the parts of a data file and reads its record count back, copying numbers in the
 * machine's byte order, which must be little-endian to match the format.
 */
#include "tests/viewer/DataFileBytes.h"

#include <cstring>

QByteArray Hex(const char *spaced) { return QByteArray::fromHex(QByteArray(spaced).replace(' ', "")); }

QByteArray HeaderBytes(std::uint32_t count) {
  QByteArray h = Hex("96 19 E0 BD 01 00 00 00 18 00 00 00 02 00 00 00 00 00 03 00 00 00 35 00"
                     "04 44 61 74 65 08 00 08 00 00 00 00 00"
                     "05 50 72 65 73 73 08 00 04 00 00 00 00 00"
                     "00 00");
  // The count fills bytes 14 to 17, which the text above leaves zero.
  std::memcpy(h.data() + 14, &count, 4);
  return h;
}

QByteArray RecordBytes(double stamp, double press) {
  QByteArray r(18, '\0');
  std::memcpy(r.data() + 2, &stamp, 8);
  std::memcpy(r.data() + 10, &press, 8);
  return r;
}

QByteArray TrailerBytes(std::int32_t number) {
  QByteArray t("Q591804");
  t.append(reinterpret_cast<const char *>(&number), 4);
  return t;
}

std::uint32_t CountIn(const QByteArray &file) {
  std::uint32_t count = 0;
  // Anything under 18 bytes ends before the count does and gives 0.
  if (file.size() >= 18) std::memcpy(&count, file.constData() + 14, 4);
  return count;
}
