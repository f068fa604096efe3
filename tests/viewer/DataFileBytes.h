#pragma once
// Data file bytes written out by hand, so that tests compare the program's files with
// the format itself rather than with the program's own constants.

#include <QByteArray>
#include <cstdint>

// "96 19 E0 BD ..." to bytes.
QByteArray Hex(const char *spaced);

// The 53-byte header with the given record count.
QByteArray HeaderBytes(std::uint32_t count);

// One 18-byte record: 00 00, stamp, press.
QByteArray RecordBytes(double stamp, double press);

// 11 trailer bytes: "Q591804" and the device number.
QByteArray TrailerBytes(std::int32_t number);

std::uint32_t CountIn(const QByteArray &file);
