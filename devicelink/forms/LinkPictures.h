#pragma once
// The pictures the programs' tool bars and menus show for the device commands they
// share (information, device parameters, About, connect and disconnect), and the
// means to draw more in the same hand: every picture is drawn on a 24-unit square,
// scaled to the size asked for.

#include <QColor>
#include <QPen>
#include <QPixmap>
#include <functional>

class QPainter;

// A transparent square picture of size pixels, painted antialiased on 24 units.
QPixmap DrawPicture(int size, const std::function<void(QPainter &)> &paint);

// The pictures' pen: round caps and joins.
QPen PictureLine(const QColor &colour, double width = 1.4);

namespace picture {
const QColor Ink(0x33, 0x3B, 0x45);
const QColor Blue(0x2B, 0x6C, 0xB0);
const QColor Green(0x2E, 0x9B, 0x4A);
const QColor Red(0xC6, 0x30, 0x2C);
} // namespace picture

QPixmap InformationPicture(int size = 24); // a blue "i"
QPixmap DevicePicture(int size = 24);      // an indicator with its display
QPixmap AboutPicture(int size = 24);       // a green "?"
QPixmap ConnectPicture(int size = 24);     // a green plug
QPixmap DisconnectPicture(int size = 24);  // a grey plug, crossed out
